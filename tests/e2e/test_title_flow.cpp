// The demo's title played by `koma play --headless` with input scripts, judged by its state
// reports and the player database: a new game from the title's menu starts at the first cut;
// continue after a return to the title resumes at that cut, and after the story's end two cuts
// before it; the scenes reached are listed in order; a quit request on the title asks first and
// only OK ends the run; autoplay starts its game through the menu; the first title after
// launch is in the language given. Screenshots of the title,
// the load menu's tabs and the quit question, in two window sizes and two languages, are kept
// in test-output/title/.
#include <string>
#include <vector>

#include "game/data/data_service.h"
#include "tests/e2e/demo_story.h"
#include "tools/play/play_config.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> StartAt(int cut) { return {"--scene", "gamestart", "--cut", std::to_string(cut)}; }

int CutOf(const json& report) { return Field(report, "DataBase", "DataLink", "CutNo").get<int>(); }

// An entry of the title UI's tree ("@mainCtrl", "/LoadMainPanel/Con/ContinueDate.text", ...).
const json& TitleEntry(const json& report, const std::string& entry) {
  return Field(report, "UIRoot", "UIRoot", "MainThemeMain" + entry);
}

// From the story at `cut`, back to the title through the bar's home button and its OK, then
// the load menu open on its continue tab.
Playthrough ReturnToTitleAndOpenContinue() {
  Playthrough p;
  ReturnToTitle(p.Wait(3)).Wait(0.5).Click("Menu/BtnStart").Wait(0.5);
  return p;
}

TEST(TitleFlow, ANewGameFromTheTitleStartsAtTheFirstCut) {
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(
      NewGameFromTitle().UntilScene("loadingscene", 5).Report("loading").UntilScene("gamestart", 5).Report("story"),
      {});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(CutOf(r.Report("story")), 0);
}

TEST(TitleFlow, ContinueAfterAReturnToTheTitleResumesAtThatCut) {
  const StoryOutline story = ReadStoryOutline();
  const int sceneCut = story.NextSceneCut(story.NextSceneCut(-1));
  const int cut = story.Find(sceneCut, [](const StoryCut& c) { return !c.text().empty() && !c.pass; });
  ASSERT_GT(cut, 0);
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(ReturnToTitleAndOpenContinue()
                                         .Report("continue")
                                         .Click("LoadMainPanel/Con/BtnLoadIn")
                                         .UntilScene("gamestart", 5)
                                         .Wait(0.1)
                                         .Report("resumed"),
                                     StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& shown = r.Report("continue");
  EXPECT_EQ(TitleEntry(shown, "/LoadMainPanel/Con/ContinueTitleText.text"), story.at(sceneCut).sceneName);
  EXPECT_EQ(TitleEntry(shown, "/LoadMainPanel/Con/ContinueContentsText.text"), story.at(cut).text());
  EXPECT_NE(TitleEntry(shown, "/LoadMainPanel/Con/ContinueDate.text"), "");
  EXPECT_EQ(CutOf(r.Report("resumed")), cut);
  EXPECT_TRUE(fs::is_regular_file(fx.data() / "ScreenShot0000.jpg"));
}

TEST(TitleFlow, ContinueAfterTheEndResumesTwoCutsBeforeIt) {
  const StoryOutline story = ReadStoryOutline();
  const int end = story.Find(0, [](const StoryCut& c) { return c.end; });
  ASSERT_GT(end, 2);
  ASSERT_TRUE(story.at(end - 1).pass) << "the run starts on a pass that leads onto the end by itself";
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilScene("opentheme", 30)
                                         .Wait(0.5)
                                         .Click("Menu/BtnStart")
                                         .Wait(0.5)
                                         .Click("LoadMainPanel/Con/BtnLoadIn")
                                         .UntilScene("gamestart", 5)
                                         .Wait(0.1)
                                         .Report("resumed"),
                                     StartAt(end - 1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(CutOf(r.Report("resumed")), end - 2);
}

TEST(TitleFlow, TheScenesReachedAreListedInOrderOfTheirNumbers) {
  DemoFixture fx;
  {
    ASSERT_EQ(fx.Run(Playthrough().UntilScene("opentheme", 5), {}).exitCode, 0);  // the database exists
    game::DataService records = fx.OpenDatabase("userinfo.db");
    for (int scene : {5, 1, 2}) records.player().AddAchievedInfo(scene, scene, "", "", "");
  }
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilScene("opentheme", 5)
                                         .Click("Menu/BtnStart")
                                         .Wait(0.5)
                                         .Click("LoadMainPanel/BtnScene")
                                         .Wait(0.3)
                                         .Report("scenes")
                                         .Click("LoadMainPanel/Scene/SceneGrid/Scene5/BtnLoad")
                                         .UntilScene("gamestart", 5)
                                         .Wait(0.1)
                                         .Report("story"),
                                     {});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& scenes = r.Report("scenes");
  EXPECT_EQ(TitleEntry(scenes, "@mainCtrl"), "LoadMainIn");
  for (const char* number : {"1", "2", "5"})
    EXPECT_EQ(TitleEntry(scenes, std::string("/LoadMainPanel/Scene/SceneGrid/Scene") + number + "/SceneIdx.text"),
              number);
  EXPECT_EQ(CutOf(r.Report("story")), 5);
}

TEST(TitleFlow, AQuitRequestAsksAndOnlyOkEndsTheRun) {
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilScene("opentheme", 5)
                                         .Quit()
                                         .Wait(0.4)
                                         .Report("asked")
                                         .Click("TopBlock/QuitPanelMain/PanelStruct/BtnReturn")
                                         .Wait(0.4)
                                         .Report("kept")
                                         .Click("Menu/BtnExit")
                                         .Click("Menu/BtnExit")
                                         .Wait(0.4)
                                         .Report("twice")
                                         .Click("TopBlock/QuitPanelMain/PanelStruct/BtnOk")
                                         .Wait(5)
                                         .Report("never"),
                                     {});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(TitleEntry(r.Report("asked"), "/TopBlock/QuitPanelMain.shown"), true);
  EXPECT_EQ(r.Report("kept")["scene"], "opentheme");
  const json& closed = TitleEntry(r.Report("kept"), "/TopBlock/QuitPanelMain.shown");
  EXPECT_TRUE(closed.is_null() || closed == false) << closed;
  EXPECT_EQ(TitleEntry(r.Report("twice"), "/TopBlock/QuitPanelMain.shown"), true);
  EXPECT_TRUE(r.Report("never").is_null()) << "OK ended the run";
}

