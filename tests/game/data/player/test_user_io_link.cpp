// The save and progress link on a story scene: save slots with their screenshots (new,
// overwritten, deleted), the quick and auto slots beside them, the current position and the ending, the furthest cut,
// scenes reached, unlocked CGs, ids that are never valid, and what a save does without a picture.
#include "tests/game/data/player/records_test_support.h"

namespace koma::game {
namespace {

using testing::FilesWith;
using testing::RecordsWorld;
using testing::StampedAs;
namespace fs = std::filesystem;

class UserIOLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Story(1000);
    w.Build();
    ASSERT_TRUE(w.engine->error().empty()) << w.engine->error();
  }
  RecordsWorld w;
};

TEST_F(UserIOLinkTest, FirstSaveIsSlotOneWithItsScreenshot) {
  w.At(12, 3, "Harbour");
  w.link().AddSaveInfo();
  const auto& saves = w.link().GetSaveInfo();
  ASSERT_EQ(saves.size(), 1u);
  // The save time cannot be known beforehand, so StampedAs is handed the stored row along with the
  // expected one, and the remaining fields are what the comparison tests.
  EXPECT_EQ(saves[0], StampedAs(SaveInfo{1, 12, 3, "Harbour", "line 12", "ScreenShot0001.jpg", {}}, saves[0]));
  EXPECT_TRUE(fs::is_regular_file(w.saveDir() / "ScreenShot0001.jpg"));
  // Nothing but the picture is left in the folder: the temporary file was renamed.
  EXPECT_EQ(FilesWith(w.saveDir(), ""), std::vector<std::string>{"ScreenShot0001.jpg"});
}

TEST_F(UserIOLinkTest, OverwritingSlotFiveKeepsItsIdAndReplacesTheRowAndPicture) {
  for (int i = 0; i < 5; ++i) w.link().AddSaveInfo();
  // The stamp is written to the second, so a rewrite within the same second as the save would look
  // unchanged. Dating the row back to 2001 makes any new stamp differ.
  w.db().connection().Execute("update SaveInfo set TimeStamp = '2001-02-03 04:05:06' where id = 5");
  w.PaintStage({0, 0, 1, 1});
  w.At(40, 2, "Hill");
  w.link().RewriteSaveInfo(5);

  auto slot = w.link().LoadSaveInfo(5);
  ASSERT_TRUE(slot);
  EXPECT_EQ(*slot, StampedAs(SaveInfo{5, 40, 2, "Hill", "line 40", "ScreenShot0005.jpg", {}}, *slot));
  EXPECT_NE(slot->TimeStamp.ToString(), "2001-02-03 04:05:06");
  EXPECT_EQ(w.link().GetSaveInfo().size(), 5u);
  auto picture = testing::ReadJpeg(w.saveDir() / "ScreenShot0005.jpg");
  EXPECT_TRUE(testing::Near(testing::PixelAt(picture, 10, 10), {0, 0, 1, 1}));
  auto untouched = testing::ReadJpeg(w.saveDir() / "ScreenShot0004.jpg");
  EXPECT_TRUE(testing::Near(testing::PixelAt(untouched, 10, 10), testing::kStageGreen));
}

TEST_F(UserIOLinkTest, DeletingSlotFiveRemovesRowAndPictureAndItsIdIsNotReused) {
  for (int i = 0; i < 5; ++i) w.link().AddSaveInfo();
  w.link().DelSaveInfo(5);
  EXPECT_FALSE(w.link().LoadSaveInfo(5));
  EXPECT_FALSE(fs::exists(w.saveDir() / "ScreenShot0005.jpg"));
  EXPECT_TRUE(fs::exists(w.saveDir() / "ScreenShot0004.jpg"));
  w.link().AddSaveInfo();
  // The highest id left is 4, so an id counted from the remaining rows would be 5 again. Getting 6
  // shows that a deleted id stays used up, and an old reference to slot 5 cannot end up naming a
  // newer save.
  EXPECT_EQ(w.link().GetSaveInfo().back().id, 6);
  EXPECT_FALSE(w.link().LoadSaveInfo(5));
  // Deleting a slot again, its row and picture already gone, reports nothing.
  w.log.clear();
  w.link().DelSaveInfo(5);
  EXPECT_TRUE(w.log.empty());
}

