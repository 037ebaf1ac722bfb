// game.ini as the player reads it: the game's keys beside the engine's, the start scene a game
// gets when it names none, and the engine's refusals passed on unchanged.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tools/play/play_config.h"

namespace koma::tools {
namespace {

using koma::testing::TempDir;

TEST(PlayConfig, ReadsTheGamesKeysBesideTheEngines) {
  TempDir dir;
  // The value of db_key holds a semicolon, a hash and a second equals sign. It must arrive whole
  // as `a;b#c=d`, so a value runs from the first equals sign to the end of its line and nothing in
  // it opens a comment.
  dir.Write("g/game.ini",
            "[game]\nid = my-game\ntitle = My Game\ndb_key = a;b#c=d\nads = local\n"
            "policy_page = privacy.html\n");
  PlayConfig config;
  std::string error;
  ASSERT_TRUE(PlayConfig::Load(dir.path() / "g", config, error)) << error;
  EXPECT_EQ(config.engine.id, "my-game");
  EXPECT_EQ(config.engine.title, "My Game");
  // The ini names no start scene, so the default stands in for it.
  EXPECT_EQ(config.engine.startScene, kDefaultStartScene);
  EXPECT_EQ(config.dbKey, "a;b#c=d");
  EXPECT_EQ(config.ads, "local");
  EXPECT_EQ(config.policyPage, "privacy.html");
}

TEST(PlayConfig, LeavesUnwrittenKeysEmptyAndANamedStartSceneAlone) {
  TempDir dir;
  dir.Write("g/game.ini", "[game]\nid = g\nstart_scene = intro\n");
  PlayConfig config;
  std::string error;
  ASSERT_TRUE(PlayConfig::Load(dir.path() / "g", config, error)) << error;
  EXPECT_EQ(config.engine.startScene, "intro");
  EXPECT_EQ(config.dbKey, "");
  EXPECT_EQ(config.ads, "");
  EXPECT_EQ(config.policyPage, "");
}

TEST(PlayConfig, PassesTheEnginesRefusalsOn) {
  // A start_scene written with no value is refused, unlike one left out, which gets the default.
  // That message carries the key's line, 3, while a missing id has no line to point at.
  const std::pair<const char*, const char*> cases[] = {
      {"[game]\ntitle = t\n", "/game.ini: [game] has no id"},
      {"[game]\nid = ok\nstart_scene =\n", "/game.ini:3: start_scene is empty"},
  };
  for (const auto& [ini, message] : cases) {
    TempDir dir;
    dir.Write("g/game.ini", ini);
    PlayConfig config;
    std::string error;
    EXPECT_FALSE(PlayConfig::Load(dir.path() / "g", config, error)) << ini;
    // Compares the whole message, so any wording added around the engine's own would fail.
    EXPECT_EQ(error, (dir.path() / "g").string() + message);
  }
}

}  // namespace
}  // namespace koma::tools
