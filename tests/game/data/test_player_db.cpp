// The player and settings databases: first run, save ids, progress rows, settings and their
// defaults, unlocked CGs, the CG catalogue, and tables that gain columns.
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_language_define.h"
#include "game/data/player/sys_resolution_define.h"
#include "tests/game/data/data_test_support.h"

namespace koma::game {
namespace {

using testing::DataFixture;
using testing::Put;

// The placeholder rows can be loaded directly but are left out of the lists and of the save count,
// so a new player sees no saves and no progress although the tables are not empty.
TEST(PlayerDb, FirstRunWritesThePlaceholderRows) {
  DataFixture f;
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateSaveDB();
  user.player().CreateAchievedDB();
  user.player().CreateCGCDB();
  ASSERT_TRUE(user.player().LoadSaveInfo(0));
  EXPECT_EQ(user.player().LoadSaveInfo(0)->TimeStamp, DateTime::MinValue());
  EXPECT_TRUE(user.player().GetCurrAchievedInfo());
  EXPECT_TRUE(user.player().GetLastAchievedInfo());
  // The placeholder of the CG table is in group -1, the group for names that carry no CG number,
  // and it does count there.
  EXPECT_EQ(user.player().GetCGCNum(-1), 1);
  EXPECT_TRUE(user.player().GetSaveInfo().empty());
  EXPECT_EQ(user.player().GetSaveNum(), 0);
  EXPECT_TRUE(user.player().GetAchievedInfo().empty());
  // The stored text form of the minimum date.
  auto q = user.connection().Query("select TimeStamp from SaveInfo where id = 0");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.Text(0), "0001-01-01 00:00:00");
}

TEST(PlayerDb, DeclaredColumnTypes) {
  DataFixture f;
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateSaveDB();
  auto q = user.connection().Query("select sql from sqlite_master where name = 'SaveInfo'");
  ASSERT_TRUE(q.Step());
  // SQLite keeps the text of the create statement, so this comparison covers column order, quoting
  // and declared types. The autoincrement in it is what SaveIdsAreNeverReused relies on.
  EXPECT_EQ(q.Text(0),
            "CREATE TABLE \"SaveInfo\" (\"id\" integer primary key autoincrement not null, \"SaveCutNo\" integer, "
            "\"SaveSceneNo\" integer, \"SaveSceneName\" varchar(140), \"SaveContentsText\" varchar(140), "
            "\"SaveScreenShot\" varchar(140), \"TimeStamp\" datetime)");
}

// SQLite's autoincrement remembers the highest id ever used. The placeholder has id 0, so the
// first real save still gets 1.
TEST(PlayerDb, SaveIdsAreNeverReused) {
  DataFixture f;
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateSaveDB();
  EXPECT_EQ(user.player().AddSaveInfo(10, 1, "a", "t1"), 1);
  EXPECT_EQ(user.player().AddSaveInfo(20, 1, "a", "t2"), 2);
  EXPECT_EQ(user.player().AddSaveInfo(30, 2, "b", "t3"), 3);
  user.player().DeleteSaveInfo(2);
  EXPECT_EQ(user.player().AddSaveInfo(40, 2, "b", "t4"), 4);
  std::vector<int> ids;
  for (auto& s : user.player().GetSaveInfo()) ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(user.player().GetSaveNum(), 3);
  // A deleted top id is not handed out again either.
  user.player().DeleteSaveInfo(4);
  // Id 4 was the highest and is gone. A plain integer primary key would take the highest remaining
  // id, 3, and hand out 4 again; autoincrement goes on to 5.
  EXPECT_EQ(user.player().AddSaveInfo(50, 2, "b", "t5"), 5);
}

TEST(PlayerDb, RewriteReplacesTheWholeSlot) {
  DataFixture f;
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateSaveDB();
  int id = user.player().AddSaveInfo(10, 1, "a", "t1");
  user.player().UpdateSaveInfoScreenShot(id, "ScreenShot0001.jpg");
  EXPECT_EQ(user.player().LoadSaveInfo(id)->SaveScreenShot, "ScreenShot0001.jpg");
  // A rewrite keeps the id but clears the screenshot name, so a new screenshot has to be set after
  // the rewrite and not before it.
  EXPECT_EQ(user.player().RewriteSaveInfo(id, 99, 3, "c", "t9"), id);
  auto slot = user.player().LoadSaveInfo(id);
  EXPECT_EQ(slot->SaveCutNo, 99);
  EXPECT_EQ(slot->SaveScreenShot, "");
  EXPECT_NE(slot->TimeStamp, DateTime::MinValue());
  // There is no row 3 at this point, so the delete has nothing to remove, and the rewrite then has
  // to create the row under exactly the id it was given.
  user.player().DeleteSaveInfo(3);
  EXPECT_EQ(user.player().RewriteSaveInfo(3, 7, 1, "a", "x"), 3);
  EXPECT_EQ(user.player().LoadSaveInfo(3)->SaveCutNo, 7);
  // A screenshot for a slot that has no row writes nothing.
  user.player().UpdateSaveInfoScreenShot(42, "ScreenShot0042.jpg");
  EXPECT_FALSE(user.player().LoadSaveInfo(42));
}

// The inner block closes the first service, so the second one meets the file as a new start of the
// game would. Both rows are gone by then, and CreateSaveDB has to fill a table that exists but is
// empty.
TEST(PlayerDb, PlaceholderReturnsWhenTheLastSaveIsDeleted) {
  DataFixture f;
  {
    DataService user(f.setup(), "userinfo.db");
    user.player().CreateSaveDB();
    user.player().AddSaveInfo(1, 1, "", "");
    user.player().DeleteSaveInfo(0);
    user.player().DeleteSaveInfo(1);
  }
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateSaveDB();
  EXPECT_TRUE(user.player().LoadSaveInfo(0));
}

TEST(PlayerDb, ProgressRows) {
  DataFixture f;
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateAchievedDB();
  user.player().AddAchievedInfo(10, 2, "Two", "line", "bg_two");
  // This is the second entry for scene 2. It replaces the first one, so the list below has two
  // scenes and not three, with cut 30 and "Two again" for scene 2.
  user.player().AddAchievedInfo(30, 2, "Two again", "later", "bg_two");
  user.player().AddAchievedInfo(5, 1, "One", "first", "bg_one");
  user.player().UpdateCurrAchievedInfo(31, 2, "Two", "now", "ScreenShot0000.jpg");
  // This row is written with scene number 0, yet the look-up for scene 0 below finds nothing: the
  // current and last rows are reached only through their own getters.
  user.player().UpdateLastAchievedInfo(31, 0, "", "", "");
  auto scenes = user.player().GetAchievedInfo();
  ASSERT_EQ(scenes.size(), 2u);
  // Scene 1 was added last but comes first, so the list follows the scene number and not the order
  // of writing.
  EXPECT_EQ(scenes[0].id, 1);
  EXPECT_EQ(scenes[1].AchievedSceneName, "Two again");
  EXPECT_EQ(scenes[1].AchievedCutNo, 30);
  EXPECT_EQ(user.player().GetAchievedInfoByScene(2)->AchievedContentsText, "later");
  EXPECT_FALSE(user.player().GetAchievedInfoByScene(0));
  EXPECT_EQ(user.player().GetCurrAchievedInfo()->AchievedScreenShot, "ScreenShot0000.jpg");
  EXPECT_EQ(user.player().GetLastAchievedInfo()->AchievedCutNo, 31);
  EXPECT_EQ(user.player().LoadAchievedInfo(1)->AchievedScreenShot, "bg_one");
  user.player().ResetAchievedDB();
  EXPECT_TRUE(user.player().GetAchievedInfo().empty());
  // After the reset the current row exists again with cut 0, so it can be read without creating
  // the tables a second time.
  EXPECT_EQ(user.player().GetCurrAchievedInfo()->AchievedCutNo, 0);
}

TEST(PlayerDb, SettingsDefaultsFollowTheSystemLanguage) {
  const std::pair<engine::SystemLanguage, int> cases[] = {
      {engine::SystemLanguage::kJapanese, 3},
      {engine::SystemLanguage::kChineseSimplified, 0},
      {engine::SystemLanguage::kChineseTraditional, 1},
      {engine::SystemLanguage::kEnglish, 2},
      {engine::SystemLanguage::kOther, 2},
      {engine::SystemLanguage::kUnknown, 2},
  };
  for (auto [language, index] : cases) {
    // Each language gets a database of its own, because the defaults have to be written from
    // nothing under that language.
    DataFixture f;
    auto setup = f.setup();
    setup.systemLanguage = language;
    DataService sys(setup, "sysinfo.db");
    sys.settings().CreateSysDB();
    EXPECT_EQ(sys.settings().GetSysInfo("langIdx"), index);
    // These eight names and langIdx make up the nine rows that SettingsUpdateResetAndTexts counts.
    const std::pair<const char*, int> defaults[] = {
        {"SliderBtnVol", 50},       {"SliderBGMVol", 50}, {"SliderSEVol", 50}, {"SliderTextVelo", 60},
        {"SliderAutoTextVelo", 60}, {"resolutionIdx", 1}, {"fullScreenEn", 0}, {"SliderVoiceVol", 50}};
    for (auto [name, value] : defaults) EXPECT_EQ(sys.settings().GetSysInfo(name), value) << name;
  }
}

TEST(PlayerDb, SettingsUpdateResetAndTexts) {
  DataFixture f;
  auto setup = f.setup();
  setup.systemLanguage = engine::SystemLanguage::kJapanese;
  DataService sys(setup, "sysinfo.db");
  sys.settings().CreateSysDB();
  sys.settings().UpdateSysInfo(pref_keys::kSliderTextVelo, 10);
  sys.settings().UpdateSysInfo(pref_keys::kLangIdx, 2);
  // An update never adds a setting. The unknown name reads as 0 afterwards, which looks the same
  // as a stored 0, so the row count of 9 below is the real proof.
  sys.settings().UpdateSysInfo("nonexistent", 5);
  // Names are compared by case, so this must leave SliderTextVelo at 10.
  sys.settings().UpdateSysInfo("slidertextvelo", 77);
  EXPECT_EQ(sys.settings().GetSysInfo(pref_keys::kSliderTextVelo), 10);
  EXPECT_EQ(sys.settings().GetSysInfo("nonexistent"), 0);
  EXPECT_EQ(sys.settings().GetSysInfoForLang(pref_keys::kLangIdx), "English");
  // Indexes 0 and 4 are in the table; 7 and -1 are not, and they fall back to the text of the
  // default index 1.
  const std::pair<int, std::string> resolutions[] = {
      {0, "2560x1440"}, {4, "1024x576"}, {7, "1920x1080"}, {-1, "1920x1080"}};
  for (const auto& [value, text] : resolutions) {
    sys.settings().UpdateSysInfo(pref_keys::kResolutionIdx, value);
    EXPECT_EQ(sys.settings().GetSysInfoForResolution(pref_keys::kResolutionIdx), text);
  }
  // Index 4 is no listed language, so the text comes from the system language, set to Japanese
  // above. For the resolution an unknown index gives a fixed text instead.
  sys.settings().UpdateSysInfo(pref_keys::kLangIdx, 4);
  EXPECT_EQ(sys.settings().GetSysInfoForLang(pref_keys::kLangIdx), "Japanese");
  {
    // The query lives in its own block so that it is finished before the reset below changes the
    // table it reads.
    auto q = sys.connection().Query("select count(*), min(id), max(id) from SysInfo");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 9);
    EXPECT_EQ(q.Int(1), 0);
    EXPECT_EQ(q.Int(2), 8);
  }
  sys.settings().ResetSysDB();
  EXPECT_EQ(sys.settings().GetSysInfo(pref_keys::kSliderTextVelo), 60);
  // The reset works the language out again from the system language: the stored 4 becomes 3 for
  // Japanese.
  EXPECT_EQ(sys.settings().GetSysInfo(pref_keys::kLangIdx), 3);
}

