// The story tools end to end on files: the complete test story is built, packed, linted,
// dumped and rebuilt; broken sources and damaged databases fail with messages and write nothing.
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/data/data_service.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/story/story_test_support.h"
#include "tools/story/picture_packer.h"
#include "tools/story/story_db.h"
#include "tools/story/story_tasks.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// A PNG of 3 × 2 pixels: signature, IHDR, one IDAT and IEND.
const std::vector<uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xf1, 0x4d, 0x00, 0x00, 0x00, 0x0f, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x50, 0x00, 0x00, 0x2c, 0x06, 0x02, 0xfe,
    0xa4, 0x5a, 0x0e, 0x1e, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// The start of a baseline JPEG of 640 × 480: SOI, an APP0 segment, then SOF0.
const std::vector<uint8_t> kJpegHead = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0x00, 0x00, 0xff, 0xc0, 0x00,
                                        0x11, 0x08, 0x01, 0xe0, 0x02, 0x80, 0x03, 0x01, 0x22, 0x00};

using TempFolder = koma::testing::TempDir;

const fs::path kComplete = fs::path(KOMA_SOURCE_DIR) / "tests/tools/story/stories/complete";
// The demo as the build lays it out; the case with the overlong line copies its `AVGUI` and
// `Fonts` folders, so the demo has to be built first.
const fs::path kDemo = fs::path(KOMA_BINARY_DIR) / "games/demo";

// The complete test story's game folder: its sources and game.ini, pictures and assets.
void MakeCompleteGame(const TempFolder& game) {
  fs::copy(kComplete, game.path(), fs::copy_options::recursive);
  for (const char* bg : {"bg_dawn", "bg_clouds", "bg_haze", "bg_night"})
    game.Write(std::string("pictures/bg/") + bg + ".png", kPng);
  for (const char* cg : {"ev_0a", "ev_0b", "ev_1a"}) game.Write(std::string("pictures/cg/") + cg + ".png", kPng);
  // Empty files are enough, because the lint finds nothing wrong with these assets: it asks
  // whether an asset is there, not what it holds.
  for (const char* asset :
       {"Sound/Voice/mori_001.ogg", "Sound/Voice/ruri_001.ogg", "Sound/BGM/theme.ogg", "Sound/SE/door.wav",
        "Sound/SE/wind.ogg", "image/FrontShade/vignette.png", "image/FrontShade/flash.png", "image/SDObj/bird.png",
        "image/SDObj/sweat.png", "Video/ending.webm"})
    game.Write(asset, "");
}

struct Run {
  int code;
  std::string out, err;
};

// Runs a task with string streams in place of the console, so tests can check the exit code, the
// output and the messages apart. The streams are copied only after the task returns, when
// everything has been written to them.
template <class F>
Run Capture(F&& task) {
  std::ostringstream out, err;
  int code = task(out, err);
  return {code, out.str(), err.str()};
}

// Has to equal the `db_key` in the complete story's game.ini, which the first test below checks
// before it builds anything.
constexpr const char* kKey = "test-story-key";

// The complete story keeps a row in every table, a frame-animation and an in-stage movie row
// too, which the linter reports as rows the player ignores: they are all a clean lint finds.
void ExpectOnlyIgnoredRows(const Run& linted) {
  std::istringstream lines(linted.err);
  std::vector<std::string> reported;
  for (std::string line; std::getline(lines, line);)
    if (line.find("problems found") == std::string::npos) reported.push_back(line);
  // The two ignored rows are enough to make the lint fail, so the exit code cannot tell a good
  // game from a bad one; the list of messages decides.
  EXPECT_NE(linted.code, 0);
  // Fatal because the next lines index the list. It leaves this helper only, and the calling test
  // goes on.
  ASSERT_EQ(reported.size(), 2u) << linted.err;
  EXPECT_NE(reported[0].find("ch1.story:40: anime row: "), std::string::npos) << linted.err;
  EXPECT_NE(reported[1].find("ch2.story:14: mov row: "), std::string::npos) << linted.err;
}

