// The source watch of `koma play --watch`: which changes it gives, when it gives them, and what
// it leaves alone.
#include "tools/play/source_watch.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/temp_dir.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;
using koma::testing::TempDir;
using Clock = SourceWatch::Clock;

// A game folder with a story, a picture and files of other kinds, and a file outside it.
struct WatchedGame {
  WatchedGame() {
    dir.Write("game/game.ini", "[game]\nid = watched\n");
    dir.Write("game/story/first.story", "*\ntext: One.\n");
    dir.Write("game/pictures/bg/bg_room.png", "png bytes");
    dir.Write("elsewhere/notes.story", "*\ntext: Not the game's.\n");
  }
  fs::path game() const { return dir.path() / "game"; }
  TempDir dir;
};

TEST(SourceWatch, GivesWhichSourcesChangedOnceTwoLooksAgree) {
  struct Case {
    const char* what;
    std::function<void(WatchedGame&)> edit;
    bool story, pictures;
  };
  const Case cases[] = {
      {"a story line rewritten", [](WatchedGame& g) { g.dir.Write("game/story/first.story", "*\ntext: Two!\n"); }, true,
       false},
      {"a story file removed", [](WatchedGame& g) { fs::remove(g.game() / "story" / "first.story"); }, true, false},
      {"a picture added in a subfolder",
       [](WatchedGame& g) { g.dir.Write("game/pictures/cg/deep/ev_1.png", "more bytes"); }, false, true},
      {"both at once",
       [](WatchedGame& g) {
         g.dir.Write("game/story/second.story", "*\n");
         fs::remove(g.game() / "pictures" / "bg" / "bg_room.png");
       },
       true, true},
      {"game.ini changed", [](WatchedGame& g) { g.dir.Write("game/game.ini", "[game]\nid = other\n"); }, false, false},
      {"a file outside the game changed",
       [](WatchedGame& g) { g.dir.Write("elsewhere/notes.story", "*\ntext: Changed.\n"); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatchedGame g;
    SourceWatch watch(g.game());
    const Clock::time_point start = Clock::now();
    c.edit(g);
    EXPECT_FALSE(watch.Poll(start).any());  // the first look after the edit: it may go on
    const SourceChange change = watch.Poll(start + SourceWatch::kInterval);
    EXPECT_EQ(change.story, c.story);
    EXPECT_EQ(change.pictures, c.pictures);
    EXPECT_FALSE(watch.Poll(start + 2 * SourceWatch::kInterval).any());  // given once
  }
}

TEST(SourceWatch, LooksOncePerIntervalAndWaitsForAnEditorThatWritesInSteps) {
  WatchedGame g;
  SourceWatch watch(g.game());
  const Clock::time_point start = Clock::now();
  g.dir.Write("game/story/first.story.tmp", "*\ntext: Half");
  EXPECT_FALSE(watch.Poll(start).any());
  // The editor's second step: the temporary file renamed over the source.
  fs::rename(g.game() / "story" / "first.story.tmp", g.game() / "story" / "first.story");
  EXPECT_FALSE(watch.Poll(start + SourceWatch::kInterval / 2).any());  // too soon: no look
  EXPECT_FALSE(watch.Poll(start + SourceWatch::kInterval).any());      // changed since the last look
  EXPECT_TRUE(watch.Poll(start + 2 * SourceWatch::kInterval).story);
}

TEST(SourceWatch, FollowsNoLinkOutOfTheGameFolder) {
  WatchedGame g;
  fs::create_symlink(g.dir.path() / "elsewhere" / "notes.story", g.game() / "story" / "linked.story");
  fs::create_directory_symlink(g.dir.path() / "elsewhere", g.game() / "pictures" / "linked");
  SourceWatch watch(g.game());
  const Clock::time_point start = Clock::now();
  g.dir.Write("elsewhere/notes.story", "*\ntext: Changed through the links.\n");
  g.dir.Write("elsewhere/more.png", "bytes");
  EXPECT_FALSE(watch.Poll(start).any());
  EXPECT_FALSE(watch.Poll(start + SourceWatch::kInterval).any());
}

TEST(SourceWatch, WatchesNoMoreFilesThanItsLimit) {
  WatchedGame g;
  EXPECT_FALSE(SourceWatch(g.game(), 2).truncated());
  g.dir.Write("game/story/second.story", "*\n");
  EXPECT_TRUE(SourceWatch(g.game(), 2).truncated());
}

}  // namespace
}  // namespace koma::tools