TEST(PlayerDb, LanguageAndResolutionTables) {
  EXPECT_EQ(SysLanguageDefine::IdxLangToString(4, engine::SystemLanguage::kJapanese), "Japanese");
  EXPECT_EQ(SysLanguageDefine::IdxLangToString(4, engine::SystemLanguage::kOther), "English");
  EXPECT_EQ(SysLanguageDefine::IdxLangToString(1, engine::SystemLanguage::kOther), "繁體中文");
  EXPECT_EQ(SysLanguageDefine::GetDefaultLangIdx(engine::SystemLanguage::kChineseTraditional), 1);
  EXPECT_EQ(SysResolutionDefine::IdxResolutionToString(5), "1920x1080");
  EXPECT_EQ(SysResolutionDefine::IdxResolutionToString(0), "2560x1440");
}

TEST(PlayerDb, UnlockedCGsAreStoredOnce) {
  DataFixture f;
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateCGCDB();
  user.player().UpdateCGCInfo("ev_1b");
  user.player().UpdateCGCInfo("ev_1a");
  user.player().UpdateCGCInfo("ev_1b");
  user.player().UpdateCGCInfo("ev_12c");
  // Storing "ev_1b" a second time adds no row, and the list keeps the order of unlocking, not of
  // the letters. The number is read in full, so "ev_12c" belongs to group 12 and does not show up
  // here.
  EXPECT_EQ(user.player().GetCGCInfo(1), (std::vector<CGCollectionInfo>{{1, "ev_1b", 1, "b"}, {2, "ev_1a", 1, "a"}}));
  EXPECT_EQ(user.player().GetCGCNum(12), 1);
  // Names not of the CG form stay outside every group; the empty name is the placeholder's.
  user.player().UpdateCGCInfo("broken");
  user.player().UpdateCGCInfo("");
  // The two rows are the placeholder and "broken". The empty name matches the placeholder's row,
  // so it counts as already stored.
  EXPECT_EQ(user.player().GetCGCNum(-1), 2);
  EXPECT_EQ(user.player().GetCGCInfo(-1)[1].CGName, "broken");
}