TEST(StoryTasks, CompleteStoryBuildsPacksLintsAndRoundTrips) {
  TempFolder game;
  MakeCompleteGame(game);
  std::string error;
  ASSERT_EQ(ReadKeyFrom(game.path() / "game.ini", error), kKey) << error;
  // Both databases have to exist before the lint, which looks at the game folder as a whole: the
  // story in gamedata.db and the pictures it names in rsinfo.db.
  auto built = Capture(
      [&](auto& o, auto& e) { return BuildTask({game.path() / "story"}, game.path() / "gamedata.db", kKey, o, e); });
  ASSERT_EQ(built.code, 0) << built.err;
  auto packed = Capture(
      [&](auto& o, auto& e) { return PackTask(game.path() / "pictures", game.path() / "rsinfo.db", kKey, o, e); });
  ASSERT_EQ(packed.code, 0) << packed.err;
  EXPECT_NE(packed.out.find("4 background pictures, 3 CG pictures"), std::string::npos) << packed.out;
  auto linted = Capture([&](auto& o, auto& e) { return LintTask(game.path(), kKey, o, e); });
  ExpectOnlyIgnoredRows(linted);

  // Every element table holds rows, and the player reads the story as written.
  std::vector<Diagnostic> problems;
  Story story = ReadStoryDatabase(game.path() / "gamedata.db", kKey, problems);
  ASSERT_TRUE(problems.empty()) << testing::Errors(problems);
  for (size_t t = 0; t < StoryTables().size(); ++t) {
    if (!StoryTables()[t].keyedByCut) continue;
    EXPECT_FALSE(story.rows[t].empty()) << StoryTables()[t].table.name;
  }
  game::DataServiceSetup setup;
  setup.persistentDataPath = game.path() / "data";
  setup.gameFolder = game.path();
  setup.keyText = kKey;
  // The database lies in the game folder, not in this data folder, which starts empty and is
  // created before the service is given it.
  fs::create_directories(setup.persistentDataPath);
  game::DataService ds(setup, "gamedata.db");
  EXPECT_EQ(ds.story().GetRowNum(), 12);
  EXPECT_EQ(ds.story().GetCutText(1)->dialog_en, "Good morning.\nThe sun is up.");
  EXPECT_EQ(ds.story().GetCutText(7)->dialog_en, "Look at this.");
  // A jump is kept inside the stored text, as the target and `-CutToGo` before the words to show,
  // so the reader gets both back.
  EXPECT_EQ(ds.story().GetCutText(10)->dialog_en, "11-CutToGoOnce more?");
  EXPECT_EQ(ds.story().GetCutText(8)->textNo, -1);
  EXPECT_EQ(ds.story().GetCutTextNo(11), 5);
  EXPECT_EQ(ds.story().GetSceneNoByCutNo(9)->SelSceneNameToString(), "Night");
  EXPECT_EQ(ds.story().GetLastCutL2DModel(10, "ruri")->pose, "uniform");
  // Called before the two counts are read. The expected 2 and 3 match the pictures ev_0a, ev_0b
  // and ev_1a: groups 0 and 1, three pictures.
  ds.story().CreateCGNDB();
  EXPECT_EQ(ds.story().GetCGGroupNum(), 2);
  EXPECT_EQ(ds.story().GetCGTotalNum(), 3);

  // Dump, rebuild, and the rows are the same in every table.
  auto dumped = Capture([&](auto& o, auto& e) { return DumpTask(game.path() / "gamedata.db", kKey, o, e); });
  ASSERT_EQ(dumped.code, 0) << dumped.err;
  // The sources were several files and the dump is one, so this also shows that the rows do not
  // depend on how a story is split.
  game.Write("dump/all.story", dumped.out);
  auto rebuilt = Capture([&](auto& o, auto& e) {
    return BuildTask({game.path() / "dump/all.story"}, game.path() / "again.db", kKey, o, e);
  });
  ASSERT_EQ(rebuilt.code, 0) << rebuilt.err << dumped.out;
  Story again = ReadStoryDatabase(game.path() / "again.db", kKey, problems);
  EXPECT_EQ(testing::RowsText(again), testing::RowsText(story));
}

