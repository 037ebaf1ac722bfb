// The player records' own operations: the CG group of a CG name and the texts of a setting.
#include "game/data/player/player_records.h"

#include "game/data/player/sys_language_define.h"
#include "game/data/player/sys_resolution_define.h"
#include "game/data/story/dialog_markers.h"

namespace koma::game {

std::optional<int> CGGroupOf(std::string_view cgName) {
  auto underscore = cgName.rfind('_');
  std::string_view last = underscore == std::string_view::npos ? cgName : cgName.substr(underscore + 1);
  if (last.size() < 2) return std::nullopt;
  last.remove_suffix(1);
  for (char c : last)
    if (c < '0' || c > '9') return std::nullopt;
  return ParseDecimalInt(last);
}

std::string SysInfo::IdxResolutionToString() const { return SysResolutionDefine::IdxResolutionToString(value); }
std::string SysInfo::IdxLangToString(engine::SystemLanguage systemLanguage) const {
  return SysLanguageDefine::IdxLangToString(value, systemLanguage);
}

}  // namespace koma::game