TEST(TitleFlow, AutoplayStartsItsGameThroughTheTitlesMenuAndPlaysToTheEnd) {
  DemoFixture fx;
  const ProcessResult r = RunKoma(fx.Play({"--autoplay"}), 300);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> scenes;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("scene ", 0) == 0) scenes.push_back(story_reading::Words(line).at(1));
  EXPECT_EQ(scenes, (std::vector<std::string>{"loadingscene", "opentheme", "loadingscene", "gamestart"}));
  game::DataService records = fx.OpenDatabase("userinfo.db");
  const auto progress = records.player().GetCurrAchievedInfo();
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->AchievedContentsText, "The End");
}

// The first title after launch comes up in the language applied when the title starts (its
// panel is made after the language, not before).
TEST(TitleFlow, TheFirstTitleAfterLaunchIsInTheGivenLanguage) {
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough().UntilScene("opentheme", 5).Report("title"), {"--lang", "3"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(TitleEntry(r.Report("title"), "/Menu/BtnStart/title.text"), "スタート");
  EXPECT_EQ(TitleEntry(r.Report("title"), "/LoadMainPanel/Con/BtnRestart/title.text"), "はじめから");
}

// After a whole game (so there is a position and there are scenes to show), the title, the
// load menu's two tabs and the quit question in two sizes and two languages, kept in
// test-output/title/ to be looked at.
TEST(TitleScreenshots, TitleLoadMenuAndQuitQuestionAtTwoSizesInTwoLanguages) {
  DemoFixture fx;
  ASSERT_EQ(RunKoma(fx.Play({"--autoplay"}), 300).exitCode, 0);
  const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "title";
  fs::create_directories(kept);
  for (const char* window : {"1920x1080", "1280x720"})
    for (const char* lang : {"2", "3"}) {
      const std::string tag = std::string(window) + "_" + (std::string(lang) == "2" ? "en" : "jp");
      const PlaythroughResult r = fx.Run(Playthrough()
                                             .UntilScene("opentheme", 10)
                                             .Wait(1)
                                             .Screenshot("title_" + tag)
                                             .Click("Menu/BtnStart")
                                             .Wait(0.8)
                                             .Screenshot("continue_" + tag)
                                             .Click("LoadMainPanel/BtnScene")
                                             .Wait(0.6)
                                             .Screenshot("scenes_" + tag)
                                             .Click("LoadMainPanel/BtnReturn")
                                             .Wait(0.5)
                                             .Click("Menu/BtnExit")
                                             .Wait(0.5)
                                             .Screenshot("quit_" + tag),
                                         {"--window", window, "--lang", lang});
      ASSERT_EQ(r.exitCode, 0) << Describe(r);
      for (const char* shot : {"title_", "continue_", "scenes_", "quit_"})
        fs::copy_file(fx.out() / (shot + tag + ".png"), kept / (shot + tag + ".png"),
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace koma::e2e