// The complete game, built and packed.
void MakeBuiltCompleteGame(const TempFolder& game) {
  // The sources and pictures are written first, since the lint reports a database that is older
  // than a file it was built from. A fatal failure in here ends this helper, not the test that
  // calls it.
  MakeCompleteGame(game);
  ASSERT_EQ(Capture([&](auto& o, auto& e) {
              return BuildTask({game.path() / "story"}, game.path() / "gamedata.db", kKey, o, e);
            }).code,
            0);
  ASSERT_EQ(Capture([&](auto& o, auto& e) {
              return PackTask(game.path() / "pictures", game.path() / "rsinfo.db", kKey, o, e);
            }).code,
            0);
}

TEST(StoryTasks, LintReportsAPolicyPageThatThePrivacyNoticeCannotShow) {
  TempFolder game;
  MakeBuiltCompleteGame(game);
  // `policy_page` is the fourth line, hence the `game.ini:4` in the expected messages, and
  // `db_key` stays equal to the key the databases were built with.
  const std::string ini = "[game]\nid = koma-test-story\ndb_key = test-story-key\npolicy_page = ";
  game.Write("privacy/policy.html", "<html></html>");
  const struct {
    const char* page;
    const char* problem;  // nullptr: clean
  } cases[] = {
      {"privacy/policy.html", nullptr},
      {"https://example.org/privacy.html", nullptr},
      {"privacy/absent.html", "game.ini:4: policy_page \"privacy/absent.html\" is missing from the game folder"},
      {"../outside.html", "game.ini:4: policy_page \"../outside.html\" is missing from the game folder"},
      {"privacy/policy.txt",
       "game.ini:4: policy_page \"privacy/policy.txt\" is neither a page ending in .html nor a web address"},
  };
  for (const auto& c : cases) {
    // Each round replaces game.ini alone. It is written after both databases, yet the first two
    // cases pass, so it is not among the files whose time the lint compares.
    game.Write("game.ini", ini + c.page + "\n[characters]\nnames = mori, ruri\n");
    const auto linted = Capture([&](auto& o, auto& e) { return LintTask(game.path(), kKey, o, e); });
    SCOPED_TRACE(c.page);
    if (!c.problem) {
      ExpectOnlyIgnoredRows(linted);
    } else {
      EXPECT_NE(linted.code, 0) << c.page;
      // The ignored rows alone make the exit code nonzero, so this search is what shows that the
      // policy page was reported.
      EXPECT_NE(linted.err.find(c.problem), std::string::npos) << "missing " << c.problem << "\n" << linted.err;
    }
  }
}

