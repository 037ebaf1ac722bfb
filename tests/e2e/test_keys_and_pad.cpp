// The demo played without a mouse, by `koma play --headless` with key and pad steps: the arrow
// keys and Return start a new game from the title and save from the story's bar; in the story
// Return still reads on until the player moves focus into the bar; a pad's A reads on and its
// Start opens the in-game menu. Screenshots of the focus on the title, the load menu, a save
// panel and the quit question at 1920 × 1080 and 1280 × 720 are kept in test-output/keys/.
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int CutOf(const json& report) { return Field(report, "DataBase", "DataLink", "CutNo").get<int>(); }
int CutNow(const json& report) { return Director(report, "cutNoNow").get<int>(); }
const json& KeyFocus(const json& report) { return Field(report, "UIRoot", "UIRoot", "keyFocus"); }

// A cut with a line of its own after the first scene marker, from which the story reads on.
int LineCut(const StoryOutline& story) {
  return story.Find(story.NextSceneCut(-1) + 3, [](const StoryCut& c) {
    return !c.text().empty() && c.sceneNo == 0 && !c.pass && !c.end && c.jumpLabel.empty();
  });
}

// The scene's title board over the story when it starts takes the first keys and clicks.
constexpr double kSceneTitleSeconds = 4;

std::vector<std::string> StartAt(int cut, std::vector<std::string> more = {}) {
  more.insert(more.begin(), {"--scene", "gamestart", "--cut", std::to_string(cut)});
  return more;
}

TEST(KeysAndPad, ArrowsAndReturnStartANewGameFromTheTitle) {
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilScene("opentheme", 30)
                                         .Wait(1)
                                         .Report("untouched")
                                         .Key("Down")
                                         .Report("title")
                                         .Key("Return")
                                         .Wait(0.6)
                                         .Report("menu")
                                         .Key("Down")
                                         .Key("Right")
                                         .Report("new")
                                         .Key("Return")
                                         .UntilScene("gamestart", 10)
                                         .Report("story"),
                                     {});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(KeyFocus(r.Report("untouched")), "") << "no focus before a key is used";
  EXPECT_EQ(KeyFocus(r.Report("title")), "MainThemeMain/Menu/BtnStart");
  EXPECT_EQ(KeyFocus(r.Report("menu")), "MainThemeMain/LoadMainPanel/BtnCon") << "focus follows into the menu";
  EXPECT_EQ(KeyFocus(r.Report("new")), "MainThemeMain/LoadMainPanel/Con/BtnRestart");
  EXPECT_EQ(CutOf(r.Report("story")), 0);
}

TEST(KeysAndPad, ReturnReadsOnUntilFocusIsInTheBarThenArrowsSaveFromIt) {
  const int cut = LineCut(ReadStoryOutline());
  ASSERT_GT(cut, 0);
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(kSceneTitleSeconds)
                                         .Report("before")
                                         .Key("Return")
                                         .Wait(0.5)
                                         .Report("read")
                                         .Key("Up")  // onto the board
                                         .Key("Up")  // into the bar
                                         .Key("Right")
                                         .Key("Right")
                                         .Report("bar")
                                         .Key("Return")
                                         .Wait(0.6)
                                         .Report("panel")
                                         .Key("Return")
                                         .Wait(0.5)
                                         .Report("saved"),
                                     StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const int read = CutNow(r.Report("read"));
  EXPECT_GT(read, CutNow(r.Report("before"))) << "Return reads on while no focus is shown";
  EXPECT_EQ(KeyFocus(r.Report("bar")), "DirectorMain/BtnDirectorBtm/BtnSave");
  EXPECT_EQ(CutNow(r.Report("bar")), read) << "moving focus reads nothing";
  EXPECT_EQ(KeyFocus(r.Report("panel")), "DirectorMain/SaveMainPanel/BtnSave");
  EXPECT_EQ(CutNow(r.Report("panel")), read) << "Return went to the focused button, not to the story";
  EXPECT_EQ(UiEntry(r.Report("saved"), "/SaveMainPanel/Save/LoadGrid/Slot1/LoadIdx.text"), "No.001");
}

TEST(KeysAndPad, APadReadsOnWithAAndOpensTheMenuWithStart) {
  const int cut = LineCut(ReadStoryOutline());
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(kSceneTitleSeconds)
                                         .Report("before")
                                         .Key("Pad A")
                                         .Wait(0.5)
                                         .Report("read")
                                         .Key("Pad Start")
                                         .Wait(0.5)
                                         .Report("menu")
                                         .Key("Pad B")
                                         .Wait(0.5)
                                         .Report("back"),
                                     StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_GT(CutNow(r.Report("read")), CutNow(r.Report("before")));
  const auto menuOpen = [](const json& report) { return Field(report, "UIPanel", "DirectorThemeUIRoot", "isMenuEn"); };
  EXPECT_EQ(menuOpen(r.Report("menu")), true);
  EXPECT_EQ(menuOpen(r.Report("back")), false) << "B goes back";
}

// The focus as a player sees it, on the title, the load menu, the story's save panel and the
// quit question, in both window sizes.
TEST(KeysAndPadScreenshots, TheFocusOnTheTitleAMenuAPanelAndAQuestion) {
  const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "keys";
  fs::create_directories(kept);
  const int cut = LineCut(ReadStoryOutline());
  for (const char* window : {"1920x1080", "1280x720"}) {
    DemoFixture fx;
    const std::string tag = window;
    const PlaythroughResult title = fx.Run(Playthrough()
                                               .UntilScene("opentheme", 30)
                                               .Wait(1)
                                               .Key("Down")
                                               .Screenshot("title_" + tag)
                                               .Key("Return")
                                               .Wait(0.6)
                                               .Screenshot("menu_" + tag)
                                               .Key("Escape")
                                               .Wait(0.5)
                                               .Key("Down")  // shows focus on the first button
                                               .Key("Down")
                                               .Key("Down")
                                               .Key("Down")  // the last: Quit
                                               .Key("Return")
                                               .Wait(0.5)
                                               .Screenshot("quit_" + tag)
                                               .Report("quit"),
                                           {"--window", window});
    ASSERT_EQ(title.exitCode, 0) << Describe(title);
    EXPECT_EQ(KeyFocus(title.Report("quit")), "MainThemeMain/TopBlock/QuitPanelMain/PanelStruct/BtnReturn")
        << "a question starts on its safe answer";
    const PlaythroughResult story = fx.Run(Playthrough()
                                               .Wait(kSceneTitleSeconds)
                                               .Key("Up")
                                               .Key("Up")
                                               .Key("Right")
                                               .Key("Right")
                                               .Key("Return")
                                               .Wait(0.6)
                                               .Screenshot("save_" + tag),
                                           StartAt(cut, {"--window", window}));
    ASSERT_EQ(story.exitCode, 0) << Describe(story);
    for (const char* shot : {"title_", "menu_", "quit_", "save_"})
      fs::copy_file(fx.out() / (shot + tag + ".png"), kept / (shot + tag + ".png"),
                    fs::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace koma::e2e
