// The link components on a scene: the cut cursor and its hand-over, the backlog buffer and
// page arithmetic, the settings link, the picture link, the hand-over values, and what a
// database that cannot be opened does to the run.
#include <limits>

#include "engine/core/engine.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_setting_link.h"
#include "game/data/story/data_link.h"
#include "game/data/story/db_rs_load_link.h"
#include "tests/game/data/data_test_support.h"

namespace koma::game {
namespace {

using testing::Line;

// A test calls Story before Scene, because the components open the packaged database during the
// frame that Scene runs. The engine outlives a single scene, so preferences set in a test are
// still there when it builds a second one.
class Links : public ::testing::Test {
 protected:
  Links() : engine(nullptr, engine::Paths{f.gameDir(), f.dataDir()}) {
    engine.log.SetStderr(false);
    // Log lines are collected so that a test can compare them exactly; BacklogPageArithmetic
    // depends on this.
    engine.log.AddListener([this](std::string_view line) { log.emplace_back(line); });
  }

  // The packaged story: `rows` dialogue rows and the extra rows `more` writes.
  void Story(int rows, const std::function<void(DataService&)>& more = {}) { testing::WriteStory(f, rows, more); }

  // A scene with the key holder and the shared data object, started by one frame.
  engine::GameObject& Scene(const std::string& name, const std::string& key = testing::kTestKey) {
    // The database key travels as the name of the object tagged "EffTotal". Passing another key
    // therefore gives a scene whose database cannot be opened, which
    // WrongKeyEndsTheRunNamingTheFile uses.
    auto scene = std::make_unique<engine::Scene>(engine, name);
    scene->CreateObject(key)->SetTag("EffTotal");
    auto* data = scene->CreateObject("DataBase");
    data->SetTag("DataBase");
    data->AddComponent<DataTransfer>();
    data->AddComponent<DataLink>();
    data->AddComponent<SysSettingLink>();
    engine.SetScene(std::move(scene));
    // The components do their start-up work in this frame, so a returned object is ready to be
    // queried, or has already reported its error to the engine.
    engine.Frame(1.0 / 60);
    return *data;
  }

