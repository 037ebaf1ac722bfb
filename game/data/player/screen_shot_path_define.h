// ScreenShotPathDefine: where the screenshot files of the player's records live and how they
// are named. Save slots keep theirs in the "ScreenShot" folder of the persistent data
// directory, named by slot id (the quick and auto slots by "QuickShot" and their id); the current position keeps one,
// ScreenShot0000.jpg, in the data directory itself. Only the file name is stored in the database; readers prefix the
// folder and "/". There is no process-wide engine, so the folders are answered for a given engine.
#pragma once

#include <string>

namespace koma::engine {
class Engine;
}

namespace koma::game {

struct ScreenShotPathDefine {
  static constexpr const char* screenShotNamePrefix = "ScreenShot";
  // The quick and auto slots' pictures, in the save folder beside the slots'.
  static constexpr const char* quickScreenShotNamePrefix = "QuickShot";
  // The persistent data directory followed by "/ScreenShot/".
  static std::string saveScreenShotDir(const engine::Engine& engine);
  // The persistent data directory itself.
  static std::string achievedScreenShotDir(const engine::Engine& engine);
  // `prefix`, the index in decimal padded with zeros to at least four digits, and ".jpg":
  // 7 gives "ScreenShot0007.jpg", 12345 "ScreenShot12345.jpg".
  static std::string FileName(const std::string& prefix, int index);
};

}  // namespace koma::game