TEST_F(UserIOLinkTest, TheListIsOneBufferRefilledOnEachCall) {
  w.link().AddSaveInfo();
  w.link().AddSaveInfo();
  // A returned reference stays valid but its contents change with the next call: after the delete,
  // first also shows one row. A caller that needs the earlier list must copy it.
  const auto* first = &w.link().GetSaveInfo();
  EXPECT_EQ(first->size(), 2u);
  w.link().DelSaveInfo(1);
  const auto* second = &w.link().GetSaveInfo();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->size(), 1u);

  w.At(5, 7, "Pier");
  w.link().AddAchievedInfo("bg_pier");
  const auto* scenes = &w.link().GetAchievedInfo();
  EXPECT_EQ(scenes->size(), 1u);
  EXPECT_EQ(scenes, &w.link().GetAchievedInfo());
}

TEST_F(UserIOLinkTest, CurrentPositionWrittenTwiceKeepsOneRowAndOnePicture) {
  w.At(30, 2, "Hill");
  // The current position is row 0, so its picture is ScreenShot0000.jpg in the data directory, and
  // a second write lands on the same row and file.
  w.link().UpdateCurrAchievedInfo();
  w.PaintStage({1, 1, 0, 1});
  w.At(31, 2, "Hill");
  w.link().UpdateCurrAchievedInfo();

  auto current = w.link().GetCurrAchievedInfo();
  ASSERT_TRUE(current);
  EXPECT_EQ(*current, StampedAs(AchievedInfo{0, 31, 2, "Hill", "line 31", "ScreenShot0000.jpg", {}}, *current));
  EXPECT_EQ(FilesWith(w.dataDir(), "ScreenShot0"), std::vector<std::string>{"ScreenShot0000.jpg"});
  auto picture = testing::ReadJpeg(w.dataDir() / "ScreenShot0000.jpg");
  EXPECT_TRUE(testing::Near(testing::PixelAt(picture, 5, 5), {1, 1, 0, 1}));
  // The current position is not a scene reached.
  EXPECT_TRUE(w.link().GetAchievedInfo().empty());
}

TEST_F(UserIOLinkTest, TheEndingRecordsTwoCutsBeforeTheEndMarker) {
  struct Case {
    int endCut, recorded;
  } cases[] = {{900, 898}, {2, 0}, {1, 0}, {0, 0}};
  // Two is taken off and the result stops at zero: 900 gives 898, 2 gives 0, and 1 gives 0 instead
  // of -1.
  for (const auto& c : cases) {
    w.At(c.endCut, 9, "Epilogue");
    w.link().UpdateCurrAchievedInfoForEnding();
    auto current = w.link().GetCurrAchievedInfo();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->AchievedCutNo, c.recorded) << c.endCut;
    EXPECT_EQ(current->AchievedContentsText, "The End") << c.endCut;
    EXPECT_EQ(current->AchievedSceneNo, 9);
    EXPECT_EQ(current->AchievedScreenShot, "ScreenShot0000.jpg");
  }
}

TEST_F(UserIOLinkTest, FurthestCutRowHoldsOnlyTheCut) {
  w.At(50, 4, "Gate");
  // The cut passed in is what gets stored, not the 50 the cursor stands at. Scene, name, text and
  // picture keep their empty values in this row, whose id is 65535.
  w.link().UpdateLastAchievedInfo(120);
  auto last = w.link().GetLastAchievedInfo();
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, StampedAs(AchievedInfo{65535, 120, 0, "", "", "", {}}, *last));
  EXPECT_TRUE(w.link().GetAchievedInfo().empty());
}

TEST_F(UserIOLinkTest, ScenesReachedKeepOneRowPerSceneWithTheLaterValues) {
  w.At(10, 2, "Hill");
  w.link().AddAchievedInfo("bg_hill_day");
  // The scene number is the row's id, so a second visit to scene 2 replaces cut 10 with 14 and the
  // day picture with the night one.
  w.At(14, 2, "Hill again");
  w.link().AddAchievedInfo("bg_hill_night");
  w.At(3, 1, "Gate");
  w.link().AddAchievedInfo("bg_gate");

  const auto& scenes = w.link().GetAchievedInfo();
  ASSERT_EQ(scenes.size(), 2u);
  // Scene 1 was added last and comes first: the list is ordered by scene, not by time of arrival.
  EXPECT_EQ(scenes[0].id, 1);
  EXPECT_EQ(scenes[1], StampedAs(AchievedInfo{2, 14, 2, "Hill again", "line 14", "bg_hill_night", {}}, scenes[1]));
  auto byScene = w.link().GetAchievedInfoByScene(2);
  ASSERT_TRUE(byScene);
  EXPECT_EQ(byScene->AchievedScreenShot, "bg_hill_night");
  EXPECT_EQ(w.link().LoadAchievedInfo(1)->AchievedScreenShot, "bg_gate");
  EXPECT_FALSE(w.link().GetAchievedInfoByScene(5));
}

