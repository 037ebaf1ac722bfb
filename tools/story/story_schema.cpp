// The story tables and their short names.
#include "tools/story/story_schema.h"

#include "game/data/player/player_records.h"
#include "game/data/story/story_records.h"

namespace koma::tools {
namespace {

// Builds the list of story tables once, on first use, and answers lookups by scanning it in order.
// A full table name works in both lookups, a short alias only in FindStoryTable. The pointers
// handed out stay valid because the list is static and never changed.
std::vector<StoryTableInfo> BuildTables() {
  using namespace game;
  std::vector<StoryTableInfo> tables;
  tables.push_back({TableOf<directorText>(), "", true});
  const char* aliases[] = {"bg",  "bgpart",  "bgshade",  "fgshade", "fgmove", "viewshade", "anime", "sdobj",  "cg",
                           "mov", "fullmov", "particle", "bgm",     "se",     "se2",       "shake", "camera", "model"};
  size_t next = 0;
  // The nth record visited takes the nth alias, the first getting "bg", so records and aliases
  // must be reordered together.
  ForEachElementRecord([&]<class R>() { tables.push_back({TableOf<R>(), aliases[next++], true}); });
  tables.push_back({TableOf<CGNumInfo>(), "", false});
  return tables;
}

}  // namespace

const std::vector<StoryTableInfo>& StoryTables() {
  static const std::vector<StoryTableInfo> tables = BuildTables();
  return tables;
}

const StoryTableInfo* FindStoryTable(std::string_view nameOrAlias) {
  for (const auto& t : StoryTables())
    if (t.table.name == nameOrAlias || (!t.alias.empty() && t.alias == nameOrAlias)) return &t;
  return nullptr;
}

int StoryTableIndex(std::string_view name) {
  const auto& tables = StoryTables();
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].table.name == name) return int(i);
  return -1;
}

}  // namespace koma::tools
