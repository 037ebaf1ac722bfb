// End-to-end runs of the built demo game's story: autoplay plays it from its first cut to its
// end marker and quits by itself; `--cut N` starts the story scene at cut N. And the pictures
// its scene markers name: each scene's title board shows a picture of its own.
#include <set>
#include <string>

#include "game/data/data_service.h"
#include "tests/e2e/demo_story.h"
#include "tools/play/play_config.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;

TEST(DemoStory, TheBuiltGameHasNoAdvertisingService) {
  // The runs below count on no advertisement standing between the scenes.
  EXPECT_NE(ReadText(DemoGame() / "game.ini").find("\nads = none"), std::string::npos);
  EXPECT_TRUE(fs::exists(DemoGame() / "gamedata.db"));
}

TEST(DemoStory, AutoplayPlaysTheStoryFromTheFirstCutToTheEndAndQuits) {
  const StoryOutline story = ReadStoryOutline();
  ASSERT_GE(story.count(), 80);
  const StoryCut& lastScene = story.at(story.SceneCutOf(story.count() - 1));
  DemoFixture fx;
  const fs::path report = fx.out() / "last.json";
  // The limit counts game time without a line read, so the story, much longer than that,
  // still plays to its end.
  const double limit = 30;
  const ProcessResult r = RunKoma(fx.Play({"--autoplay", "--scene", "gamestart", "--report", report.string(),
                                           "--autoplay-limit", std::to_string(limit)}),
                                  240);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_NE(r.out.find("scene gamestart at 0.0 s\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("without progress"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(fx.out() / "gamestart.png"));

  const nlohmann::json last = ReadJson(report);
  ASSERT_TRUE(last.is_object()) << report;
  EXPECT_EQ(last["scene"], "gamestart");
  EXPECT_GT(last["time"].get<double>(), 3 * limit);
  EXPECT_EQ(Field(last, "DirectorSystem", "DirectorCtrl", "cutNoNow"), story.count() - 1);
  EXPECT_EQ(Field(last, "DataBase", "DataLink", "sceneNo"), lastScene.sceneNo);
  EXPECT_EQ(Field(last, "DataBase", "DataLink", "sceneName"), lastScene.sceneName);
}

// Autoplay of `source` built into the copy as its whole story, with a limit of 20 s: checks
// that the run stopped for want of progress within bounds, and gives its last report.
nlohmann::json AutoplayStoppedByItsLimit(DemoFixture& fx, const std::string& source) {
  const ProcessResult built = fx.BuildStory(fx.Write("limit.story", source));
  EXPECT_EQ(built.exitCode, 0) << Describe(built);
  const fs::path report = fx.out() / "last.json";
  const ProcessResult r = RunKoma(
      fx.Play({"--autoplay", "--scene", "gamestart", "--autoplay-limit", "20", "--report", report.string()}), 120);
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_NE(r.out.find("autoplay: stopped after 20 s of game time without progress\n"), std::string::npos) << r.out;
  const nlohmann::json last = ReadJson(report);
  EXPECT_TRUE(last.is_object()) << report;
  if (!last.is_object()) return last;
  EXPECT_GT(last["time"].get<double>(), 20);
  EXPECT_LT(last["time"].get<double>(), 60);
  return last;
}

// A story without an end marker stays at its last line; autoplay stops the run once it has gone
// its limit without a line read.
TEST(DemoStory, AutoplayStopsAStoryStuckAtItsLastCutAfterItsLimit) {
  DemoFixture fx;
  const nlohmann::json last = AutoplayStoppedByItsLimit(
      fx, "*\nscene 1 Start bg_dusk\n*\ntext: The first line.\n*\ntext: The last line, with no end marker after it.\n");
  EXPECT_EQ(Field(last, "DirectorSystem", "DirectorCtrl", "cutNoNow"), 2);
}

// A story whose jump leads back round the same lines never ends; reading them again is no
// progress, so autoplay stops it after its limit as it stops a stuck one.
TEST(DemoStory, AutoplayStopsAStoryThatLoopsAfterItsLimit) {
  DemoFixture fx;
  AutoplayStoppedByItsLimit(fx,
                            "*\nscene 1 Start bg_dusk\n* again\ntext: Round we go.\n"
                            "*\ntext: Past the gate.\n*\ntext: And back again.\ngoto: again\n");
}

TEST(DemoStory, TheCutHandOverStartsTheStorySceneAtThatCut) {
  const StoryOutline story = ReadStoryOutline();
  ASSERT_GT(story.MiddleLine(), 0);
  for (const int cut : {0, story.MiddleLine(), story.count() - 1}) {
    SCOPED_TRACE("cut " + std::to_string(cut));
    DemoFixture fx;
    // Half a second covers the stage rebuild 0.1 s after the start; nothing advances the
    // story in a scripted run.
    const PlaythroughResult r =
        fx.Run(Playthrough().Wait(0.5).Report("restored"), {"--scene", "gamestart", "--cut", std::to_string(cut)});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const nlohmann::json& restored = r.Report("restored");
    ASSERT_TRUE(restored.is_object());
    EXPECT_EQ(Field(restored, "DirectorSystem", "DirectorCtrl", "cutNoNow"), cut);
    EXPECT_EQ(Field(restored, "DataBase", "DataLink", "CutNo"), cut);
  }
}

TEST(DemoStory, AdvancingOntoTheJumpLineMovesTheCursorToItsTarget) {
  const StoryOutline story = ReadStoryOutline();
  ASSERT_GT(story.jumpCut, 0);
  // The jump leaves out at least the cut after its line, so its target cannot be reached by
  // a plain advance.
  ASSERT_GT(story.jumpTarget, story.jumpCut + 1);
  DemoFixture fx;
  // Started on the line before the jump: once it is typed out, Return advances onto the jump
  // line, which shows its text and sets the cursor to the target at once.
  const PlaythroughResult r = fx.Run(Playthrough().Wait(5).Key("Return").Wait(0.5).Report("jumped"),
                                     {"--scene", "gamestart", "--cut", std::to_string(story.jumpCut - 1)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const nlohmann::json& jumped = r.Report("jumped");
  ASSERT_TRUE(jumped.is_object());
  EXPECT_EQ(Field(jumped, "DirectorSystem", "DirectorCtrl", "cutNoNow"), story.jumpTarget);
}

TEST(DemoStory, ACutBelowZeroOrNotANumberIsRefusedBeforeTheStart) {
  DemoFixture fx;
  for (const char* bad : {"-1", "forty"}) {
    const ProcessResult r = RunKoma(fx.Play({"--headless", "--scene", "gamestart", "--cut", bad, "--frames", "1"}));
    EXPECT_NE(r.exitCode, 0) << bad;
    EXPECT_NE(r.err.find("--cut"), std::string::npos) << Describe(r);
    EXPECT_FALSE(fs::exists(fx.data() / "gamedata.db")) << bad;
  }
}

// The scene boards show the title picture of their marker full screen: one picture per scene,
// of the design frame's size, none of them a background of the story.
TEST(DemoStory, EachSceneMarkerNamesATitlePictureOfItsOwn) {
  const StoryOutline story = ReadStoryOutline();
  ASSERT_GT(story.SceneCount(), 0);
  DemoFixture fx;
  game::DataService pictures = fx.OpenDatabase("rsinfo.db");
  std::set<std::string> backgrounds;  // their bytes
  for (const StoryCut& cut : story.cuts) {
    if (cut.background.empty()) continue;
    if (auto found = pictures.resources().GetRsBGInfo(cut.background))
      backgrounds.emplace(found->value.begin(), found->value.end());
  }
  ASSERT_FALSE(backgrounds.empty());
  std::set<std::string> titles;
  for (const StoryCut& cut : story.cuts) {
    if (cut.sceneNo == 0) continue;
    SCOPED_TRACE("scene " + std::to_string(cut.sceneNo) + ": " + cut.scenePicture);
    EXPECT_TRUE(titles.insert(cut.scenePicture).second) << "named by another scene too";
    const auto title = pictures.resources().GetRsBGInfo(cut.scenePicture);
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->w, 1920);
    EXPECT_EQ(title->h, 1080);
    EXPECT_FALSE(backgrounds.contains(std::string(title->value.begin(), title->value.end())))
        << "the title picture is a background of the story";
  }
}

}  // namespace
}  // namespace koma::e2e