TEST_F(UserIOLinkTest, SceneMarkersOutsideTheSceneRangeNeverOverwriteTheProgressRows) {
  w.At(20, 1, "Gate");
  w.link().UpdateCurrAchievedInfo();
  w.link().UpdateLastAchievedInfo(20);
  // Scene numbers double as row ids in this table. 0 is the current position's row and 65535 the
  // furthest cut's, so accepting either would overwrite progress; -1 and 70000 lie beyond the two
  // ends.
  for (int sceneNo : {0, -1, 65535, 70000}) {
    w.At(25, sceneNo, "Bad");
    w.link().AddAchievedInfo("bg_bad");
  }
  EXPECT_EQ(w.LinesLogged("Add AchievedInfo Err in UserIOLink"), 4);
  EXPECT_EQ(w.link().GetCurrAchievedInfo()->AchievedCutNo, 20);
  EXPECT_EQ(w.link().GetCurrAchievedInfo()->AchievedSceneName, "Gate");
  EXPECT_EQ(w.link().GetLastAchievedInfo()->AchievedCutNo, 20);
  EXPECT_TRUE(w.link().GetAchievedInfo().empty());
}

TEST_F(UserIOLinkTest, UnlockingACgOnEveryVisitStoresItOnce) {
  // Through the interface the story's CG step finds on the shared data object.
  CGCollectionRecorder& recorder = w.link();
  for (int visit = 0; visit < 3; ++visit) recorder.setCGCollInfo("ev_3a");
  w.link().setCGCollInfo("ev_3b");
  // The name is split into its parts: "ev_3a" is filed under number 3 with the letter a, which is
  // how a lookup of 3 finds both.
  EXPECT_EQ(w.link().GetCGCollectionInfo(3),
            (std::vector<CGCollectionInfo>{{1, "ev_3a", 3, "a"}, {2, "ev_3b", 3, "b"}}));
  EXPECT_TRUE(w.link().GetCGCollectionInfo(4).empty());
}

TEST_F(UserIOLinkTest, IdsOfZeroOrLessAreLoggedAndReplaced) {
  w.link().AddSaveInfo();  // slot 1
  w.At(8, 1, "Gate");
  w.link().AddAchievedInfo("bg_gate");                                      // scene 1
  auto idOf = [](const auto& record) { return record ? record->id : -1; };  // -1: none
  // A bad id is handled in two ways. The loads by id log a line and fall back to id 1, while the
  // lookup by scene logs a line and returns no record, shown as -1.
  struct Case {
    const char* what;
    std::function<int()> call;  // the id of the record that came back
    const char* line;
    int id;
  } cases[] = {
      {"LoadSaveInfo(0)", [&] { return idOf(w.link().LoadSaveInfo(0)); }, "Load SaveInfo Err in UserIOLink", 1},
      {"LoadSaveInfo(-4)", [&] { return idOf(w.link().LoadSaveInfo(-4)); }, "Load SaveInfo Err in UserIOLink", 1},
      {"LoadAchievedInfo(0)", [&] { return idOf(w.link().LoadAchievedInfo(0)); }, "Load AchievedInfo Err in UserIOLink",
       1},
      {"GetAchievedInfoByScene(0)", [&] { return idOf(w.link().GetAchievedInfoByScene(0)); },
       "Load AchievedInfoByScene Err in UserIOLink", -1},
      {"GetAchievedInfoByScene(-2)", [&] { return idOf(w.link().GetAchievedInfoByScene(-2)); },
       "Load AchievedInfoByScene Err in UserIOLink", -1},
  };
  for (const auto& c : cases) {
    // Clearing first lets the whole log be compared, so a second or a stray line fails the case.
    w.log.clear();
    EXPECT_EQ(c.call(), c.id) << c.what;
    EXPECT_EQ(w.log, std::vector<std::string>{c.line}) << c.what;
  }
  // Once slot 1 is gone, a load of id 0 finds nothing.
  w.link().DelSaveInfo(1);
  EXPECT_FALSE(w.link().LoadSaveInfo(0));
}

