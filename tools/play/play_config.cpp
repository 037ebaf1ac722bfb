// The game's keys of game.ini, read after the engine's checks have passed.
#include "tools/play/play_config.h"

namespace koma::tools {

bool PlayConfig::Load(const std::filesystem::path& gameFolder, PlayConfig& out, std::string& error) {
  constexpr std::string_view kSection = "game";
  PlayConfig config;
  if (!engine::GameConfig::Load(gameFolder, config.engine, error)) return false;
  if (config.engine.startScene.empty()) config.engine.startScene = kDefaultStartScene;
  const engine::IniFile& file = config.engine.file;
  config.dbKey = file.Get(kSection, "db_key", "");
  config.ads = file.Get(kSection, "ads", "");
  config.policyPage = file.Get(kSection, "policy_page", "");
  out = std::move(config);
  return true;
}

}  // namespace koma::tools