TEST(StoryTasks, LintReportsTranslationEntriesOutOfStepWithTheUIPackage) {
  TempFolder game;
  MakeCompleteGame(game);
  auto built = Capture(
      [&](auto& o, auto& e) { return BuildTask({game.path() / "story"}, game.path() / "gamedata.db", kKey, o, e); });
  ASSERT_EQ(built.code, 0) << built.err;
  auto packed = Capture(
      [&](auto& o, auto& e) { return PackTask(game.path() / "pictures", game.path() / "rsinfo.db", kKey, o, e); });
  ASSERT_EQ(packed.code, 0) << packed.err;
  // Two texts can be translated here: `Title`, and `BtnOk` through its title attribute. The
  // translation files below are measured against this pair.
  game.Write("AVGUI/QuitPanel.xml", std::string(R"(<component size="800,400">
  <text name="Title" size="800,60" text="Quit Game"/>
  <button name="BtnOk" src="QuitPanel" title="OK"/>
</component>
)"));
  const std::string complete = R"(<translations>
  <component name="QuitPanel">
    <text element="Title">ゲーム終了</text>
    <text element="BtnOk">はい</text>
  </component>
</translations>
)";
  game.Write("UI/UILangCont_jp.xml", complete);
  auto clean = Capture([&](auto& o, auto& e) { return LintTask(game.path(), kKey, o, e); });
  ExpectOnlyIgnoredRows(clean);

  game.Write("UI/UILangCont_en.xml", std::string(R"(<translations>
  <component name="QuitPanel">
    <text element="Title">Quit Game</text>
    <text element="Message">Close the game now?</text>
  </component>
</translations>
)"));
  auto linted = Capture([&](auto& o, auto& e) { return LintTask(game.path(), kKey, o, e); });
  EXPECT_NE(linted.code, 0);
  for (const char* expected :
       {"UILangCont_en.xml:4: \"Message\" of component \"QuitPanel\" is no element that shows a text of its own",
        "UILangCont_en.xml: no translation of \"BtnOk\" of component \"QuitPanel\""})
    EXPECT_NE(linted.err.find(expected), std::string::npos) << "missing " << expected << "\n" << linted.err;
  // The complete jp file is still in the folder, so this shows that one language's gaps are not
  // charged to another.
  EXPECT_EQ(linted.err.find("UILangCont_jp"), std::string::npos) << linted.err;
}

TEST(StoryTasks, DatabaseRoundTripOfGeneratedRowsThroughFiles) {
  // Values pass through SQLite's column types on the way: the dump of a database and the
  // database built from it hold the same values.
  TempFolder dir;
  // The values are ones that a column type could alter: negative zero, a tiny real, infinity, a
  // flag of 7, a null and `frameInteval=2.5`. In SQLite a column with INTEGER affinity turns a
  // real into an integer only when no fraction is lost, so 2.5 would stay as it is there.
  dir.Write("a.story", std::string("* id=-2 textNo=9\nall: \"  x\\n\"\ncamera posX=-0 posY=1e-300 size=inf\n"
                                   "*\nen: |\nbg isFadeIn=7 image=null\nanime frameInteval=2.5\n"
                                   "CGNumInfo id=4 CGName=ev_0a CGIdx=0 CGSubIdx=a\n"));
  ASSERT_EQ(Capture([&](auto& o, auto& e) {
              return BuildTask({dir.path() / "a.story"}, dir.path() / "a.db", kKey, o, e);
            }).code,
            0);
  auto dumped = Capture([&](auto& o, auto& e) { return DumpTask(dir.path() / "a.db", kKey, o, e); });
  ASSERT_EQ(dumped.code, 0) << dumped.err;
  dir.Write("b.story", dumped.out);
  auto rebuilt =
      Capture([&](auto& o, auto& e) { return BuildTask({dir.path() / "b.story"}, dir.path() / "b.db", kKey, o, e); });
  ASSERT_EQ(rebuilt.code, 0) << rebuilt.err;
  std::vector<Diagnostic> problems;
  // Compares one database with the other, not with the source text: what SQLite does to a value at
  // the first store is accepted, provided the dump and the second store end at the same value.
  EXPECT_EQ(testing::RowsText(ReadStoryDatabase(dir.path() / "b.db", kKey, problems)),
            testing::RowsText(ReadStoryDatabase(dir.path() / "a.db", kKey, problems)));
  EXPECT_TRUE(problems.empty());
}

TEST(StoryTasks, BrokenSourcesReportEveryErrorAndWriteNothing) {
  TempFolder dir;
  // Two mistakes in each file show that compiling goes on after an error. The label `x` is
  // reported in two.story because one.story, read first, already holds it.
  dir.Write("story/one.story", std::string("*\nbg image=a\nbg image=b\n* x\ngoto: y\n"));
  dir.Write("story/two.story", std::string("* x\nfoo bar=1\n"));
  auto run =
      Capture([&](auto& o, auto& e) { return BuildTask({dir.path() / "story"}, dir.path() / "out.db", kKey, o, e); });
  EXPECT_NE(run.code, 0);
  for (const char* expected : {"two.story:1: label \"x\" is already used at", "two.story:2: unknown table \"foo\"",
                               "one.story:5: undefined label \"y\"", "one.story:3: bg already has a row for cut 0"})
    EXPECT_NE(run.err.find(expected), std::string::npos) << "missing " << expected << "\n" << run.err;
  EXPECT_FALSE(fs::exists(dir.path() / "out.db"));
  // Looks for a database under another name too, such as a temporary file left behind by a build
  // that stopped.
  for (const auto& entry : fs::directory_iterator(dir.path())) EXPECT_NE(entry.path().extension(), ".db");
}

TEST(StoryTasks, WrongKeyAndDamagedFilesAreReportedNamingTheFile) {
  TempFolder dir;
  dir.Write("a.story", std::string("*\nall: x\n"));
  ASSERT_EQ(Capture([&](auto& o, auto& e) {
              return BuildTask({dir.path() / "a.story"}, dir.path() / "a.db", kKey, o, e);
            }).code,
            0);
  // Plain SQLite takes no key, so a wrong one can be noticed only in a keyed build.
  if (game::SqlConnection::KeyedBuild()) {
    auto wrongKey = Capture([&](auto& o, auto& e) { return DumpTask(dir.path() / "a.db", "other key", o, e); });
    EXPECT_NE(wrongKey.code, 0);
    EXPECT_NE(wrongKey.err.find("a.db"), std::string::npos) << wrongKey.err;
    EXPECT_TRUE(wrongKey.out.empty());
  }
  dir.Write("damaged.db", std::string(4096, 'x'));
  auto damaged = Capture([&](auto& o, auto& e) { return DumpTask(dir.path() / "damaged.db", kKey, o, e); });
  EXPECT_NE(damaged.code, 0);
  EXPECT_NE(damaged.err.find("damaged.db"), std::string::npos) << damaged.err;
  // SQLite opens a file of no bytes as a database without tables, so this one is not damaged and
  // gets its own message.
  dir.Write("empty.db", std::string());
  auto empty = Capture([&](auto& o, auto& e) { return DumpTask(dir.path() / "empty.db", kKey, o, e); });
  EXPECT_NE(empty.code, 0);
  EXPECT_NE(empty.err.find("empty.db: holds no story"), std::string::npos) << empty.err;
  EXPECT_TRUE(empty.out.empty());
  // SQLite creates a file that is not there when it opens it with the default flags, so the check
  // below makes sure a mistyped path leaves nothing behind.
  auto missing = Capture([&](auto& o, auto& e) { return DumpTask(dir.path() / "none.db", kKey, o, e); });
  EXPECT_NE(missing.code, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "none.db"));
  dir.Write("game.ini", std::string("[game]\nid = x\n"));
  std::string error;
  EXPECT_FALSE(ReadKeyFrom(dir.path() / "game.ini", error));
  EXPECT_NE(error.find("db_key"), std::string::npos);
}