TEST_F(UserIOLinkTest, DeletingIdZeroIsLoggedAndDeletesNothing) {
  w.link().AddSaveInfo();
  w.log.clear();
  // Unlike a load, a delete of id 0 is not turned into id 1; slot 1 would otherwise lose its row
  // and picture.
  w.link().DelSaveInfo(0);
  EXPECT_EQ(w.log, std::vector<std::string>{"Del SaveInfo Err in UserIOLink"});
  // Row 0 is a placeholder and has to be read past the link, because the link would answer a load
  // of 0 with slot 1.
  EXPECT_TRUE(w.db().player().LoadSaveInfo(0));
  EXPECT_TRUE(w.link().LoadSaveInfo(1));
  EXPECT_TRUE(fs::exists(w.saveDir() / "ScreenShot0001.jpg"));
}

TEST_F(UserIOLinkTest, FirstStartCreatesTheThreeTablesWithTheirPlaceholders) {
  EXPECT_TRUE(w.db().player().LoadSaveInfo(0));
  // The placeholder row exists in the table but is kept out of the list the link returns.
  EXPECT_TRUE(w.link().GetSaveInfo().empty());
  EXPECT_EQ(w.link().GetCurrAchievedInfo()->AchievedCutNo, 0);
  EXPECT_EQ(w.link().GetLastAchievedInfo()->AchievedCutNo, 0);
  EXPECT_EQ(w.db().player().GetCGCNum(-1), 1);
  EXPECT_TRUE(fs::is_directory(w.saveDir()));
}

// The quick and auto slots are rows of their own table with pictures of their own: they never
// take a numbered slot's id, row or file, and each kind keeps one row, replaced whole.
TEST_F(UserIOLinkTest, QuickAndAutoSlotsLiveApartFromTheNumberedSlots) {
  w.At(10, 1, "Gate");
  w.link().AddSaveInfo();
  w.PaintStage({0, 0, 1, 1});
  w.At(20, 2, "Hill");
  w.link().RewriteQuickSaveInfo(QuickSaveInfo::kQuickId);
  w.At(30, 3, "Pier");
  w.link().RewriteQuickSaveInfo(QuickSaveInfo::kAutoId);
  w.At(40, 3, "Pier");
  // The second quick save comes after the auto save and replaces cut 20 with 40 without disturbing
  // the auto row at cut 30.
  w.link().RewriteQuickSaveInfo(QuickSaveInfo::kQuickId);

  const auto& quick = w.link().GetQuickSaveInfo();
  ASSERT_EQ(quick.size(), 2u);
  EXPECT_EQ(
      quick[0],
      StampedAs(QuickSaveInfo{{QuickSaveInfo::kQuickId, 40, 3, "Pier", "line 40", "QuickShot0001.jpg", {}}}, quick[0]));
  EXPECT_EQ(
      quick[1],
      StampedAs(QuickSaveInfo{{QuickSaveInfo::kAutoId, 30, 3, "Pier", "line 30", "QuickShot0002.jpg", {}}}, quick[1]));
  // The numbered slots are as they were: one slot, id 1, its own picture of the green stage.
  ASSERT_EQ(w.link().GetSaveInfo().size(), 1u);
  EXPECT_EQ(w.link().GetSaveInfo()[0].SaveCutNo, 10);
  EXPECT_EQ(w.db().player().GetSaveNum(), 1);
  EXPECT_TRUE(testing::Near(testing::PixelAt(testing::ReadJpeg(w.saveDir() / "ScreenShot0001.jpg"), 10, 10),
                            testing::kStageGreen));
  EXPECT_TRUE(
      testing::Near(testing::PixelAt(testing::ReadJpeg(w.saveDir() / "QuickShot0001.jpg"), 10, 10), {0, 0, 1, 1}));
  // A new numbered save still gets the next id of its own table.
  w.link().AddSaveInfo();
  EXPECT_EQ(w.link().GetSaveInfo().back().id, 2);

  w.link().DelQuickSaveInfo(QuickSaveInfo::kAutoId);
  EXPECT_FALSE(w.link().LoadQuickSaveInfo(QuickSaveInfo::kAutoId));
  EXPECT_FALSE(fs::exists(w.saveDir() / "QuickShot0002.jpg"));
  EXPECT_TRUE(w.link().LoadQuickSaveInfo(QuickSaveInfo::kQuickId));
  EXPECT_TRUE(fs::exists(w.saveDir() / "QuickShot0001.jpg"));
}

