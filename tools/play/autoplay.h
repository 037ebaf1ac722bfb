// Autoplay of a headless run: a progress line for each scene reached, a screenshot of each
// scene one second (of frame time) after it is reached, and a stop once the game has gone a
// limit of game time without progress: since its start, or since the latest progress mark of a
// game that marks it (a story marks each line), so that a long story plays to its end while a
// stuck one, or a game that loops forever, still stops.
//
// The title is answered as a player answers it: two seconds after the title scene is reached
// the run accepts the privacy notice when it is shown ("BtnOk" of "PrivacyPanel"), two seconds
// later it presses the title's "BtnStart", and a second later the continue tab's "BtnRestart",
// clicks fed to the frames by path of names as the input script's {"click": …} steps do, so a
// new game starts through the title's own menu and the loading scene. A title without those
// buttons is left alone (the time limit then ends the run).
// The story is played by AutoplayDriver, installed as the engine's story driver: it switches
// auto mode on, skips movies, accepts an offered rewarded video and quits once the story's end
// is recorded. Other scenes may read the run setting "run.autoplay" (see docs/headless.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/math.h"
#include "game/director/story_driver.h"

namespace koma::engine {
class Application;
class Engine;
class Scene;
namespace headless {
class HeadlessPlatform;
}
}  // namespace koma::engine

namespace koma::tools {

// The player's part in the story of an autoplay run.
class AutoplayDriver : public game::StoryDriver {
 public:
  explicit AutoplayDriver(engine::Application& app) : app_(app) {}
  void StoryStarted(game::StoryControls& story) override { story.SwitchAutoMode(true); }
  void MoviePlaying(game::StoryControls& story) override { story.SkipMovie(); }
  void AdOffered(game::StoryControls& story) override { story.AcceptAd(); }
  // The run is over once the story's end is recorded and the title asked for.
  void StoryEnded() override;

 private:
  engine::Application& app_;
};

class Autoplay {
 public:
  Autoplay(engine::headless::HeadlessPlatform& platform, std::filesystem::path screenshotDir, double timeLimit,
           std::ostream& out, std::ostream& err);

  // After every frame (the platform's frame observer).
  void AfterFrame(engine::Engine& engine);
  // As every frame begins (the platform's input feeder).
  void BeforeFrame(engine::Engine& engine);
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
  // Presses the title's next button of a new game when it is due and shown.
  void PressNewGameButton(engine::Engine& engine);

  // The scene last seen, when it was reached and whether its screenshot is taken.
  const engine::Scene* scene_ = nullptr;
  std::string sceneName_;
  double reachedAt_ = 0;
  bool shot_ = false;
  std::optional<std::filesystem::path> pending_;  // the frame being drawn now goes here
  std::map<std::string, int> visits_;             // screenshots per scene name
  bool stoppedAtLimit_ = false;
  uint64_t progressMarks_ = 0;  // the game's marks seen so far
  double progressAt_ = 0;       // game time of the latest mark seen (the start before any)
  // The title's buttons pressed in this visit of the title, and when the last one was let go.
  size_t titleClicks_ = 0;
  double titleClickAt_ = 0;
  std::optional<engine::Vec2> held_;  // the point pressed in the frame before, to release now
};

}  // namespace koma::tools
