// The story queries of DataService: exact and at-or-before lookups, text numbers, the scene
// lookup, the backlog range and the CG rows.
#include "game/data/player/pref_keys.h"
#include "tests/game/data/data_test_support.h"

namespace koma::game {
namespace {

using testing::Line;
using testing::Put;

// Each test gets its own data fixture and a service built from it. Only the dialogue table is
// created up front, so a test starts with no lines and puts in just the rows it needs.
class StoryQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    ds = std::make_unique<DataService>(f.setup(), "userinfo.db");  // any file: the tables are made here
    TableQueries(ds->connection()).CreateTable<directorText>();
  }
  // Ids and text numbers both run from 0 to count - 1, so Lines(5) leaves cuts 0 to 4 with row id
  // and text number equal. Tests that must tell the two apart put their rows in by hand.
  void Lines(int count) {
    ds->connection().InTransaction([&] {
      for (int i = 0; i < count; ++i) Put(*ds, Line(i, i, "n", "line " + std::to_string(i)));
    });
  }
  // Declared before the service because members are destroyed in reverse order: the service, built
  // from this fixture's setup, goes first.
  testing::DataFixture f;
  std::unique_ptr<DataService> ds;
};

TEST_F(StoryQueries, CutTextAndRowNumber) {
  Lines(5);
  ASSERT_TRUE(ds->story().GetCutText(0));
  EXPECT_EQ(ds->story().GetCutText(0)->dialog, "line 0");
  EXPECT_EQ(ds->story().GetCutText(4)->id, 4);
  // With five rows the last id is 4, so 5 is the first cut past the end; it and a negative cut
  // give an empty result, not the nearest row.
  EXPECT_FALSE(ds->story().GetCutText(5));
  EXPECT_FALSE(ds->story().GetCutText(-1));
  EXPECT_EQ(ds->story().GetRowNum(), 5);
  EXPECT_EQ(ds->story().GetdirectorText().size(), 5u);
}

// The count kept once the story is readied gives what counting the rows gives, also after rows
// come and go and when the file is opened again.
TEST_F(StoryQueries, KeptRowNumberFollowsTheTable) {
  Lines(5);
  ds->story().PrepareStoryReading();
  EXPECT_EQ(ds->story().GetRowNum(), 5);
  Put(*ds, Line(5, 5, "n", "line 5"));
  // Deletes with plain SQL after the count was readied, so the kept number has to follow changes
  // made outside the story queries: 5 rows, plus 1, minus ids 0 and 1, leaves 4.
  ds->connection().Execute("delete from directorText where id < 2");
  EXPECT_EQ(ds->story().GetRowNum(), 4);
  // Lets go of the first service before the same file is opened again, so the 4 read below cannot
  // come from its memory. The pointer is null from here on.
  ds.reset();
  DataService again(f.setup(), "userinfo.db");
  again.story().PrepareStoryReading();
  EXPECT_EQ(again.story().GetRowNum(), 4);
  again.connection().Execute("delete from directorText");
  EXPECT_EQ(again.story().GetRowNum(), 0);
}

TEST_F(StoryQueries, AtOrBeforeLookupOfAnElementTable) {
  Put(*ds, directorBackGround{3, "room", false});
  Put(*ds, directorBackGround{7, "street", true});
  struct Case {
    int cut;
    std::optional<std::string> image;
  };
  // Rows exist at 3 and 7 only. Cuts before 3 have nothing to fall back on, 5 and 6 fall back to
  // 3, and any cut from 7 on gets 7.
  const Case cases[] = {{-1, {}},    {0, {}},     {2, {}},       {3, "room"},
                        {5, "room"}, {6, "room"}, {7, "street"}, {1000, "street"}};
  for (const auto& c : cases) {
    auto row = ds->story().GetLastCutBackGround(c.cut);
    // Keeps a missing row apart from a row whose image is empty; comparing plain strings would
    // merge the two.
    EXPECT_EQ(row ? std::optional(row->image) : std::nullopt, c.image) << "cut " << c.cut;
    auto exact = ds->story().GetCutBackGround(c.cut);
    EXPECT_EQ(bool(exact), c.cut == 3 || c.cut == 7) << "cut " << c.cut;
  }
  EXPECT_TRUE(ds->story().GetLastCutBackGround(7)->isFadeIn);
}

