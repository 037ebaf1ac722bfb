// Unlocking a CG by name in a table of the CG layout: the player's unlocked CGs (userinfo.db)
// and the story's CG catalogue (gamedata.db) fill their rows the same way.
#pragma once

#include <string>

#include "game/data/player/player_records.h"
#include "game/data/table_queries.h"

namespace koma::game {

// Adds a row for `name` unless the table already has one, in one transaction, with the CG group
// and page letter read from the name.
template <class R>
void UnlockCG(const TableQueries& tables, const std::string& name) {
  tables.connection().InTransaction([&] {
    if (tables.Count(R::kTable, "where CGName = ?", name) > 0) return;
    R row;
    row.CGName = name;
    // A name not of the CG name form is kept outside every group.
    row.CGIdx = CGGroupOf(name).value_or(-1);
    row.CGSubIdx = name.empty() ? std::string() : name.substr(name.size() - 1);
    tables.Write(row, false);
  });
}

}  // namespace koma::game
