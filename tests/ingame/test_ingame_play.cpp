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
  ProcessResult Play(const std::string& script) {
    const auto file = dir.Write("script.jsonl", script);
    return RunKoma({"play", "--game", (std::filesystem::path(KOMA_BINARY_DIR) / "games" / "demo").string(),
                    "--data-dir", (dir.path() / "data").string(), "--headless", "--scene", "gamestart",
                    "--screenshot-dir", (dir.path() / "out").string(), "--input", file.string(), "--report",
                    (dir.path() / "out" / "last.json").string()},
                   120);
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
  ProcessResult r = Play(
      "{\"wait\": 6}\n{\"click\": \"BtnDirectorBtm/BtnSave\"}\n{\"frames\": 20}\n{\"report\": \"open\"}\n"
      "{\"click\": \"SaveMainPanel/BtnReturn\"}\n{\"frames\": 2}\n{\"report\": \"closed\"}\n");
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(UiRootField(Report("open"), "ReadingStateEn"), false);
  EXPECT_EQ(TreeEntry(Report("open"), "@mainCtrl"), "SaveMainIn");
  EXPECT_EQ(TreeEntry(Report("open"), "/SaveMainPanel.shown"), true);
  EXPECT_EQ(UiRootField(Report("closed"), "ReadingStateEn"), true);
  EXPECT_EQ(TreeEntry(Report("closed"), "@mainCtrl"), "SaveMainOut");
}

TEST_F(PlayStory, AutoModeComesBackTwoSecondsAfterTheBacklogCloses) {
  ProcessResult r = Play(
      "{\"wait\": 6}\n{\"click\": \"BtnDirectorBtm/BtnAutoText\"}\n{\"click\": \"BtnDirectorBtm/BtnReview\"}\n"
      "{\"frames\": 10}\n{\"report\": \"open\"}\n{\"click\": \"ReviewMainPanel/BtnReturn\"}\n{\"wait\": 1.5}\n"
      "{\"report\": \"soon\"}\n{\"wait\": 0.7}\n{\"report\": \"later\"}\n");
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Field(Report("open"), "UIPanel", "TypeWriterEffect", "autoMode"), false);
  EXPECT_EQ(UiRootField(Report("open"), "autoStateReg"), true);
  EXPECT_EQ(UiRootField(Report("soon"), "ReadingStateEn"), true);
  EXPECT_EQ(Field(Report("soon"), "UIPanel", "TypeWriterEffect", "autoMode"), false);
  EXPECT_EQ(Field(Report("later"), "UIPanel", "TypeWriterEffect", "autoMode"), true);
}

TEST_F(PlayStory, AQuitRequestShowsTheConfirmationAndOnlyItsOkQuits) {
  ProcessResult r = Play(
      "{\"frames\": 10}\n{\"quit\": true}\n{\"frames\": 20}\n{\"report\": \"asked\"}\n"
      "{\"click\": \"TopBlock/QuitPanelMain/PanelStruct/BtnOk\"}\n{\"frames\": 5}\n{\"report\": \"never\"}\n");
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json asked = Report("asked");
  EXPECT_EQ(TreeEntry(asked, "/TopBlock/QuitPanelMain@PopCtrl"), "In");
  EXPECT_EQ(UiRootField(asked, "reallyQuit"), false);
  // The OK quits at once: the script's later steps never run.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "never.json"));
  EXPECT_EQ(UiRootField(Report("last"), "reallyQuit"), true);
}

}  // namespace
}  // namespace koma::e2e