// The row at cut 8 repeats ev_0a with its flag off and adds nothing, which leaves four pictures:
// ev_0a, ev_0b, ev_1A and ev_1b. Groups are counted by their "a" picture, here one for number 0
// and one for number 1.
TEST(PlayerDb, CatalogueIsBuiltOnceFromTheStory) {
  DataFixture f;
  DataService story(f.setup(), "userinfo.db");
  Put(story, directorEffCG{3, true, "ev_0a", false});
  Put(story, directorEffCG{5, true, "ev_0b", false});
  Put(story, directorEffCG{8, false, "ev_0a", false});
  Put(story, directorEffCG{9, true, "ev_1A", false});
  Put(story, directorEffCG{11, true, "ev_1b", false});
  story.story().CreateCGNDB();
  EXPECT_EQ(story.story().GetCGTotalNum(), 4);
  EXPECT_EQ(story.story().GetCGGroupNum(), 2);  // "a" and "A" both count
  EXPECT_EQ(story.story().GetCGNumPerIdx(0), 2);
  EXPECT_EQ(story.story().GetCGNumPerIdx(1), 2);
  // Already filled: a second creation adds nothing even when the story changed.
  Put(story, directorEffCG{12, true, "ev_2a", false});
  story.story().CreateCGNDB();
  EXPECT_EQ(story.story().GetCGTotalNum(), 4);
  story.story().ResetCGNDB();
  // Unlike a second creation, the reset reads the story again and so picks up ev_2a as the fifth
  // picture.
  EXPECT_EQ(story.story().GetCGTotalNum(), 5);
}