// Saving where no picture can be taken still saves; the record names no picture.
struct NoPictureCase {
  const char* name;
  bool platform;
  testing::SceneOptions scene;
};

class SavesWithoutPicture : public ::testing::TestWithParam<NoPictureCase> {};

TEST_P(SavesWithoutPicture, RowIsWrittenWithAnEmptyScreenshotName) {
  const NoPictureCase& c = GetParam();
  RecordsWorld w(c.platform ? std::optional<engine::IntSize>(engine::IntSize{640, 360}) : std::nullopt);
  w.Story(50);
  w.Build(c.scene);
  w.At(7, 1, "Gate");
  w.link().AddSaveInfo();
  w.link().UpdateCurrAchievedInfo();
  auto slot = w.link().LoadSaveInfo(1);
  ASSERT_TRUE(slot);
  // A missing picture must not cost the player the position: cut 7 is stored in both records.
  EXPECT_EQ(slot->SaveCutNo, 7);
  EXPECT_EQ(slot->SaveScreenShot, "");
  EXPECT_EQ(w.link().GetCurrAchievedInfo()->AchievedCutNo, 7);
  EXPECT_EQ(w.link().GetCurrAchievedInfo()->AchievedScreenShot, "");
  EXPECT_TRUE(FilesWith(w.saveDir(), "ScreenShot").empty());
  EXPECT_TRUE(FilesWith(w.dataDir(), "ScreenShot0").empty());
}

