// INI files and game.ini: values, comments, unknown keys kept, errors with file and line.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ini_file.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

TEST(IniFile, ReadsSectionsKeysAndVerbatimValues) {
  IniFile ini;
  std::string error;
  // The text begins with a UTF-8 byte order mark and mixes CRLF with LF line ends. Neither may end
  // up in a section, key or value, and the spaces around "id" and "demo" are trimmed.
  ASSERT_TRUE(
      ini.Parse("\xEF\xBB\xBF; a comment\r\n[game]\n  id = demo  \n# another\n"
                "db_key = a;b#c=d\n\n[other]\nempty =\n",
                "game.ini", error))
      << error;
  EXPECT_EQ(ini.Get("game", "id"), "demo");
  EXPECT_EQ(ini.Get("game", "db_key"), "a;b#c=d");  // no inline comments: keys may hold ';' and '#'
  // A key with nothing after '=' exists and holds an empty string; a key that is absent gives
  // nullopt, or the fallback if one is passed.
  EXPECT_EQ(ini.Get("other", "empty"), "");
  EXPECT_EQ(ini.Get("game", "missing"), std::nullopt);
  EXPECT_EQ(ini.Get("game", "missing", "fallback"), "fallback");
  EXPECT_EQ(ini.LineOf("game", "db_key"), 5);
  // Keys and sections come back in file order, not sorted.
  EXPECT_EQ(ini.Keys("game"), (std::vector<std::string>{"id", "db_key"}));
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"game", "other"}));
}

TEST(IniFile, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[game]\nid demo\n", "game.ini:2: expected \"[section]\" or \"key = value\""},
      {"id = demo\n", "game.ini:1: the key \"id\" comes before any [section]"},
      {"[game\nid = demo\n", "game.ini:1: a section header must end with ']'"},
      {"[ ]\n", "game.ini:1: a section needs a name"},
      {"[game]\n= value\n", "game.ini:2: a key is missing before '='"},
      {"[game]\nid = a\n\nid = b\n", "game.ini:4: the key \"id\" appears twice (first on line 2)"},
  };
  for (const auto& c : cases) {
    IniFile ini;
    std::string error;
    EXPECT_FALSE(ini.Parse(c.text, "game.ini", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // Several of these texts have a valid [game] header before the bad line, so this shows that
    // what was already read is dropped too.
    EXPECT_FALSE(ini.HasSection("game")) << "a failed parse keeps nothing";
  }
}

TEST(GameConfig, ReadsTheEnginesKeysAndKeepsTheGamesForItsOwnReaders) {
  TempDir dir;
  // The last keys mean nothing to GameConfig itself; they are there to show that they stay
  // readable through config.file.
  dir.Write("g/game.ini",
            "[game]\nid = my-game_1.0\ntitle = My Game\ndb_key = secret\nads = local\n"
            "policy_page = privacy.html\nfuture_key = 7\n");
  GameConfig config;
  std::string error;
  ASSERT_TRUE(GameConfig::Load(dir.path() / "g", config, error)) << error;
  EXPECT_EQ(config.id, "my-game_1.0");
  EXPECT_EQ(config.title, "My Game");
  EXPECT_EQ(config.startScene, "");  // none named: the player picks the start scene
  // The file does not name a rate, so this is the default.
  EXPECT_EQ(config.idleFrameRate, 30);
  EXPECT_EQ(config.file.Get("game", "db_key"), "secret");
  EXPECT_EQ(config.file.Get("game", "future_key"), "7");

  dir.Write("g/game.ini", "[game]\nid = g\nstart_scene = intro\nidle_frame_rate = 0\n");
  // Loads into the same config again: the values from the new file take the place of the earlier
  // ones.
  ASSERT_TRUE(GameConfig::Load(dir.path() / "g", config, error)) << error;
  EXPECT_EQ(config.startScene, "intro");
  // Zero is the lowest rate accepted and is kept as it is, not replaced by the default of 30.
  EXPECT_EQ(config.idleFrameRate, 0);
}

TEST(GameConfig, RefusesMissingFilesSectionsAndUnsafeIds) {
  struct Case {
    const char* ini;    // null: no game.ini at all
    const char* error;  // after the folder's path
  };
  // Some messages are cut short because the comparison below looks only at the start of the error.
  // The rates 241 and -1 lie just outside the range of 0 to 240, and "30fps" shows that a number
  // with text after it is refused whole.
  const Case cases[] = {
      {nullptr, "/game.ini: not found (a game folder needs a game.ini)"},
      {"[other]\nid = x\n", "/game.ini: no [game] section"},
      {"[game]\ntitle = t\n", "/game.ini: [game] has no id"},
      {"[game]\nid = ../escape\n",
       "/game.ini:2: the id \"../escape\" may hold only letters, digits, '.', '-' and '_' and may not start with '.'"},
      {"[game]\nid = .hidden\n", "/game.ini:2: the id \".hidden\" may hold only"},
      {"[game]\nid = a b\n", "/game.ini:2: the id \"a b\" may hold only"},
      {"[game]\nid = ok\nstart_scene =\n", "/game.ini:3: start_scene is empty"},
      {"[game]\nid = ok\nbroken\n", "/game.ini:3: expected"},
      {"[game]\nid = ok\nidle_frame_rate = fast\n",
       "/game.ini:3: idle_frame_rate \"fast\" is not a whole number from 0 to 240"},
      {"[game]\nid = ok\nidle_frame_rate = 241\n", "/game.ini:3: idle_frame_rate \"241\" is not"},
      {"[game]\nid = ok\nidle_frame_rate = -1\n", "/game.ini:3: idle_frame_rate \"-1\" is not"},
      {"[game]\nid = ok\nidle_frame_rate = 30fps\n", "/game.ini:3: idle_frame_rate \"30fps\" is not"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // The folder is made even when no file is written, so the first case fails for the missing
    // game.ini and not for a missing folder.
    std::filesystem::create_directories(dir.path() / "g");
    if (c.ini) dir.Write("g/game.ini", c.ini);
    GameConfig config;
    std::string error;
    EXPECT_FALSE(GameConfig::Load(dir.path() / "g", config, error)) << (c.ini ? c.ini : "(none)");
    // rfind with position 0 can only match at the very start, so this checks that the error begins
    // with the folder's path followed by the expected text.
    EXPECT_EQ(error.rfind((dir.path() / "g").string() + c.error, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace koma::engine
