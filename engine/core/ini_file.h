// INI files ("[section]" headers, "key = value" lines, whole-line comments starting with ';'
// or '#'), and the engine's keys of the game folder's game.ini read through them.
//
// Values are kept verbatim after trimming the spaces around them, so a value may itself
// contain ';', '#' or '='. Errors name the file and line ("game.ini:3: ..."). Every key is
// kept, known or not, so later readers can look up keys this file does not name.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koma::engine {

class IniFile {
 public:
  // Reads `text`; `fileName` only labels the error messages. False with `error` set on the
  // first line that is neither a section, a key, a comment nor blank.
  bool Parse(std::string_view text, const std::string& fileName, std::string& error);
  bool Load(const std::filesystem::path& file, std::string& error);

  bool HasSection(std::string_view section) const;
  std::vector<std::string> Sections() const;  // in name order
  // The value of `key` in `section`; nothing when absent.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::string Get(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The line the key was read from (for messages about its value); 0 when absent.
  int LineOf(std::string_view section, std::string_view key) const;
  // The keys of a section in file order.
  std::vector<std::string> Keys(std::string_view section) const;
  const std::string& fileName() const { return fileName_; }

 private:
  struct Entry {
    std::string value;
    int line = 0;
  };
  struct Section {
    std::vector<std::string> order;
    std::map<std::string, Entry, std::less<>> entries;
  };
  const Entry* Find(std::string_view section, std::string_view key) const;

  std::string fileName_;
  std::map<std::string, Section, std::less<>> sections_;
};

// The engine's keys of the [game] section of a game folder's game.ini. A game's own keys are
// read from `file` by the game's side.
struct GameConfig {
  std::string id;  // names the persistent data directory; letters, digits, '.', '-', '_'
  std::string title;
  std::string startScene;  // start_scene; empty when game.ini names none (the player picks one)
  // idle_frame_rate: frames per second while only slow idle motion changes (Time::idleFrameRate),
  // a whole number from 0 (no lower rate) to 240.
  int idleFrameRate = 30;
  IniFile file;  // the whole file, for keys not named here

  // Reads DIR/game.ini; false with `error` naming the file (and line) when it is missing,
  // malformed, has no [game] section, an unusable id, a start_scene left empty or an
  // idle_frame_rate that is not a whole number from 0 to 240.
  static bool Load(const std::filesystem::path& gameFolder, GameConfig& out, std::string& error);
};

}  // namespace koma::engine
