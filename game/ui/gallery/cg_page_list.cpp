// The gallery cells' page lists, written and read.
#include "game/ui/gallery/cg_page_list.h"

#include <algorithm>

#include "game/data/story/dialog_markers.h"

namespace koma::game {

std::string CGPageList(const std::vector<CGCollectionInfo>& unlocked) {
  if (unlocked.empty()) return {};
  std::string list = std::to_string(unlocked.size()) + "_";
  for (const CGCollectionInfo& page : unlocked) {
    // A page with an empty name still adds its "_", so the separators keep matching the count.
    if (!page.CGName.empty()) list += page.CGName.back();
    list += "_";
  }
  return list;
}

int UnlockedPageCount(const std::vector<std::string>& pieces) {
  // Without this return the upper bound below would be -1, under the lower bound that std::clamp
  // needs.
  if (pieces.empty()) return 0;
  const int count = ParseDecimalInt(pieces.front()).value_or(0);
  // Pieces {"5", "c", "a"} give 2, and a negative count gives 0.
  return std::clamp(count, 0, static_cast<int>(pieces.size()) - 1);
}

std::string CGNameStem(const std::string& name) { return name.empty() ? name : name.substr(0, name.size() - 1); }

}  // namespace koma::game
