// The in-game UI in the demo game's story scene, through `koma play --headless` and its input
// script: the reading flag while the save panel is open, auto mode back 2 s after the backlog
// closes, and the platform's quit request cancelled with the confirmation shown until its OK.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/koma_process.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

// The story scene of the built demo game, played with a fresh data folder. Scripts that click
// the bar first wait out a scene title board the story may open with.
class PlayStory : public ::testing::Test {
 protected:
  PlaythroughResult Play(const Playthrough& playthrough) {
    koma::testing::ChildWait wait;
    wait.limitSeconds = 120;
    return koma::testing::RunPlaythrough(
        playthrough, dir.path() / "script.jsonl",
        {"play", "--game", (std::filesystem::path(KOMA_BINARY_DIR) / "games" / "demo").string(), "--data-dir",
         (dir.path() / "data").string(), "--headless", "--scene", "gamestart", "--screenshot-dir",
         (dir.path() / "out").string(), "--report", (dir.path() / "out" / "last.json").string()},
        dir.path() / "out", wait);
  }
  json Report(const std::string& name) { return ReadJson(dir.path() / "out" / (name + ".json")); }
  // A field of a component of the UI object "UIPanel", or of the UI root's tree.
  static json Field(const json& report, const char* object, const char* type, const std::string& field) {
    const json* o = FindObject(report["objects"], object);
    const json* c = o ? FindComponent(*o, type) : nullptr;
    return c && c->contains(field) ? (*c)[field] : json();
  }
  static json UiRootField(const json& report, const std::string& field) {
    return Field(report, "UIPanel", "DirectorThemeUIRoot", field);
  }
  static json TreeEntry(const json& report, const std::string& entry) {
    return Field(report, "UIRoot", "UIRoot", "DirectorMain" + entry);
  }

  koma::testing::TempDir dir;
};

TEST_F(PlayStory, TheSavePanelStopsReadingUntilItsReturn) {
  const PlaythroughResult r = Play(Playthrough()
                                       .Wait(6)
                                       .Click("BtnDirectorBtm/BtnSave")
                                       .Frames(20)
                                       .Report("open")
                                       .Click("SaveMainPanel/BtnReturn")
                                       .Frames(2)
                                       .Report("closed"));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(UiRootField(r.Report("open"), "ReadingStateEn"), false);
  EXPECT_EQ(TreeEntry(r.Report("open"), "@mainCtrl"), "SaveMainIn");
  EXPECT_EQ(TreeEntry(r.Report("open"), "/SaveMainPanel.shown"), true);
  EXPECT_EQ(UiRootField(r.Report("closed"), "ReadingStateEn"), true);
  EXPECT_EQ(TreeEntry(r.Report("closed"), "@mainCtrl"), "SaveMainOut");
}

TEST_F(PlayStory, AutoModeComesBackTwoSecondsAfterTheBacklogCloses) {
  const PlaythroughResult r = Play(Playthrough()
                                       .Wait(6)
                                       .Click("BtnDirectorBtm/BtnAutoText")
                                       .Click("BtnDirectorBtm/BtnReview")
                                       .Frames(10)
                                       .Report("open")
                                       .Click("ReviewMainPanel/BtnReturn")
                                       .Wait(1.5)
                                       .Report("soon")
                                       .Wait(0.7)
                                       .Report("later"));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Field(r.Report("open"), "UIPanel", "TypeWriterEffect", "autoMode"), false);
  EXPECT_EQ(UiRootField(r.Report("open"), "autoStateReg"), true);
  EXPECT_EQ(UiRootField(r.Report("soon"), "ReadingStateEn"), true);
  EXPECT_EQ(Field(r.Report("soon"), "UIPanel", "TypeWriterEffect", "autoMode"), false);
  EXPECT_EQ(Field(r.Report("later"), "UIPanel", "TypeWriterEffect", "autoMode"), true);
}

TEST_F(PlayStory, AQuitRequestShowsTheConfirmationAndOnlyItsOkQuits) {
  const PlaythroughResult r = Play(Playthrough()
                                       .Frames(10)
                                       .Quit()
                                       .Frames(20)
                                       .Report("asked")
                                       .Click("TopBlock/QuitPanelMain/PanelStruct/BtnOk")
                                       .Frames(5)
                                       .Report("never"));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& asked = r.Report("asked");
  EXPECT_EQ(TreeEntry(asked, "/TopBlock/QuitPanelMain@PopCtrl"), "In");
  EXPECT_EQ(UiRootField(asked, "reallyQuit"), false);
  // The OK quits at once: the script's later steps never run.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "never.json"));
  EXPECT_EQ(UiRootField(Report("last"), "reallyQuit"), true);
}

}  // namespace
}  // namespace koma::e2e
