// The story's roster of characters, read from the game's settings.
#include "game/characters/l2d_chara_define.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace koma::game {
namespace {

// Turns one comma-separated settings line into the roster: it is split, each piece is trimmed, and
// unusable or repeated names are dropped. What survives keeps the line's order, and that position
// is the index IndexOf gives to callers.
std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool IdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

int L2DCharaDefine::IndexOf(std::string_view name) const {
  const auto it = std::find(CHARA.begin(), CHARA.end(), name);
  return it == CHARA.end() ? -1 : static_cast<int>(it - CHARA.begin());
}

std::vector<std::string> L2DCharaDefine::SplitNames(std::string_view line) {
  std::vector<std::string> names;
  // A blank line names nobody, whereas "a,,b" gives three names with the middle one empty.
  if (Trimmed(line).empty()) return names;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    // For the last piece comma is npos, so the length exceeds what is left and substr takes the
    // rest. After a trailing comma start equals the line's size, which substr still accepts,
    // giving an empty name.
    names.emplace_back(Trimmed(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) return names;
    start = comma + 1;
  }
}

std::string L2DCharaDefine::IdentifierProblem(std::string_view name) {
  if (name.empty()) return "an empty name (two commas in a row?)";
  if (name.size() > kMaxIdentifierLength) return "longer than " + std::to_string(kMaxIdentifierLength) + " characters";
  if (!std::all_of(name.begin(), name.end(), IdentifierCharacter)) return "not made of letters, digits and \"-\" alone";
  return {};
}

L2DCharaDefine L2DCharaDefine::FromNames(std::string_view line) {
  L2DCharaDefine roster;
  for (std::string& name : SplitNames(line)) {
    // Counts accepted names, so rejected ones use up no places.
    if (roster.CHARA.size() == kMaxCharacters) break;
    // Of two equal names the first keeps its place.
    if (IdentifierProblem(name).empty() && roster.IndexOf(name) < 0) roster.CHARA.push_back(std::move(name));
  }
  return roster;
}

L2DCharaDefine L2DCharaDefine::Of(const engine::Engine& engine) {
  const auto it = engine.settings.find(std::string(kSetting));
  return it == engine.settings.end() ? L2DCharaDefine{} : FromNames(it->second);
}

}  // namespace koma::game
