// The rebuild of `koma play --watch`: the databases of the sources that changed, and nothing
// written when a source does not build.
#include "tools/play/source_rebuild.h"

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// A game folder with a story of two cuts and one background picture.
struct RebuiltGame {
  RebuiltGame() {
    // The db_key is needed for a build to succeed at all; a later test takes it away to see the
    // refusal.
    dir.Write("game.ini", "[game]\nid = rebuilt\ndb_key = rebuild-test-key\n");
    dir.Write("story/first.story", "*\nscene 1 Start bg_room\n*\ntext: The first line.\n");
    // 4 x 4 pixels of four bytes make the 64 bytes, all 255.
    koma::testing::WritePng(dir.path() / "pictures" / "bg" / "bg_room.png", std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
  }
  fs::path path() const { return dir.path(); }
  koma::testing::TempDir dir;
};

TEST(SourceRebuild, BuildsTheDatabasesOfTheSourcesThatChangedOnly) {
  struct Case {
    const char* what;
    SourceChange change;
  };
  const Case cases[] = {{"the story", {.story = true}},
                        {"the pictures", {.pictures = true}},
                        {"both", {.story = true, .pictures = true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so a database built by an earlier case cannot pass for one built
    // by this one.
    RebuiltGame game;
    const RebuildReport report = RebuildSources(game.path(), c.change);
    EXPECT_TRUE(report.built) << report.errors;
    EXPECT_EQ(report.errors, "");
    // Checked both ways: the database of a source that was not named in the change must be absent,
    // not merely unreported.
    EXPECT_EQ(fs::exists(game.path() / "gamedata.db"), c.change.story);
    EXPECT_EQ(fs::exists(game.path() / "rsinfo.db"), c.change.pictures);
    EXPECT_EQ(report.info.find("built ") != std::string::npos, c.change.story) << report.info;
    EXPECT_EQ(report.info.find("packed ") != std::string::npos, c.change.pictures) << report.info;
  }
}

TEST(SourceRebuild, ASourceThatDoesNotBuildLeavesTheLastGoodDatabaseAndSaysWhere) {
  RebuiltGame game;
  // A good build comes first, so that there is a database for the failing build to leave alone.
  ASSERT_TRUE(RebuildSources(game.path(), {.story = true}).built);
  const auto good = engine::ReadFileBytes(game.path() / "gamedata.db");
  ASSERT_TRUE(good);
  // The mistyped line is the fourth of the file, which is where the `:4:` in the expected message
  // comes from.
  game.dir.Write("story/first.story", "*\nscene 1 Start bg_room\n*\ntextt: A table name mistyped.\n");

  const RebuildReport broken = RebuildSources(game.path(), {.story = true});
  EXPECT_FALSE(broken.built);
  EXPECT_NE(broken.errors.find((game.path() / "story" / "first.story").string() + ":4: unknown text line \"textt:\""),
            std::string::npos)
      << broken.errors;
  // Compared byte for byte, so even a rewrite with partial content would show.
  EXPECT_EQ(engine::ReadFileBytes(game.path() / "gamedata.db"), good);

  // Without a key nothing can be built, and game.ini is where to look.
  game.dir.Write("game.ini", "[game]\nid = rebuilt\n");
  // The story is still the broken one here, yet the errors must name the missing key.
  const RebuildReport keyless = RebuildSources(game.path(), {.story = true});
  EXPECT_FALSE(keyless.built);
  EXPECT_NE(keyless.errors.find((game.path() / "game.ini").string() + ": no db_key"), std::string::npos)
      << keyless.errors;
}

TEST(SourceRebuild, StaleSourcesAreThoseNewerThanTheirDatabase) {
  RebuiltGame game;
  // A missing database makes its source stale, so the result can be handed straight to
  // RebuildSources for a first build.
  const SourceChange unbuilt = StaleSources(game.path());  // no database at all yet
  EXPECT_TRUE(unbuilt.story);
  EXPECT_TRUE(unbuilt.pictures);
  ASSERT_TRUE(RebuildSources(game.path(), unbuilt).built);
  EXPECT_FALSE(StaleSources(game.path()).any());
  // Written after the build, the story is now newer than gamedata.db, while the picture keeps its
  // older time.
  game.dir.Write("story/first.story", "*\nscene 1 Start bg_room\n*\ntext: Changed since.\n");
  const SourceChange edited = StaleSources(game.path());
  EXPECT_TRUE(edited.story);
  EXPECT_FALSE(edited.pictures);
}

}  // namespace
}  // namespace koma::tools