// The empty braces leave the scene at its defaults, so the first case differs only in having no
// screen size.
INSTANTIATE_TEST_SUITE_P(UserIOLink, SavesWithoutPicture,
                         ::testing::Values(NoPictureCase{"NoRenderer", false, {}},
                                           NoPictureCase{"NoScreenShotCtrl", true, {true, false}},
                                           NoPictureCase{"NoMainCamera", true, {false, false}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The lines read reach the database with the next progress record (in its transaction), so
// a kill before it leaves both as they were; the scene's end writes them too.
TEST_F(UserIOLinkTest, LinesReadAreWrittenWithTheProgressAndAtTheScenesEnd) {
  // A second connection to the same file sees only what has been committed, so lines still held in
  // memory do not show up here.
  const auto stored = [&] {
    DataService ds(*w.engine, "userinfo.db");
    return ds.player().LoadReadLines(w.cursor().dataService()->story().Edition()).ranges();
  };
  // Consecutive numbers are stored as one closed range: 3, 4 and 5 become {3, 5}, and 9 stands
  // alone as {9, 9}.
  for (int textNo : {3, 4, 5, 9}) w.link().NoteLineRead(textNo);
  EXPECT_TRUE(w.link().IsLineRead(4));
  EXPECT_FALSE(w.link().IsLineReadBefore(4)) << "read for the first time in this scene";
  EXPECT_FALSE(w.link().IsLineRead(6));
  EXPECT_TRUE(stored().empty()) << "nothing is written between two progress records";
  w.link().UpdateLastAchievedInfo(9);
  const std::vector<ReadLines::Range> written = {{3, 5}, {9, 9}};
  EXPECT_EQ(stored(), written);

  w.link().NoteLineRead(6);
  w.Build();  // the story scene ends and starts again
  EXPECT_EQ(stored(), (std::vector<ReadLines::Range>{{3, 6}, {9, 9}}));
  EXPECT_TRUE(w.link().IsLineRead(6));
  EXPECT_TRUE(w.link().IsLineReadBefore(6));
}

// The text numbers of one edition of the story name other lines in another: a story changed
// starts with nothing read, and the same story rebuilt keeps what was read.
TEST_F(UserIOLinkTest, ANewEditionOfTheStoryStartsWithNothingRead) {
  w.link().NoteLineRead(7);
  w.link().UpdateLastAchievedInfo(7);
  // Writing the same 1000 lines again gives the same edition, so it depends on the content and not
  // on when the file was made.
  w.Story(1000);
  w.Build();
  EXPECT_TRUE(w.link().IsLineRead(7)) << "the same lines rebuilt are the same edition";

  w.Story(1001);
  w.Build();
  EXPECT_FALSE(w.link().IsLineRead(7));
  w.link().NoteLineRead(2);
  w.link().UpdateLastAchievedInfo(2);

  // A line rewritten in place is a new edition too.
  w.cursor().dataService()->connection().Execute("update directorText set dialog_en = 'changed' where id = 5");
  w.Build();
  EXPECT_FALSE(w.link().IsLineRead(2));

  w.Story(1000);
  w.Build();
  EXPECT_TRUE(w.link().IsLineRead(7)) << "each edition keeps its own record";
  EXPECT_FALSE(w.link().IsLineRead(2));
}

TEST_F(UserIOLinkTest, ADamagedRecordOfLinesReadStartsAgainEmpty) {
  w.link().NoteLineRead(7);
  w.link().UpdateLastAchievedInfo(7);
  w.db().connection().Execute("update ReadLineInfo set ranges = x'010203'");
  w.Build();
  EXPECT_FALSE(w.link().IsLineRead(7));
  // The damage is reported once and costs only the record: the scene starts, and the next line
  // read is stored and found again.
  EXPECT_EQ(w.LinesLogged("The record of lines read is damaged; it starts again empty"), 1);
  w.link().NoteLineRead(8);
  w.link().UpdateLastAchievedInfo(8);
  w.Build();
  EXPECT_TRUE(w.link().IsLineRead(8));
}

TEST(UserIOLinkWithoutController, DeletingASlotStillRemovesItsPicture) {
  RecordsWorld w;
  w.Story(10);
  w.Build({true, false});
  w.link().AddSaveInfo();
  fs::create_directories(w.saveDir());
  std::ofstream(w.saveDir() / "ScreenShot0001.jpg") << "left by an earlier scene";
  // The slot's row names no picture, as the save was made without the controller, so the delete
  // has to work out the file name from the id.
  w.link().DelSaveInfo(1);
  EXPECT_FALSE(fs::exists(w.saveDir() / "ScreenShot0001.jpg"));
}

TEST(UserIOLinkWithoutCursor, PositionIsCutZeroOfNoScene) {
  RecordsWorld w(std::nullopt);
  w.Story(10);
  w.Build();
  // With no DataLink left to give a position the save still succeeds, with cut 0, scene 0 and no
  // text.
  w.dataBase->GetComponent<DataLink>()->Destroy();
  w.engine->Frame(1.0 / 60);
  w.link().AddSaveInfo();
  auto slot = w.link().LoadSaveInfo(1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->SaveCutNo, 0);
  EXPECT_EQ(slot->SaveSceneNo, 0);
  EXPECT_EQ(slot->SaveContentsText, "");
}

TEST(UserIOLinkBrokenDatabase, AFileThatCannotBeOpenedEndsTheRunAndTheLinkDoesNothing) {
  RecordsWorld w(std::nullopt);
  w.Story(10);
  w.Build();  // userinfo.db made with the test key
  RecordsWorld other(std::nullopt);
  other.Story(10);
  // The copy is in place before other.Build, which thus finds an existing file keyed with another
  // key instead of making a new one.
  fs::copy_file(w.dataDir() / "userinfo.db", other.dataDir() / "userinfo.db");
  other.Build({}, "another key");
  if (!SqlConnection::KeyedBuild()) GTEST_SKIP() << "plain SQLite opens any key";
  EXPECT_FALSE(other.engine->error().empty());
  // After the failed open the link has no data service. Each call below has to cope with that:
  // writes do nothing, lists come back empty and single records come back as none.
  EXPECT_EQ(other.link().dataService(), nullptr);
  other.link().AddSaveInfo();
  other.link().UpdateCurrAchievedInfo();
  other.link().DelSaveInfo(3);
  EXPECT_TRUE(other.link().GetSaveInfo().empty());
  EXPECT_FALSE(other.link().GetLastAchievedInfo());
  EXPECT_TRUE(other.link().GetCGCollectionInfo(0).empty());
}

}  // namespace
}  // namespace koma::game
