// The story linter: checks a game folder's story against its pictures and assets and against
// the rules the player relies on. It reports every problem found, with the source file and line
// when the story comes from source files (the game folder's story/ folder), else with the table
// and row of gamedata.db.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "game/characters/character_roster.h"
#include "tools/story/story_model.h"

namespace koma::tools {

// What the linter asks of the game folder; tests give their own.
struct LintWorld {
  std::function<bool(const std::string& name)> hasBackground;  // a name in RsBGInfo
  std::function<bool(const std::string& name)> hasCG;          // a name in RsCGInfo
  std::function<bool(const std::string& path, engine::AssetKind kind)> hasAsset;
  game::L2DCharaDefine roster;                    // the characters game.ini names
  std::vector<game::CharacterModels> characters;  // those of them whose files could be read
  std::string databaseName = "gamedata.db";       // names rows that have no source line
};

std::vector<Diagnostic> LintStory(const Story& story, const LintWorld& world);

// The pose and animator-state names of the story's model rows against the files of the
// characters DIR/game.ini names (what `koma build` checks beside compiling).
std::vector<Diagnostic> LintModelNames(const Story& story, const std::filesystem::path& gameDir);

// Lints DIR: its story (story/*.story when present, else gamedata.db), rsinfo.db and assets,
// keyed with `keyText`, its roster of characters and their files, and the in-game UI's
// translation sources (UI/UILangCont_*.xml) against its package (AVGUI/). Problems reading
// the folder are reported as errors too.
std::vector<Diagnostic> LintGame(const std::filesystem::path& gameDir, const std::string& keyText);

}  // namespace koma::tools
