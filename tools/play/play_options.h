// The options of `koma play`, as the command line gives them, and the run they describe.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace koma::tools {

struct PlayOptions {
  std::filesystem::path game;                    // the game folder
  std::optional<std::filesystem::path> dataDir;  // default: the game id's data directory
  bool headless = false;
  double fixedDt = 1.0 / 60;                           // headless frame time
  bool drawEveryFrame = false;                         // headless: draw and present as a window does
  std::optional<std::filesystem::path> input;          // headless input script
  std::optional<std::filesystem::path> report;         // last state report
  std::optional<std::filesystem::path> screenshotDir;  // default: data dir / "screenshots"
  long frames = 0;                                     // 0: no limit
  bool autoplay = false;
  double autoplayLimit = 1800;  // game seconds without progress before autoplay stops
  std::optional<int> lang;      // "langIdx" before the start, 0..3
  std::optional<int> cut;       // the story's cut hand-over before the start
  engine::IntSize window{1920, 1080};
  bool fullscreen = false;
  bool windowGiven = false;          // --window or --fullscreen given: the stored window mode is not applied
  std::optional<std::string> scene;  // instead of game.ini's start_scene
  bool verbose = false;              // the console shows every log line, not only warnings
  bool watch = false;                // rebuild and apply the story and pictures when their sources change
};

// Exit codes of `koma play`.
inline constexpr int kExitRunFailed = 1;  // the run started and failed (a scene, a script step)
inline constexpr int kExitBadSetup = 2;   // nothing ran: bad options, game folder or script

// Plays the game as the options say; messages go to `out` (progress) and `err` (errors).
// Returns the process exit code.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace koma::tools