TEST_F(StoryQueries, EveryElementTableRoundTripsItsColumns) {
  // The fields get differing values, so a column that is dropped or swapped with another of its
  // type breaks the equality below.
  directorL2DModel model;
  model.id = 4;
  model.name = "ruri";
  model.pose = "casual";
  model.visible = true;
  model.posX = -1.5f;
  model.posY = 2;
  model.posZ = 3;
  model.scale = 1.25f;
  model.ang = 0.5f;
  model.fintime = 0.75f;
  model.idle = "i";
  model.mtn = "wave";
  model.mtnLoop = "once";
  model.face = "smile";
  model.head = "tilt";
  model.eye = "close";
  model.symName = "ParamX";
  model.symValue = 0.3f;
  model.breath = "b";
  model.ear = "e";
  model.tail = "t";
  model.hair = "h";
  model.opaValue = 0.9f;
  // A float column holds a real: each value comes back as the same float.
  Put(*ds, model);
  EXPECT_EQ(ds->story().GetCutL2DModel(4), model);

  const directorEffAnime anime{2, true, "anim/x", 1, 2, 3, 4, 5, 66};
  Put(*ds, anime);
  // Asks at cut 9 for a row stored at 2, so the at-or-before path must bring back whole rows too,
  // not just the exact lookup.
  EXPECT_EQ(ds->story().GetLastCutEffAnime(9), anime);
  const directorShake shake{1, true, 0.5f, 3, 0.9f};
  Put(*ds, shake);
  EXPECT_EQ(ds->story().GetLastCutShake(1), shake);
  const directorCamera camera{6, true, 1, 2, 7.5f, 1};
  Put(*ds, camera);
  EXPECT_EQ(ds->story().GetCutCamera(6), camera);
  const directorSEBGM bgm{0, true, "theme", true, true};
  Put(*ds, bgm);
  EXPECT_EQ(ds->story().GetLastCutSEBGM(100), bgm);
  const directorEffFGMoveShade glide{2, true, "bird", 1, 2, 3, 4, 5, true};
  Put(*ds, glide);
  EXPECT_EQ(ds->story().GetLastCutEffFGMoveShade(2), glide);
}

TEST_F(StoryQueries, LastModelRowSkipsTheOtherCharacter) {
  for (auto [id, who] : {std::pair{2, "mori"}, {5, "ruri"}, {8, "ruri"}, {9, "mori"}, {12, "ruri"}}) {
    directorL2DModel m;
    m.id = id;
    m.name = who;
    Put(*ds, m);
  }
  struct Case {
    int cut;
    std::string who;
    int expected;  // -1: none
  };
  // At cut 8 the nearest row is ruri's, so mori's lookup has to step back past 8 and 5 to reach 2.
  // Names match by exact letter case, and an empty name matches nobody instead of everybody.
  const Case cases[] = {{8, "mori", 2},  {8, "ruri", 8},   {20, "mori", 9}, {4, "ruri", -1},
                        {1, "mori", -1}, {20, "Mori", -1}, {20, "", -1}};
  for (const auto& c : cases) {
    auto row = ds->story().GetLastCutL2DModel(c.cut, c.who);
    EXPECT_EQ(row ? row->id : -1, c.expected) << c.who << " at " << c.cut;
  }
}

TEST_F(StoryQueries, TextNumberOfACut) {
  // 0:counted 0, 1:pass, 2:counted 1, 3:scene, 4:pass, 5:counted 2
  Put(*ds, Line(0, 0, "a", "x"));
  Put(*ds, Line(1, -1, "", "pass-1"));
  Put(*ds, Line(2, 1, "a", "y"));
  Put(*ds, Line(3, -1, "", "SCENEINFO-1-s-p"));
  Put(*ds, Line(4, -1, "", "pass-1"));
  Put(*ds, Line(5, 2, "a", "z"));
  // A cut that isn't counted takes the number of the last counted row before it: 3 and 4 both give
  // the 1 stored at cut 2. Past the end the last number, 2, holds.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {99, 2}, {-4, 0}};
  for (auto [cut, textNo] : cases) EXPECT_EQ(ds->story().GetCutTextNo(cut), textNo) << "cut " << cut;
}

TEST_F(StoryQueries, CutTextNoIsZeroBelowTwoWhateverTheRowsHold) {
  // The stored 7 and 9 would show up if the rows were read; both cuts answer 0 regardless.
  Put(*ds, Line(0, 7, "a", "x"));
  Put(*ds, Line(1, 9, "a", "y"));
  EXPECT_EQ(ds->story().GetCutTextNo(0), 0);
  EXPECT_EQ(ds->story().GetCutTextNo(1), 0);
}

TEST_F(StoryQueries, CutTextNoWithNoCountedRowBeforeIsZero) {
  // The search back from cut 3 meets only -1 rows, and the answer must then be 0, not the stored
  // -1.
  for (int i = 0; i < 4; ++i) Put(*ds, Line(i, -1, "", "pass-1"));
  EXPECT_EQ(ds->story().GetCutTextNo(3), 0);
}

