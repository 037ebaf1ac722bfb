// game.ini as `koma play` reads it: the engine's keys of the [game] section (engine::GameConfig)
// and the game's own beside them: the database key text, the rewarded-video client and the
// policy page, and the start scene a game folder gets when its game.ini names none.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/ini_file.h"

namespace koma::tools {

// The scene a game starts in when game.ini has no start_scene.
inline constexpr std::string_view kDefaultStartScene = "loadingscene";

struct PlayConfig {
  engine::GameConfig engine;  // id, title, start_scene (kDefaultStartScene when not named), the file
  std::string dbKey;          // db_key: the database key text; secret, never logged or printed
  std::string ads;            // ads: the rewarded-video client's name
  std::string policyPage;     // policy_page

  // Reads DIR/game.ini; false with the engine's message (engine::GameConfig::Load) in `error`.
  static bool Load(const std::filesystem::path& gameFolder, PlayConfig& out, std::string& error);
};

}  // namespace koma::tools
