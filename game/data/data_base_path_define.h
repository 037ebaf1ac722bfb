// The file names of the story, player and settings databases in the persistent data directory.
#pragma once

namespace koma::game {

struct DataBasePathDefine {
  static constexpr const char* GAME_DATA_BASE_NAME = "gamedata.db";
  static constexpr const char* USER_DATA_BASE_NAME = "userinfo.db";
  static constexpr const char* SYS_DATA_BASE_NAME = "sysinfo.db";
};

}  // namespace koma::game
