// The tables of the story script database as the story tools see them: every story table and
// the CG catalogue, their columns and kinds (taken from the game's records), and the short
// names the story source uses for the element tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/record_columns.h"

namespace koma::tools {

struct StoryTableInfo {
  game::TableInfo table;
  std::string alias;  // the source's short name ("bg"); empty for directorText
  bool keyedByCut;    // rows are commands of a cut (every table but the catalogue)
};

// directorText first, then the element tables in the director's order, then CGNumInfo.
const std::vector<StoryTableInfo>& StoryTables();
// The table named `nameOrAlias` (its full name or its short name), or nullptr.
const StoryTableInfo* FindStoryTable(std::string_view nameOrAlias);
int StoryTableIndex(std::string_view name);

inline constexpr int kTextTable = 0;  // index of directorText in StoryTables()

}  // namespace koma::tools
