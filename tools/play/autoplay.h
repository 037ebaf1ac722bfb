// Autoplay of a headless run: a progress line for each scene reached, a screenshot of each
// scene one second (of frame time) after it is reached, and a stop once the game has gone a
// limit of game time without progress: since its start, or since the latest progress mark of a
// game that marks it (a story marks each line), so that a long story plays to its end while a
// stuck one, or a game that loops forever, still stops.
//
// The game plays itself: it reads the run setting "run.autoplay" (see docs/headless.md), and
// its story then runs in auto mode, skips movies and accepts an offered rewarded video.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace koma::engine {
class Engine;
class Scene;
namespace headless {
class HeadlessPlatform;
}
}  // namespace koma::engine

namespace koma::tools {

class Autoplay {
 public:
  Autoplay(engine::headless::HeadlessPlatform& platform, std::filesystem::path screenshotDir, double timeLimit,
           std::ostream& out, std::ostream& err);

  // After every frame (the platform's frame observer).
  void AfterFrame(engine::Engine& engine);
  bool stoppedAtLimit() const { return stoppedAtLimit_; }

 private:
  void WritePendingScreenshot(engine::Engine& engine);
  std::string ScreenshotName(const std::string& scene);

  engine::headless::HeadlessPlatform& platform_;
  std::filesystem::path screenshotDir_;
  double timeLimit_;
  std::ostream& out_;
  std::ostream& err_;
  void WatchProgress(engine::Engine& engine);

  // The scene last seen, when it was reached and whether its screenshot is taken.
  const engine::Scene* scene_ = nullptr;
  std::string sceneName_;
  double reachedAt_ = 0;
  bool shot_ = false;
  std::optional<std::filesystem::path> pending_;  // the frame being drawn now goes here
  std::map<std::string, int> visits_;              // screenshots per scene name
  bool stoppedAtLimit_ = false;
  uint64_t progressMarks_ = 0;  // the game's marks seen so far
  double progressAt_ = 0;       // game time of the latest mark seen (the start before any)
};

}  // namespace koma::tools