  // Members are initialised in the order they are declared, and the engine's constructor takes its
  // paths from f, so f has to stay above engine.
  testing::DataFixture f;
  engine::Engine engine;
  std::vector<std::string> log;
};

// With 500 rows the valid cuts are 0 to 499. SetCutNo and CutNoAdd both clamp to that range and
// return the cut actually reached, not the one asked for.
TEST_F(Links, CursorStaysWithinTheStory) {
  Story(500);
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  EXPECT_EQ(link.GetMaxCutNo(), 499);
  link.SetCutNo(499);
  EXPECT_EQ(link.CutNoAdd(1), 499);
  EXPECT_EQ(link.SetCutNo(700), 499);
  EXPECT_EQ(link.SetCutNo(-3), 0);
  link.SetCutNo(2);
  EXPECT_EQ(link.CutNoAdd(-5), 0);
  // Steps as large as an int can hold saturate rather than wrap.
  link.SetCutNo(499);
  // A plain 499 + INT_MAX would overflow a signed int, which is undefined behaviour in C++, so the
  // limit has to be applied without forming that sum in an int.
  EXPECT_EQ(link.CutNoAdd(std::numeric_limits<int>::max()), 499);
  link.SetCutNo(0);
  EXPECT_EQ(link.CutNoAdd(std::numeric_limits<int>::min()), 0);
  link.SetCutNo(7);
  EXPECT_EQ(link.GetDialText(), "line 7");
  EXPECT_EQ(link.GetCharaName(), "Mori");
  EXPECT_EQ(link.GetSpeakingL2DVoiceFile(), "v7");
  EXPECT_EQ(link.GetTextNo(), 7);
  EXPECT_EQ(link.GetDialTextByInputTextNo(3), "line 3");
  EXPECT_EQ(link.GetSpeakingL2DVoiceFileByInputTextNo(3), "v3");
  EXPECT_TRUE(engine.error().empty()) << engine.error();
}

// A story whose cuts and text numbers part: markers (no text number) at cuts 2 and 5, and
// two rows sharing text number 4 (the first of them answers for it).
void MixedStory(DataService& ds) {
  // The position in the array is the cut. Text number 2 therefore sits at cut 3, number 3 at cut
  // 4, number 4 at cuts 6 and 7, and number 5 at cut 8.
  const int textNos[] = {0, 1, -1, 2, 3, -1, 4, 4, 5};
  for (int cut = 0; cut < 9; ++cut)
    testing::Put(ds, Line(cut, textNos[cut], "name " + std::to_string(cut), "line " + std::to_string(cut),
                          "voice " + std::to_string(cut)));
}

// After each move the test asks about the row under the cursor and also about a text number that
// may belong to another row. An answer kept from the previous position, or a mix-up of cut and
// text number, would show as the wrong digit.
TEST_F(Links, TheCursorAnswersForWhereItIsAfterEveryMove) {
  Story(0, MixedStory);
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  struct Move {
    const char* what;
    std::function<void(DataLink&)> move;
    int cut;     // the cut the cursor's answers are about
    int textNo;  // the text number asked about, and the cut whose row answers for it
    int textCut;
  };
  // The moves run in sequence on one link, and the relative ones start where the previous one
  // ended: 3, 4, 5, back to 4, and so on. Reordering or removing an entry changes the expected
  // cuts after it. At cut 5 the cursor is on a marker, yet text number 4 is answered by cut 6, the
  // first of its two rows.
  const Move moves[] = {
      {"set", [](DataLink& l) { l.SetCutNo(3); }, 3, 2, 3},
      {"advance", [](DataLink& l) { l.CutNoAdd(1); }, 4, 3, 4},
      {"advance onto a marker", [](DataLink& l) { l.CutNoAdd(1); }, 5, 4, 6},
      {"back", [](DataLink& l) { l.CutNoAdd(-1); }, 4, 4, 6},
      {"the same cut again", [](DataLink& l) { l.SetCutNo(4); }, 4, 1, 1},
      {"past the end", [](DataLink& l) { l.SetCutNo(20); }, 8, 5, 8},
      {"to the start", [](DataLink& l) { l.SetCutNo(0); }, 0, 0, 0},
  };
  for (const Move& m : moves) {
    m.move(link);
    // This one is an ASSERT because the checks below and the relative moves that follow mean
    // nothing once the cursor is at the wrong cut.
    ASSERT_EQ(link.GetCutNo(), m.cut) << m.what;
    const std::string cut = std::to_string(m.cut), textCut = std::to_string(m.textCut);
    EXPECT_EQ(link.GetCharaName(), "name " + cut) << m.what;
    EXPECT_EQ(link.GetDialText(), "line " + cut) << m.what;
    EXPECT_EQ(link.GetSpeakingL2DVoiceFile(), "voice " + cut) << m.what;
    EXPECT_EQ(link.GetCharaNameByInputTextNo(m.textNo), "name " + textCut) << m.what;
    EXPECT_EQ(link.GetDialTextByInputTextNo(m.textNo), "line " + textCut) << m.what;
    EXPECT_EQ(link.GetSpeakingL2DVoiceFileByInputTextNo(m.textNo), "voice " + textCut) << m.what;
  }
  EXPECT_EQ(link.GetDialTextByInputTextNo(9), "") << "a text number no row has";
  // The value -1 is looked up like any other number, so it finds the marker row with the lowest
  // cut, which is cut 2.
  EXPECT_EQ(link.GetDialTextByInputTextNo(-1), "line 2") << "the first row without a text number";
}

TEST_F(Links, TheStoryStaysReadableBesideTheCursor) {
  Story(0, MixedStory);
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  link.SetCutNo(6);
  // The link has read through its own connection before the second one opens. Both connections
  // have to give answers, and the link is asked again at the end.
  ASSERT_EQ(link.GetDialText(), "line 6");
  // Nine rows give a last cut of 8, although the highest text number is only 5.
  EXPECT_EQ(link.GetMaxCutNo(), 8) << "every row counts, those without a text number too";
  // Another connection, as the tools or a second look at the player's copy would open.
  DataService other(f.setup(), "gamedata.db");
  EXPECT_EQ(other.story().GetCutText(7)->dialog, "line 7");
  EXPECT_EQ(other.story().GetRowNum(), 9);
  EXPECT_EQ(link.GetDialTextByInputTextNo(2), "line 3");
}

TEST_F(Links, TextNumberLookupsAndTheRowCountUseTheStorysIndex) {
  Story(50);
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  // Runs on the link's own connection, so the plan is the one for the database the link really
  // uses. Column 3 of SQLite's query plan output is the readable step, such as a search or scan
  // and the index it uses.
  auto plan = [&](const std::string& sql) {
    std::string steps;
    auto q = link.dataService()->connection().Query("explain query plan " + sql);
    while (q.Step()) steps += q.Text(3) + "; ";
    return steps;
  };
  // A look-up that read the whole table would take a story's length on every wheel step.
  for (const char* sql : {"select * from directorText where textNo = 7 order by id limit 1",
                          "select * from directorText where textNo >= 3 and textNo <= 9 order by id",
                          "select count(*) from directorText"})
    EXPECT_NE(plan(sql).find("INDEX directorText_textNo"), std::string::npos) << sql << ": " << plan(sql);
  EXPECT_EQ(link.GetDialTextByInputTextNo(7), "line 7");
}

// An empty story reports the same last cut, 0, as a story with one row. The empty dialogue text is
// what shows that there is no row at cut 0.
TEST_F(Links, EmptyStoryHasLastCutZero) {
  Story(0);
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  EXPECT_EQ(link.GetMaxCutNo(), 0);
  EXPECT_EQ(link.CutNoAdd(1), 0);
  EXPECT_EQ(link.GetDialText(), "");
}

// The values wait in the preferences until a scene named "gamestart" starts. The title scene must
// neither use them nor delete them, or the story would begin at cut 0.
TEST_F(Links, HandOverIsTakenOnlyInTheStoryScene) {
  Story(50);
  engine.prefs.SetInt(pref_keys::kCutNo, 120);
  engine.prefs.SetInt(pref_keys::kSceneNo, 3);
  engine.prefs.SetString(pref_keys::kSceneName, "Gate");
  auto& title = *Scene("opentheme").GetComponent<DataLink>();
  EXPECT_EQ(title.GetCutNo(), 0);
  EXPECT_EQ(title.GetSceneNo(), 0);
  EXPECT_TRUE(engine.prefs.HasKey(pref_keys::kCutNo));
  auto& story = *Scene("gamestart").GetComponent<DataLink>();
  EXPECT_EQ(story.GetCutNo(), 120);  // taken unchanged, without the clamp
  EXPECT_EQ(story.GetSceneNo(), 3);
  EXPECT_EQ(story.GetSceneName(), "Gate");
  // The keys are removed once taken, so a later start of the story scene does not jump to the same
  // place again.
  EXPECT_FALSE(engine.prefs.HasKey(pref_keys::kCutNo));
  EXPECT_FALSE(engine.prefs.HasKey(pref_keys::kSceneName));
  // The cursor stood at 120 in a story whose last cut is 49. The first step applies the clamp that
  // the hand-over skipped, so 121 becomes 49.
  EXPECT_EQ(story.CutNoAdd(1), 49);
}

// A model row's id is its cut. GetLastL2DModel looks back from the cursor for one name, so at cut
// 15 "mori" is still found at cut 3 although "ruri" has the later row at cut 9. GetL2DModel wants
// a row at exactly the current cut, hence nothing at 15 and "ruri" at 9.
TEST_F(Links, LastModelRowOfOneCharacter) {
  Story(20, [](DataService& ds) {
    directorL2DModel m;
    m.id = 3;
    m.name = "mori";
    m.pose = "old";
    testing::Put(ds, m);
    m.id = 9;
    m.name = "ruri";
    m.pose = "recent";
    testing::Put(ds, m);
  });
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  link.SetCutNo(15);
  EXPECT_EQ(link.GetLastL2DModel("mori")->pose, "old");
  EXPECT_EQ(link.GetLastL2DModel("ruri")->pose, "recent");
  EXPECT_FALSE(link.GetL2DModel());
  link.SetCutNo(9);
  EXPECT_EQ(link.GetL2DModel()->name, "ruri");
}

TEST_F(Links, ReviewBufferKeepsEntriesPastTheLastRowWritten) {
  Story(10);
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  // This fixes the number of entries that GetReviewText returns, whatever range it is asked for.
  link.InitReviewText(4);
  auto first = link.GetReviewText(0, 3);
  EXPECT_EQ(first[3], "Mori   [color=#374764]line 3[/color]#charvoi@v3");
  auto second = link.GetReviewText(8, 9);
  EXPECT_EQ(second[0], "Mori   [color=#374764]line 8[/color]#charvoi@v8");
  EXPECT_EQ(second[1], "Mori   [color=#374764]line 9[/color]#charvoi@v9");
  EXPECT_EQ(second[2], first[2]);
  EXPECT_EQ(second[3], first[3]);
  // More rows than the buffer holds fill it and stop there.
  EXPECT_EQ(link.GetReviewText(0, 9).size(), 4u);
}

TEST_F(Links, BacklogPageArithmetic) {
  Story(100);
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  struct Case {
    int cut, page, perPage;
    // Holds the first cut, the last cut and a position value, which gains 1 when the range reaches
    // cut 0 and 2 when it ends at the current cut. So 3 is the only page, 2 the newest, 1 the
    // oldest and 0 one in between.
    std::array<int, 3> expected;
  };
  // Page p ends at cut - p * perPage and starts perPage - 1 earlier, both held at 0 or above. For
  // cut 30 and 12 a page, page 1 ends at 18 and starts at 7; page 2 ends at 6, and its start of -5
  // becomes 0. Page -1 with 5 a page would end at 35, which is limited to 30, but its start stays
  // 31.
  const Case cases[] = {
      {5, 0, 12, {0, 5, 3}},
      {30, 0, 12, {19, 30, 2}},
      {30, 1, 12, {7, 18, 0}},
      {30, 2, 12, {0, 6, 1}},
      // A negative page alone is taken as given: the range then starts after the current cut.
      {30, 5, 12, {0, 0, 1}},
      {0, 0, 12, {0, 0, 3}},
      {30, -1, 0, {30, 30, 2}},
      {30, -1, 5, {31, 30, 2}},
  };
  for (const auto& c : cases) {
    link.SetCutNo(c.cut);
    // The log keeps growing over the whole test, so it is emptied to leave only what this call
    // writes.
    log.clear();
    auto r = link.GetReviewTextCutInfo(c.page, c.perPage);
    EXPECT_EQ(r, c.expected) << c.cut << " " << c.page << " " << c.perPage;
    // The message is expected only when the page is negative and the page size is not positive;
    // the result is then that of page 0 with one line, as in {30, 30, 2}.
    bool corrected = c.page < 0 && c.perPage <= 0;
    EXPECT_EQ(log, corrected ? std::vector<std::string>{"Dialog Log Page calc ERROR"} : std::vector<std::string>{});
  }
}

// A cut takes its scene name from the marker before it, so cut 2 answers "Dawn" from cut 1, while
// cut 0 has no marker before it and gives an empty name. The pictures ev_0a and ev_0b share the
// number 0, so they count as two pictures in one group.
TEST_F(Links, SceneNameOfACutAndCatalogue) {
  Story(0, [](DataService& ds) {
    testing::Put(ds, Line(0, 0, "", "prologue"));
    testing::Put(ds, Line(1, -1, "", "SCENEINFO-1-Dawn-bg_dawn"));
    testing::Put(ds, Line(2, 1, "", "x"));
    testing::Put(ds, directorEffCG{2, true, "ev_0a", false});
    testing::Put(ds, directorEffCG{3, true, "ev_0b", false});
  });
  auto& link = *Scene("gamestart").GetComponent<DataLink>();
  EXPECT_EQ(link.GetSceneInfoByCutNo(2), "Dawn");
  EXPECT_EQ(link.GetSceneInfoByCutNo(0), "");
  EXPECT_EQ(link.GetCGTotalNum(), 2);
  EXPECT_EQ(link.GetCGGroupNum(), 1);
  EXPECT_EQ(link.GetCGNumByIdx(0), 2);
}

// The unchanged resolution setting is read as text, and the reset puts the text speed back from 5
// to its default of 60.
TEST_F(Links, SettingsLink) {
  Story(1);
  auto& settings = *Scene("opentheme").GetComponent<SysSettingLink>();
  EXPECT_EQ(settings.GetSysInfoByName(pref_keys::kSliderTextVelo), 60);
  settings.UpdateSysInfoByName(pref_keys::kSliderTextVelo, 5);
  EXPECT_EQ(settings.GetSysInfoByName(pref_keys::kSliderTextVelo), 5);
  EXPECT_EQ(settings.GetSysInfoByNameForResolution(pref_keys::kResolutionIdx), "1920x1080");
  settings.ResetSysDB();
  EXPECT_EQ(settings.GetSysInfoByName(pref_keys::kSliderTextVelo), 60);
}

TEST_F(Links, PictureLinkReadsTheCopiedPackage) {
  Story(1);
  {
    auto setup = f.setup();
    // Pointing the writable path at the game folder makes this service create its file beside the
    // packaged data, where the rename below turns it into the package.
    setup.persistentDataPath = f.gameDir();
    DataService ds(setup, "sysinfo.db");
    testing::Put(ds, RsBGInfo{1, "bg_dawn", 2, 2, {1, 2}});
    // The CG table is created but left empty, so the later look-up of a CG meets a table without a
    // match rather than no table.
    TableQueries(ds.connection()).CreateTable<RsCGInfo>();
    // The connection has to be closed before the rename: SQLite must have finished with the file,
    // and Windows does not normally rename a file that is still open.
    ds.Close();
    std::filesystem::rename(f.gameDir() / "sysinfo.db", f.gameDir() / "rsinfo.db");
  }
  auto& data = Scene("opentheme");
  auto* pictures = data.AddComponent<DBRsLoadLink>();
  // The picture link was added after the frame that Scene ran, so it needs a frame of its own to
  // start before it is asked anything.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(pictures->GetRsBGInfo("bg_dawn"), (RsBGInfo{1, "bg_dawn", 2, 2, {1, 2}}));
  EXPECT_FALSE(pictures->GetRsCGInfo("bg_dawn"));
  EXPECT_TRUE(std::filesystem::exists(f.dataDir() / "rsinfo.db"));
}

TEST_F(Links, WrongKeyEndsTheRunNamingTheFile) {
  // Plain SQLite does no key check, so a wrong key could not fail there and the test would have
  // nothing to observe.
  if (!SqlConnection::KeyedBuild()) GTEST_SKIP() << "plain SQLite build";
  Story(5);
  auto& data = Scene("gamestart", "not the key");
  EXPECT_TRUE(engine.app.quitting());
  EXPECT_EQ(engine.app.exitCode(), 1);
  EXPECT_NE(engine.error().find("gamedata.db"), std::string::npos) << engine.error();
  auto& link = *data.GetComponent<DataLink>();
  // The link stays callable after the failed opening and answers as if the story were empty, so
  // other components that still ask it in the same frame get harmless values.
  EXPECT_EQ(link.GetDialText(), "");
  EXPECT_EQ(link.CutNoAdd(1), 0);
}

TEST_F(Links, MissingKeyHolderEndsTheRun) {
  Story(5);
  // The scene is built by hand because the Scene helper always adds the key holder. The error has
  // to name the tag that was looked for.
  auto scene = std::make_unique<engine::Scene>(engine, "gamestart");
  scene->CreateObject("DataBase")->AddComponent<DataLink>();
  engine.SetScene(std::move(scene));
  engine.Frame(1.0 / 60);
  EXPECT_NE(engine.error().find("EffTotal"), std::string::npos) << engine.error();
}

TEST_F(Links, HandOverValues) {
  Story(1);
  auto& transfer = *Scene("opentheme").GetComponent<DataTransfer>();
  transfer.SetCutInfoForTransfer(120, 3, "Gate");
  EXPECT_EQ(transfer.GetCutNoTransfered(), 120);
  EXPECT_EQ(transfer.GetSceneNoTransfered(), 3);
  EXPECT_EQ(transfer.GetSceneNameTransfered(), "Gate");
  // Reading the cut, scene number, scene name or loading scene also clears it, so the second read
  // gives 0 or an empty string. The caller has to keep the value from the first read.
  EXPECT_EQ(transfer.GetCutNoTransfered(), 0);
  EXPECT_EQ(transfer.GetSceneNoTransfered(), 0);
  EXPECT_EQ(transfer.GetSceneNameTransfered(), "");
  EXPECT_EQ(transfer.GetLoadingSceneTransfered(), "");
  transfer.SetLoadingSceneForTransfer("gamestart");
  EXPECT_EQ(transfer.GetLoadingSceneTransfered(), "gamestart");
  EXPECT_EQ(transfer.GetLoadingSceneTransfered(), "");
  EXPECT_EQ(transfer.GetLangIdxTransfered(), 0);
  transfer.SetLangIdxForTransfer(3);
  EXPECT_EQ(transfer.GetLangIdxTransfered(), 3);
  // The language index differs from the values above: it survives being read and can be asked for
  // repeatedly.
  EXPECT_EQ(transfer.GetLangIdxTransfered(), 3);
  transfer.SetFullScreenResolutionChangedForTransfer(1);
  EXPECT_EQ(transfer.GetFullScreenResolutionChangedTransfered(), 1);
}

}  // namespace
}  // namespace koma::game