TEST(PlayerDb, ExistingTableKeepsRowsAndGainsMissingColumns) {
  DataFixture f;
  {
    SqlOpenOptions options;
    options.keyText = testing::kTestKey;
    // The older table is written over a raw connection with the same key the service will use. The
    // block closes that connection before the service opens the file.
    SqlConnection old(f.dataDir() / "userinfo.db", options);
    old.Execute("create table SaveInfo (id integer primary key autoincrement not null, SaveCutNo integer)");
    old.Execute("insert into SaveInfo (id, SaveCutNo) values (4, 77)");
  }
  DataService user(f.setup(), "userinfo.db");
  user.player().CreateSaveDB();
  auto slot = user.player().LoadSaveInfo(4);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->SaveCutNo, 77);
  // The added columns have no value in the old row, and they read as an empty string and the
  // minimum date, so an old save loads like any other.
  EXPECT_EQ(slot->SaveSceneName, "");
  EXPECT_EQ(slot->TimeStamp, DateTime::MinValue());
  EXPECT_EQ(user.connection().TableColumns("SaveInfo").size(), 7u);
  // The row with id 4 was inserted with an explicit id, and autoincrement counts that too, so the
  // next save gets 5.
  EXPECT_EQ(user.player().AddSaveInfo(1, 2, "three", "four"), 5);
  EXPECT_EQ(user.player().LoadSaveInfo(5)->SaveSceneName, "three");
}

TEST(DateTimeText, FormatAndParse) {
  DateTime t{2024, 3, 9, 7, 5, 1};
  EXPECT_EQ(t.ToString(), "2024-03-09 07:05:01");
  EXPECT_EQ(DateTime::Parse("2024-03-09 07:05:01"), t);
  // Parsing accepts only the full form that ToString writes. The texts here fail for being empty,
  // lacking the time, having month 13, using T as the separator and having a letter in the year.
  for (const char* bad : {"", "2024-03-09", "2024-13-09 07:05:01", "2024-03-09T07:05:01", "20x4-03-09 07:05:01"})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

// Midnight and noon are where twelve-hour clocks go wrong.
TEST(DateTimeText, ShortFormOfEachUiLanguage) {
  const DateTime morning{2024, 3, 9, 0, 5, 1}, afternoon{2026, 12, 26, 12, 30, 0};
  // Hour 0 has to become 12 AM and hour 12 stay 12 PM; the 24-hour forms write 0:05 without
  // padding the hour. Of these forms only language 3 pads month and day, as in 2024/03/09. Index 9
  // is no known language and gets the same form as 2.
  const struct {
    int lang;
    const char *morning, *afternoon;
  } cases[] = {
      {0, "2024/3/9 0:05", "2026/12/26 12:30"},        {1, "2024/3/9 上午 12:05", "2026/12/26 下午 12:30"},
      {2, "3/9/2024 12:05 AM", "12/26/2026 12:30 PM"}, {3, "2024/03/09 0:05", "2026/12/26 12:30"},
      {9, "3/9/2024 12:05 AM", "12/26/2026 12:30 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(morning.ToShortText(c.lang), c.morning) << c.lang;
    EXPECT_EQ(afternoon.ToShortText(c.lang), c.afternoon) << c.lang;
  }
}

}  // namespace
}  // namespace koma::game