// Sets a file's time a minute after a database's, as an edit after the last build would.
void ChangeAfter(const fs::path& file, const fs::path& database) {
  // Both files must exist. The whole minute keeps the order certain even where file times are
  // coarse and two files written one after the other would get the same time.
  fs::last_write_time(file, fs::last_write_time(database) + std::chrono::minutes(1));
}

// A story source of the complete game with `from` changed to `to`, built again (a story that
// does not build leaves gamedata.db as it was).
void ChangeStory(const TempFolder& game, const std::string& file, const std::string& from, const std::string& to) {
  // Binary mode keeps the bytes as they are, so line ends and the UTF-8 texts searched for are not
  // altered.
  std::ifstream in(game.path() / "story" / file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find(from);
  // Stops a case whose text is no longer in the story, which would otherwise lint an unchanged
  // game. Just the first occurrence is replaced.
  ASSERT_NE(at, std::string::npos) << from;
  game.Write("story/" + file, text.replace(at, from.size(), to));
  // A successful build also makes gamedata.db newer than the changed file, so the lint does not
  // report it as out of date on top of the mistake.
  Capture(
      [&](auto& o, auto& e) { return BuildTask({game.path() / "story"}, game.path() / "gamedata.db", kKey, o, e); });
}

// Each mistake a maker makes, alone in an otherwise clean game, gives one message at its place.
TEST(StoryTasks, LintGivesEachMakersMistakeOneMessageAtItsPlace) {
  struct Case {
    std::string what;
    std::function<void(const TempFolder&)> spoil;
    std::string key;
    std::string expected;  // the one message about the databases, after the game folder's path
  };
  // `GAME` stands for the temporary folder's path, which is known only at run time. The key case
  // spoils no file: it lints with another key, and one message at the `db_key` line covers both
  // databases.
  const std::vector<Case> cases = {
      {"missing gamedata.db", [](const TempFolder& g) { fs::remove(g.path() / "gamedata.db"); }, kKey,
       "/gamedata.db: missing: build it from story/ with `koma build story -o gamedata.db --key-from game.ini`"},
      {"a story file changed after the build",
       [](const TempFolder& g) { ChangeAfter(g.path() / "story" / "ch2.story", g.path() / "gamedata.db"); }, kKey,
       "/gamedata.db: older than GAME/story/ch2.story, changed since it was built: rebuild it with `koma build story "
       "-o gamedata.db --key-from game.ini"},
      {"a picture added after the pack",
       [](const TempFolder& g) {
         g.Write("pictures/cg/ev_1b.png", kPng);
         ChangeAfter(g.path() / "pictures" / "cg" / "ev_1b.png", g.path() / "rsinfo.db");
       },
       kKey,
       "/rsinfo.db: older than GAME/pictures/cg/ev_1b.png, changed since it was built: rebuild it with `koma pack"},
      {"another key in game.ini", [](const TempFolder&) {}, "a key changed after the build",
       "/game.ini:5: gamedata.db and rsinfo.db cannot be opened with this db_key: the databases were built with "
       "another key: rebuild them with `koma build` and `koma pack`"},
      {"a face the character's animator lacks",
       [](const TempFolder& g) { ChangeStory(g, "ch1.story", "face=smile head=nor", "face=grin head=nor"); }, kKey,
       "/story/ch1.story:16: face \"grin\": L2D/mori/mori_anim.json of mori has no state face_grin; its faces are "
       "nor, smile"},
      {"a model row for no character",
       [](const TempFolder& g) { ChangeStory(g, "ch1.story", "model name=ruri", "model name=kuri"); }, kKey,
       "/story/ch1.story:26: model row for \"kuri\", which is no character (mori, ruri): the player ignores it"},
      {"a language left empty", [](const TempFolder& g) { ChangeStory(g, "ch1.story", "jp: おはよう。\n", ""); }, kKey,
       "/story/ch1.story:9: text left empty in jp where zhs, zht, en have one: a player reading in that language "
       "sees none here (write a \"jp:\" line, or the cut in that language's parallel file)"},
      {"a line too long for the text board",
       [](const TempFolder& g) {
         for (const char* folder : {"AVGUI", "Fonts"})
           fs::copy(kDemo / folder, g.path() / folder, fs::copy_options::recursive);
         std::string waves;
         // 200 times 7 characters make 1400; the reported length is 1399 because the space at the
         // end of the line is not kept.
         for (int i = 0; i < 200; ++i) waves += "Waves. ";
         ChangeStory(g, "ch1.story", "en: Hello there.", "en: " + waves);
       },
       kKey, "/story/ch1.story:24: the en line is 1399 characters long (more than 1000): typing it takes minutes"},
      {"end on a cut with a line",
       [](const TempFolder& g) { ChangeStory(g, "ch1.story", "jp: こんにちは。\n", "jp: こんにちは。\nend\n"); }, kKey,
       "/story/ch1.story:26: "},
      {"malformed scene XML",
       [](const TempFolder& g) { g.Write("scenes/loadingscene.xml", "<scene>\n  <object name=\"Card\">\n</scene>\n"); },
       kKey, "/scenes/loadingscene.xml:3: malformed XML: "},
      {"a scene that includes a scene file that is not there",
       [](const TempFolder& g) {
         // The include is looked up under `scenes/`, so `parts/card.xml` is reported as
         // `scenes/parts/card.xml`, at the line of the include.
         g.Write("scenes/loadingscene.xml", "<scene>\n  <include file=\"parts/card.xml\"/>\n</scene>\n");
       },
       kKey, "/scenes/loadingscene.xml:2: included file GAME/scenes/parts/card.xml not found"},
      {"a scene that shows a picture that is not there",
       [](const TempFolder& g) {
         g.Write("scenes/loadingscene.xml", "<scene>\n  <include file=\"parts/card.xml\"/>\n</scene>\n");
         g.Write("scenes/parts/card.xml",
                 "<scene>\n  <object name=\"Card\">\n    <component type=\"PictureLayer\" image=\"image/card\"/>\n"
                 "  </object>\n</scene>\n");
       },
       kKey,
       "/scenes/parts/card.xml:3: PictureLayer image \"image/card\" is missing from the game folder (a path without "
       "its extension, such as image/bg/title)"},
  };
  for (const Case& c : cases) {
    if (c.key != kKey && !game::SqlConnection::KeyedBuild()) continue;  // plain SQLite has no key to get wrong
    // A new game for each case, built from the start, so that no mistake carries over into the
    // next.
    TempFolder game;
    MakeBuiltCompleteGame(game);
    c.spoil(game);
    const auto linted = Capture([&](auto& o, auto& e) { return LintTask(game.path(), c.key, o, e); });
    EXPECT_NE(linted.code, 0) << c.what;
    std::string expected = game.path().string() + c.expected;
    for (size_t at = expected.find("GAME"); at != std::string::npos; at = expected.find("GAME"))
      expected.replace(at, 4, game.path().string());
    EXPECT_NE(linted.err.find(expected), std::string::npos) << c.what << ": missing\n"
                                                            << expected << "\nin\n"
                                                            << linted.err;
    // One cause, one message: the game is clean otherwise (but for the complete story's ignored
    // rows, where the story can still be read), and nothing follows from it.
    std::istringstream lines(linted.err);
    // Counts the messages besides the summary line and the ignored rows. The summary is matched in
    // both forms, since a game whose story cannot be read may have a single problem.
    int others = 0;
    for (std::string line; std::getline(lines, line);)
      others += !line.ends_with(" problems found") && !line.ends_with(" problem found") &&
                line.find(" row: the player shows no ") == std::string::npos;
    EXPECT_EQ(others, 1) << c.what << "\n" << linted.err;
  }
}

TEST(StoryTasks, PackerReadsSizesAndRefusesBadPictures) {
  EXPECT_EQ(ReadPictureSize(kPng)->width, 3);
  EXPECT_EQ(ReadPictureSize(kPng)->height, 2);
  EXPECT_EQ(ReadPictureSize(kJpegHead)->width, 640);
  EXPECT_EQ(ReadPictureSize(kJpegHead)->height, 480);
  EXPECT_FALSE(ReadPictureSize({'G', 'I', 'F', '8'}));

  TempFolder dir;
  dir.Write("pics/bg/room.png", kPng);
  // A picture's name leaves out folder and extension, so this is a second `room` and the pack must
  // refuse it.
  dir.Write("pics/bg/sub/room.jpg", kJpegHead);
  dir.Write("pics/cg/ev_0a.png", std::string("not a picture"));
  auto run =
      Capture([&](auto& o, auto& e) { return PackTask(dir.path() / "pics", dir.path() / "rsinfo.db", kKey, o, e); });
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("is also the name of"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ev_0a.png: not a PNG or JPEG picture"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir.path() / "rsinfo.db"));

  fs::remove(dir.path() / "pics/bg/sub/room.jpg");
  dir.Write("pics/cg/ev_0a.jpg", kJpegHead);
  fs::remove(dir.path() / "pics/cg/ev_0a.png");
  ASSERT_EQ(Capture([&](auto& o, auto& e) {
              return PackTask(dir.path() / "pics", dir.path() / "rsinfo.db", kKey, o, e);
            }).code,
            0);
  game::DataServiceSetup setup;
  // rsinfo.db lies in this folder itself, so `gameFolder` can stay unset, unlike in the complete
  // story's test, where the database and the data folder are apart.
  setup.persistentDataPath = dir.path();
  setup.keyText = kKey;
  game::DataService ds(setup, "rsinfo.db");
  auto cg = ds.resources().GetRsCGInfo("ev_0a");
  ASSERT_TRUE(cg);
  EXPECT_EQ(cg->w, 640);
  // The bytes are stored as they were read. A JPEG cut off after its size is accepted, so the
  // packer reads the size and does not decode the picture.
  EXPECT_EQ(cg->value, kJpegHead);
  // Height 2 belongs to the PNG, so `room` is the picture that was left.
  EXPECT_EQ(ds.resources().GetRsBGInfo("room")->h, 2);
}

}  // namespace
}  // namespace koma::tools
