// ScreenShotPathDefine: the screenshot folders of an engine and the file names.
#include "game/data/player/screen_shot_path_define.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace koma::game {

std::string ScreenShotPathDefine::saveScreenShotDir(const engine::Engine& engine) {
  return engine.paths().persistentDataPath.string() + "/ScreenShot/";
}

std::string ScreenShotPathDefine::achievedScreenShotDir(const engine::Engine& engine) {
  return engine.paths().persistentDataPath.string();
}

std::string ScreenShotPathDefine::FileName(const std::string& prefix, int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", index);
  return prefix + digits + ".jpg";
}

}  // namespace koma::game
