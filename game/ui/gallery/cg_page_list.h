// The page list a gallery cell keeps for its group: the number of unlocked pages, "_", then
// each unlocked page's character followed by "_", in unlocking order ("2_c_a_" for pages c
// and a unlocked in that order). A CG's name is its group's stem (prefix, "_", group number)
// followed by one page character.
#pragma once

#include <string>
#include <vector>

#include "game/data/player/player_records.h"

namespace koma::game {

// The list for the unlocked pages of one group, in unlocking order; empty when none is.
std::string CGPageList(const std::vector<CGCollectionInfo>& unlocked);
// The number of pages a list split at "_" holds, never more than the pieces after the count
// (0 for a count that does not parse).
int UnlockedPageCount(const std::vector<std::string>& pieces);
// The name without its page character.
std::string CGNameStem(const std::string& name);

}  // namespace koma::game