TEST_F(StoryQueries, SceneLookupIgnoresLetterCase) {
  Put(*ds, Line(0, -1, "", "SCENEINFO-1-Dawn-bg_dawn"));
  Put(*ds, Line(1, 0, "a", "x"));
  Put(*ds, Line(2, -1, "", "sceneinfo-2-Noon-bg_noon"));
  Put(*ds, Line(3, 1, "a", "y"));
  struct Case {
    int cut;
    int expected;
  };
  // Cut 3 is the telling case: if the lower-case marker at 2 were missed, the search would run on
  // to the one at 0.
  for (auto c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 2}}) {
    auto row = ds->story().GetSceneNoByCutNo(c.cut);
    ASSERT_TRUE(row) << c.cut;
    EXPECT_EQ(row->id, c.expected);
  }
  EXPECT_EQ(ds->story().GetSceneNoByCutNo(1)->SelSceneNameToString(), "Dawn");
  EXPECT_FALSE(ds->story().GetSceneNoByCutNo(-1));
}

TEST_F(StoryQueries, SceneLookupTreatsPatternTextAsData) {
  // The searched text is a bound value: rows whose text holds a quote or pattern characters
  // are matched literally and nothing reaches the SQL.
  Put(*ds, Line(0, -1, "", "SCENEINFO-1-it's 100%_done-p"));
  EXPECT_EQ(ds->story().GetSceneNoByCutNo(0)->SelSceneNameToString(), "it's 100%_done");
}

TEST_F(StoryQueries, ReviewRangeAndTextNumberLookup) {
  Put(*ds, Line(0, 0, "a", "zero"));
  Put(*ds, Line(1, -1, "", "pass-1"));
  Put(*ds, Line(2, 1, "a", "one"));
  Put(*ds, Line(3, 2, "a", "two"));
  Put(*ds, Line(4, 3, "a", "three"));
  // The range is over text numbers with both ends included: 1 to 2 picks ids 2 and 3. Read as ids,
  // it would return the pass row and "one".
  auto rows = ds->story().GetReviewTextFromStartToEnd(1, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].dialog, "one");
  EXPECT_EQ(rows[1].dialog, "two");
  EXPECT_TRUE(ds->story().GetReviewTextFromStartToEnd(5, 9).empty());
  EXPECT_EQ(ds->story().GetCutTextByTextNo(3)->id, 4);
  EXPECT_FALSE(ds->story().GetCutTextByTextNo(4));
  // -1 is looked up like any other number, so it finds the pass row instead of reporting none.
  EXPECT_EQ(ds->story().GetCutTextByTextNo(-1)->id, 1);
}

TEST_F(StoryQueries, AllCutEffCGInIdOrderFromZero) {
  // Stored out of order on purpose: the result must drop the negative id and put 0 ahead of 5.
  Put(*ds, directorEffCG{-2, true, "ev_9a", false});
  Put(*ds, directorEffCG{5, true, "ev_1b", false});
  Put(*ds, directorEffCG{0, true, "ev_0a", true});
  auto rows = ds->story().GetAllCutEffCG();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].image, "ev_0a");
  EXPECT_EQ(rows[1].image, "ev_1b");
}

TEST_F(StoryQueries, RowsCarryTheLanguageStore) {
  Lines(1);
  f.prefs.SetInt(pref_keys::kLangIdx, 2);
  auto row = ds->story().GetCutText(0);
  row->dialog_en = "english";
  EXPECT_EQ(row->GetDialog(), "english");
  // Changed after the row was fetched, yet the same row object answers in the new language, so it
  // reads the setting at each GetDialog call and needs the store to outlive it.
  f.prefs.SetInt(pref_keys::kLangIdx, 0);
  EXPECT_EQ(row->GetDialog(), "line 0");
}

TEST(ResourceQueries, FirstStoredRowByExactName) {
  testing::DataFixture f;
  DataService ds(f.setup(), "userinfo.db");
  Put(ds, RsBGInfo{1, "room", 4, 3, {1, 2, 3}});
  // Shares its name with the row above; the width of 4 and the bytes 1, 2, 3 checked below show
  // that the earlier row wins.
  Put(ds, RsBGInfo{2, "room", 8, 6, {9}});
  Put(ds, RsBGInfo{3, "Hall", 1, 1, {7}});
  Put(ds, RsCGInfo{1, "ev_0a", 2, 2, {4, 5}});
  EXPECT_EQ(ds.resources().GetRsBGInfo("room")->value, (Blob{1, 2, 3}));
  EXPECT_EQ(ds.resources().GetRsBGInfo("room")->w, 4);
  EXPECT_FALSE(ds.resources().GetRsBGInfo("hall"));
  EXPECT_FALSE(ds.resources().GetRsBGInfo("ROOM"));
  EXPECT_EQ(ds.resources().GetRsBGInfo("Hall")->id, 3);
  // Backgrounds and CGs are looked up separately: a name stored only as a CG is not found here,
  // nor the reverse.
  EXPECT_FALSE(ds.resources().GetRsBGInfo("ev_0a"));
  EXPECT_EQ(ds.resources().GetRsCGInfo("ev_0a")->value, (Blob{4, 5}));
  EXPECT_FALSE(ds.resources().GetRsCGInfo("room"));
}

}  // namespace
}  // namespace koma::game
