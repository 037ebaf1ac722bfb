// Reading INI files line by line, and game.ini's [game] section.
#include "engine/core/ini_file.h"

#include <algorithm>
#include <charconv>

#include "engine/core/assets.h"
#include "engine/core/source_error.h"

namespace koma::engine {
namespace {

// Parse cuts the text into trimmed lines and fills sections_, the one store that every lookup
// reads, mostly through Find, which answers a missing section or key with null. A Load or Parse
// has to succeed before lookups can find anything, since a failed Parse empties the store.
// GameConfig::Load sits on top: it loads game.ini into a local config, checks the id, start_scene
// and idle_frame_rate in turn, and hands the result to the caller only after the last check.
std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The game id becomes a folder name under the data directory, so it may not climb out of it
// or name a hidden folder.
bool IsUsableGameId(std::string_view id) {
  // The first test already rules out "." and "..", so dots further in are harmless: "my.game-2"
  // passes, while "../x" fails here and "a/b" fails below because a slash is not in the list.
  if (id.empty() || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
  });
}

}  // namespace

bool IniFile::Parse(std::string_view text, const std::string& fileName, std::string& error) {
  fileName_ = fileName;
  sections_.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 mark some editors write
  Section* current = nullptr;
  int lineNo = 0;
  // The lambda holds lineNo by reference, so a message names the line being read at the time of
  // the call. It also drops the sections read so far, so a caller never sees half a file.
  auto fail = [&](const std::string& message) {
    error = FormatSourceError({fileName, lineNo}, message);
    sections_.clear();
    return false;
  };
  for (size_t pos = 0; pos < text.size();) {
    ++lineNo;
    // The last line may lack its newline: find then gives npos and min turns that into the text's
    // size. For "[g]\nk=1" (7 characters) the first line ends at 3 and pos becomes 4; the second
    // ends at 7, pos becomes 8 and the loop stops.
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A lone "[" fails here too, as its last character is not ']'. Past this test the line has
      // at least two characters, so size() - 2 below cannot wrap around.
      if (line.back() != ']') return fail("a section header must end with ']'");
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      if (name.empty()) return fail("a section needs a name");
      // A header that appears again reopens the same section, so its keys join the earlier ones
      // and a repeat across the two blocks is still caught. The pointer stays good while other
      // sections are added because std::map does not move its elements.
      current = &sections_[std::string(name)];
      continue;
    }
    // Splitting at the first '=' leaves later ones in the value: "a = b=c" gives key "a" and value
    // "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail("expected \"[section]\" or \"key = value\"");
    const std::string key(Trim(line.substr(0, eq)));
    if (key.empty()) return fail("a key is missing before '='");
    if (!current) return fail("the key \"" + key + "\" comes before any [section]");
    if (auto it = current->entries.find(key); it != current->entries.end())
      return fail("the key \"" + key + "\" appears twice (first on line " + std::to_string(it->second.line) + ")");
    // The map sorts by key, so the order list is what remembers the file's sequence for Keys().
    // Both must gain the key together.
    current->entries[key] = {std::string(Trim(line.substr(eq + 1))), lineNo};
    current->order.push_back(key);
  }
  return true;
}

bool IniFile::Load(const std::filesystem::path& file, std::string& error) {
  // 1 << 20 is 1,048,576 bytes, the limit passed to the read.
  static constexpr uint64_t kMaxIniBytes = uint64_t{1} << 20;
  std::string why;
  auto bytes = ReadFileBytes(file, kMaxIniBytes, &why);
  if (!bytes) {
    error = file.string() + ": " + why;
    return false;
  }
  // Parse is reached only after a successful read, so a file that cannot be read leaves the
  // contents of an earlier load in place.
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string(), error);
}

const IniFile::Entry* IniFile::Find(std::string_view section, std::string_view key) const {
  // The maps compare with std::less<>, which lets a string_view be looked up without building a
  // string. The entry returned belongs to the map and is gone after the next Parse.
  auto s = sections_.find(section);
  if (s == sections_.end()) return nullptr;
  auto e = s->second.entries.find(key);
  return e == s->second.entries.end() ? nullptr : &e->second;
}

bool IniFile::HasSection(std::string_view section) const { return sections_.find(section) != sections_.end(); }

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const auto& [name, section] : sections_) names.push_back(name);
  return names;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  if (const Entry* e = Find(section, key)) return e->value;
  return std::nullopt;
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
  const Entry* e = Find(section, key);
  return e ? e->value : std::string(fallback);
}

int IniFile::LineOf(std::string_view section, std::string_view key) const {
  const Entry* e = Find(section, key);
  return e ? e->line : 0;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  auto s = sections_.find(section);
  return s == sections_.end() ? std::vector<std::string>{} : s->second.order;
}

bool GameConfig::Load(const std::filesystem::path& gameFolder, GameConfig& out, std::string& error) {
  constexpr std::string_view kSection = "game";
  const std::filesystem::path file = gameFolder / "game.ini";
  std::error_code ec;
  // The error_code overload reports trouble as false instead of throwing, so a missing file, a
  // folder of that name and a path that cannot be examined all end in the message below.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + ": not found (a game folder needs a game.ini)";
    return false;
  }
  GameConfig config;
  if (!config.file.Load(file, error)) return false;
  if (!config.file.HasSection(kSection)) {
    error = file.string() + ": no [game] section";
    return false;
  }
  const auto id = config.file.Get(kSection, "id");
  if (!id) {
    error = file.string() + ": [game] has no id";
    return false;
  }
  if (!IsUsableGameId(*id)) {
    error = FormatSourceError(
        {file.string(), config.file.LineOf(kSection, "id")},
        "the id \"" + *id + "\" may hold only letters, digits, '.', '-' and '_' and may not start with '.'");
    return false;
  }
  config.id = *id;
  config.title = config.file.Get(kSection, "title", "");
  config.startScene = config.file.Get(kSection, "start_scene", "");
  // A start_scene written but left empty is a slip; one not written leaves the choice to the player.
  if (config.startScene.empty() && config.file.Get(kSection, "start_scene")) {
    error = FormatSourceError({file.string(), config.file.LineOf(kSection, "start_scene")}, "start_scene is empty");
    return false;
  }
  if (const auto rate = config.file.Get(kSection, "idle_frame_rate")) {
    constexpr int kMostFrames = 240;
    const char* end = rate->data() + rate->size();
    const auto [stop, failure] = std::from_chars(rate->data(), end, config.idleFrameRate);
    // from_chars stops at the first character it cannot use, so "60fps" leaves stop short of end
    // and is refused. An empty value or "+30" sets failure, "-5" parses but falls below the range,
    // 240 passes and 241 does not. Without the key this block is skipped and the default of 30
    // stands.
    if (failure != std::errc() || stop != end || config.idleFrameRate < 0 || config.idleFrameRate > kMostFrames) {
      error = FormatSourceError(
          {file.string(), config.file.LineOf(kSection, "idle_frame_rate")},
          "idle_frame_rate \"" + *rate + "\" is not a whole number from 0 to " + std::to_string(kMostFrames));
      return false;
    }
  }
  out = std::move(config);
  return true;
}

}  // namespace koma::engine
