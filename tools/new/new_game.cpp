// Making a new game folder: copy the template, fill in game.ini, make the music, build both
// databases, then move the finished folder into place.
#include "tools/new/new_game.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/assets.h"
#include "tools/made_folder.h"
#include "tools/new/music_loop.h"
#include "tools/program_folder.h"
#include "tools/story/story_tasks.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// A key of 128 random bits in hexadecimal: each game is keyed with its own.
std::string RandomKey() {
  std::random_device device;
  std::ostringstream key;
  // The stream stays in hexadecimal for all the draws. Each number is written without leading
  // zeros, so 0x0000ab12 adds just "ab12": the key's length varies and nothing may count on a
  // fixed one.
  key << std::hex;
  for (int i = 0; i < 4; ++i) key << device();
  return key.str();
}

// The search goes on behind the inserted value, not at its start, so a value that holds the
// placeholder itself (a title "@TITLE@ 2") is not expanded again and the loop ends. The
// placeholder must not be empty, since an empty one is found at every position.
void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

void CopyTemplate(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // Asked before anything is copied, so that a wrong template folder is named as such.
  if (!fs::is_regular_file(from / "game.ini", ec))
    throw MadeFolderError{from.string() + ": no template of a game here (the build assembles it)"};
  // This copies what is inside `from` straight into `to`, subfolders included. The error code form
  // matters: NewGameTask catches MadeFolderError alone, so a filesystem exception would pass it
  // by.
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) throw MadeFolderError{to.string() + ": the template cannot be copied here: " + ec.message()};
  fs::remove(to / ".template-stamp", ec);  // the build's own, not the game's
}

void FillGameIni(const fs::path& gameIni, const std::string& id, const std::string& title, const std::string& key) {
  auto bytes = engine::ReadFileBytes(gameIni);
  if (!bytes) throw MadeFolderError{gameIni.string() + ": cannot be read"};
  std::string text(bytes->begin(), bytes->end());
  ReplaceAll(text, "@ID@", id);
  ReplaceAll(text, "@TITLE@", title);
  ReplaceAll(text, "@KEY@", key);
  if (!engine::WriteFileAtomically(gameIni, text)) throw MadeFolderError{gameIni.string() + ": cannot be written"};
}

void WriteMusic(const fs::path& file) {
  std::error_code ec;
  // The error code is not looked at here: if the folder cannot be made, the write below fails and
  // reports the file.
  fs::create_directories(file.parent_path(), ec);
  const std::vector<uint8_t> wav = MakeMusicLoop();
  if (!engine::WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size())))
    throw MadeFolderError{file.string() + ": cannot be written"};
}

// The key must be the one written into game.ini, as both databases are built with it. A task
// reports failure by a non-zero code, which becomes an exception here so that MakeGame stops.
void BuildDatabases(const fs::path& game, const std::string& key, std::ostream& errors) {
  std::ostringstream summaries;  // the tools' own lines; their errors go on to `errors`
  if (BuildTask({game / "story"}, game / "gamedata.db", key, summaries, errors, game) != 0)
    throw MadeFolderError{"the template's story does not build"};
  if (PackTask(game / "pictures", game / "rsinfo.db", key, summaries, errors) != 0)
    throw MadeFolderError{"the template's pictures do not pack"};
}

// The template beside koma in the build folder, or in an installation's share/koma.
fs::path DefaultTemplate() {
  const fs::path beside = ProgramFolder() / "templates" / "game";
  const fs::path installed = ProgramFolder().parent_path() / "share" / "koma" / "templates" / "game";
  std::error_code ec;
  // The folder beside the program wins when both exist. It is also the answer when neither does,
  // so CopyTemplate's message then names that place. With the program in /usr/bin, the installed
  // one is /usr/share/koma/templates/game.
  return fs::is_directory(beside, ec) || !fs::is_directory(installed, ec) ? beside : installed;
}

// Everything is written into `work`; `dir` is the final place and serves only for its name,
// because the working folder's own name need not be the game's. The template has to come first, as
// the later steps fill in or read its files.
void MakeGame(const NewGameOptions& options, const fs::path& dir, const fs::path& work, std::ostream& errors) {
  CopyTemplate(options.templateDir.empty() ? DefaultTemplate() : options.templateDir, work);
  const std::string name = dir.filename().string();
  const std::string title = options.title.empty() ? name : options.title;
  // game.ini holds one setting a line: a line break would start another.
  if (title.find_first_of("\r\n") != std::string::npos)
    throw MadeFolderError{"the title \"" + title + "\" is not one line"};
  const std::string key = RandomKey();
  FillGameIni(work / "game.ini", GameIdOf(name), title, key);
  WriteMusic(work / "Sound" / "BGM" / "title.wav");
  BuildDatabases(work, key, errors);
}

}  // namespace

// Works byte by byte: "My Game!" gives "my-game-", and a UTF-8 letter of two bytes gives "--".
// Leading dots are dropped afterwards, so "..Demo" gives "demo".
std::string GameIdOf(const std::string& folderName) {
  std::string id;
  for (char c : folderName) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    id += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : kept ? c : '-';
  }
  while (!id.empty() && id.front() == '.') id.erase(0, 1);
  // An id such as "--", or an empty one, names nothing and falls back to "new-game".
  const bool named = std::any_of(id.begin(), id.end(), [](char c) { return std::isalnum((unsigned char)c); });
  return named ? id : "new-game";
}

int NewGameTask(const NewGameOptions& options, std::ostream& info, std::ostream& errors) {
  // Made absolute before it is normalized, so that "." gets a name too: in /home/games it becomes
  // "/home/games/", whose empty file name the next line cuts off.
  fs::path dir = fs::absolute(options.dir).lexically_normal();
  if (dir.filename().empty()) dir = dir.parent_path();  // "games/mine/" names "mine"
  try {
    MakeFolderWhole(dir, [&](const fs::path& work) { MakeGame(options, dir, work, errors); });
  } catch (const MadeFolderError& e) {
    errors << "koma new: " << e.message << "\n";
    return 1;
  }
  info << "made the game " << dir.string() << "\n"
       << "  play it:   koma play --game " << dir.string() << "\n"
       << "  check it:  koma lint " << dir.string() << "\n"
       << "  its story: " << (dir / "story").string() << " (docs/making-a-game.md walks through it)\n";
  return 0;
}

}  // namespace koma::tools
