// End-to-end runs of the demo's start-up: the loading scene puts rsinfo.db in the data directory
// (written when missing or broken, left alone when sound) and opens the title a second after it
// starts, in the frame that wait ends in, or the scene handed over when it is the story, else the
// title; two runs of one script through it repeat exactly; a new edition of the packaged story
// replaces the player's copy at the next start.
#include <fstream>
#include <string>

#include "tests/e2e/demo_story.h"
#include "tests/support/file_inode.h"

namespace koma::e2e {
namespace {

using koma::testing::InodeOf;

namespace fs = std::filesystem;

// From the start to the title, with a report in each.
PlaythroughResult RunToTheTitle(DemoFixture& fx) {
  return fx.Run(Playthrough().Frames(1).Report("loading").UntilScene("opentheme", 5).Report("title"),
                {"--fixed-dt", "0.125"});
}

// The title opens one second after the loading scene starts, the copy made meanwhile. A headless
// run takes the copy within its first frames, and with a frame of an eighth of a second the
// switch falls at 1.125 s, the report up to two frames after it.
void ExpectTheTitleAfterASecond(const PlaythroughResult& r) {
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.reports.at("loading")["scene"], "loadingscene");
  EXPECT_EQ(r.reports.at("title")["scene"], "opentheme");
  EXPECT_GE(r.reports.at("title")["time"].get<double>(), 1.0);
  EXPECT_LE(r.reports.at("title")["time"].get<double>(), 1.5);
}

TEST(SceneFlow, FirstLaunchWritesTheCopyThenOpensTheTitle) {
  DemoFixture fx;
  ASSERT_FALSE(fs::exists(fx.data() / "rsinfo.db"));
  const PlaythroughResult r = RunToTheTitle(fx);
  ExpectTheTitleAfterASecond(r);
  EXPECT_EQ(ReadText(fx.data() / "rsinfo.db"), ReadText(fx.game() / "rsinfo.db"));
}

TEST(SceneFlow, TheTitleComesInTheFrameAfterTheLoadingWaitEnds) {
  // Frames of 0.25 s. The loading scene starts in frame 1 (t = 0.25); its designed wait of one
  // second ends in frame 5 (t = 1.25), whose end loads the title: frame 6 is the title's first.
  struct Case {
    std::string frames;
    std::string scene;
  };
  const Case cases[] = {{"1", "loadingscene"}, {"5", "loadingscene"}, {"6", "opentheme"}};
  for (const auto& c : cases) {
    DemoFixture fx;
    ProcessResult r = RunKoma(fx.Play(
        {"--headless", "--fixed-dt", "0.25", "--frames", c.frames, "--report", (fx.out() / "last.json").string()}));
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const nlohmann::json doc = ReadJson(fx.out() / "last.json");
    EXPECT_EQ(doc["scene"], c.scene) << "after frame " << c.frames;
    EXPECT_EQ(doc["frame"], std::stol(c.frames));
  }
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough().UntilScene("opentheme", 5).Report("title"), {"--fixed-dt", "0.25"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.Report("title")["frame"], 6);
}

TEST(SceneFlow, TwoRunsOfOneScriptThroughTheLoadingSceneGiveIdenticalReports) {
  const Playthrough script = Playthrough()
                                 .Frames(10)
                                 .Key("Return")
                                 .ClickAt(100, 200)
                                 .Wheel(1)
                                 .Report("mid")
                                 .UntilScene("opentheme", 5)
                                 .Wait(0.5);
  std::vector<std::string> reports;
  for (int run = 0; run < 2; ++run) {
    DemoFixture fx;
    const PlaythroughResult r = fx.Run(script, {"--report", (fx.out() / "last.json").string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    reports.push_back(ReadText(fx.out() / "mid.json") + ReadText(fx.out() / "last.json"));
    EXPECT_EQ(ReadJson(fx.out() / "last.json")["scene"], "opentheme");
  }
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]);
}

TEST(SceneFlow, AFiveByteCopyIsReplacedBeforeTheTitle) {
  DemoFixture fx;
  fx.Write("data/rsinfo.db", "12345");
  ExpectTheTitleAfterASecond(RunToTheTitle(fx));
  EXPECT_EQ(ReadText(fx.data() / "rsinfo.db"), ReadText(fx.game() / "rsinfo.db"));
}

TEST(SceneFlow, ASoundCopyIsNotTouched) {
  DemoFixture fx;
  ExpectTheTitleAfterASecond(RunToTheTitle(fx));
  const ino_t inode = InodeOf(fx.data() / "rsinfo.db");
  const auto written = fs::last_write_time(fx.data() / "rsinfo.db");
  ExpectTheTitleAfterASecond(RunToTheTitle(fx));
  EXPECT_EQ(InodeOf(fx.data() / "rsinfo.db"), inode);
  EXPECT_EQ(fs::last_write_time(fx.data() / "rsinfo.db"), written);
}

TEST(SceneFlow, ATargetOtherThanTheTitleOrTheStoryOpensTheTitle) {
  for (const char* target : {"loadingscene", "nowhere"}) {
    SCOPED_TRACE(target);
    DemoFixture fx;
    fx.Write("data/prefs.json", std::string("{\"LoadingScene\": \"") + target + "\"}");
    ExpectTheTitleAfterASecond(RunToTheTitle(fx));
  }
}

TEST(SceneFlow, AStoryTargetOpensTheStoryAtTheCutHandedOver) {
  const int cut = ReadStoryOutline().MiddleLine();
  ASSERT_GT(cut, 0);
  DemoFixture fx;
  fx.Write("data/prefs.json", "{\"LoadingScene\": \"gamestart\", \"CutNo\": " + std::to_string(cut) +
                                  ", \"SceneNo\": 0, \"SceneName\": \"\"}");
  const PlaythroughResult r =
      fx.Run(Playthrough().UntilScene("gamestart", 5).Frames(2).Report("story"), {"--fixed-dt", "0.125"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Field(r.reports.at("story"), "DataBase", "DataLink", "CutNo"), cut);
}

TEST(SceneFlow, ANewEditionOfTheStoryShowsAtTheNextStart) {
  DemoFixture fx;
  const Playthrough storyStart = Playthrough().Frames(2).Report("story");
  const PlaythroughResult first = fx.Run(storyStart, {"--scene", "gamestart"});
  ASSERT_EQ(first.exitCode, 0) << Describe(first);
  EXPECT_EQ(Field(first.reports.at("story"), "DataBase", "DataLink", "maxCutNo"), ReadStoryOutline().count() - 1);
  const fs::path source = fx.Write("short.story",
                                   "*\nscene 1 Start bg_dusk\n*\ntext: The first line.\n"
                                   "*\ntext: The last line.\n");
  const ProcessResult built = fx.BuildStory(source);
  ASSERT_EQ(built.exitCode, 0) << Describe(built);
  const PlaythroughResult r = fx.Run(storyStart, {"--scene", "gamestart"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Field(r.reports.at("story"), "DataBase", "DataLink", "maxCutNo"), 2);
}

}  // namespace
}  // namespace koma::e2e
