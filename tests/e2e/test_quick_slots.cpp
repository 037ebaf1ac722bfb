// End-to-end runs of the quick slot and the autosave on the demo: F5 at a line, reading on,
// then F9 brings the story back to that line through the loading scene; the menu's quick save
// and quick load do the same; a scene marker reached in the story and a return to the title
// each write the autosave; both show first in the grids, marked and unnumbered, beside the
// numbered slots whose numbers and count stay as they were; the autosave loads from the
// title's grid at its cut. Screenshots of the grid and the open menu are left in the output
// folder for a look.
#include <string>

#include "game/data/data_service.h"
#include "game/data/player/player_queries.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kTyped = 2;  // seconds after which a line of the story is shown in full

int CutOf(const json& report) { return Field(report, "DataBase", "DataLink", "CutNo").get<int>(); }

std::vector<std::string> StartAt(int cut) { return {"--scene", "gamestart", "--cut", std::to_string(cut)}; }

// A line cut from `from` on whose next `ahead` cuts are lines too: reading on from it stays
// within its scene and never reaches a pass, a jump or the end.
int LineCutWithLinesAhead(const StoryOutline& story, int from, int ahead) {
  const auto line = [](const StoryCut& c) {
    return !c.text().empty() && c.sceneNo == 0 && !c.pass && !c.end && c.jumpLabel.empty() && c.movie.empty();
  };
  for (int c = story.Find(from, line); c >= 0; c = story.Find(c + 1, line)) {
    bool linesAhead = c + ahead < story.count();
    for (int k = 1; k <= ahead && linesAhead; ++k) linesAhead = line(story.at(c + k));
    if (linesAhead) return c;
  }
  return -1;
}

// Reads on `lines` lines with Return, each shown in full first.
Playthrough& ReadOn(Playthrough& p, int lines) {
  for (int i = 0; i < lines; ++i) p.Wait(kTyped).Key("Return");
  return p.Wait(kTyped);
}

// The quick or auto slot's row in the player database; none when there is no such row.
std::optional<game::QuickSaveInfo> QuickRow(DemoFixture& fx, int id) {
  game::DataService ds = fx.OpenDatabase("userinfo.db");
  return ds.player().LoadQuickSaveInfo(id);
}

int NumberedSlots(DemoFixture& fx) {
  game::DataService ds = fx.OpenDatabase("userinfo.db");
  return ds.player().GetSaveNum();
}

class QuickSlots : public ::testing::Test {
 protected:
  StoryOutline story = ReadStoryOutline();
  DemoFixture fx;
};

TEST_F(QuickSlots, F5ThenReadingOnThenF9ReturnsToTheSavedLine) {
  const int cut = LineCutWithLinesAhead(story, 3, 3);
  ASSERT_GT(cut, 0);
  Playthrough p;
  p.Wait(kTyped).Key("F5").Frames(2).Report("saved");
  ReadOn(p, 2).Report("read");
  p.Key("F9").UntilScene("loadingscene", 5).UntilScene("gamestart", 10).Wait(0.5).Report("loaded");
  const PlaythroughResult r = fx.Run(p, StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Director(r.Report("read"), "cutNoNow"), cut + 2);
  EXPECT_EQ(CutOf(r.Report("loaded")), cut);
  EXPECT_EQ(Director(r.Report("loaded"), "cutNoNow"), cut);

  const auto quick = QuickRow(fx, game::QuickSaveInfo::kQuickId);
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->SaveCutNo, cut);
  EXPECT_EQ(quick->SaveScreenShot, "QuickShot0001.jpg");
  EXPECT_TRUE(fs::is_regular_file(fx.data() / "ScreenShot" / quick->SaveScreenShot));
  EXPECT_EQ(NumberedSlots(fx), 0);
}

TEST_F(QuickSlots, F9WithoutAQuickSlotLeavesTheStoryWhereItIs) {
  const int cut = LineCutWithLinesAhead(story, 3, 1);
  ASSERT_GT(cut, 0);
  const PlaythroughResult r = fx.Run(Playthrough().Wait(kTyped).Key("F9").Wait(1.0).Report("stayed"), StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.Report("stayed")["scene"], "gamestart");
  EXPECT_EQ(CutOf(r.Report("stayed")), cut);
  EXPECT_FALSE(QuickRow(fx, game::QuickSaveInfo::kQuickId));
}

TEST_F(QuickSlots, TheMenuButtonsQuickSaveAndQuickLoad) {
  const int cut = LineCutWithLinesAhead(story, 3, 3);
  ASSERT_GT(cut, 0);
  Playthrough p;
  p.Wait(kTyped).Click("BtnDirectorBtm/BtnMenu").Wait(0.5).Screenshot("quick_menu").Report("menu");
  p.Click("BtnDirectorBtm/BtnQuickSave").Wait(0.5).Report("saved");
  ReadOn(p, 2);
  p.Click("BtnDirectorBtm/BtnMenu").Wait(0.5).Click("BtnDirectorBtm/BtnQuickLoad");
  p.UntilScene("loadingscene", 5).UntilScene("gamestart", 10).Wait(0.5).Report("loaded");
  const PlaythroughResult r = fx.Run(p, StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(UiEntry(r.Report("menu"), "/BtnDirectorBtm/BtnQuickSave.shown"), true);
  EXPECT_EQ(UiEntry(r.Report("menu"), "/BtnDirectorBtm/BtnQuickLoad/title.text"), "Q.Load");
  // The button closes the menu and reading goes on.
  EXPECT_EQ(UiEntry(r.Report("saved"), "/BtnDirectorBtm@MenuCtrl"), "MenuOut");
  EXPECT_EQ(CutOf(r.Report("loaded")), cut);
}

TEST_F(QuickSlots, ASceneMarkerReachedInTheStoryWritesTheAutosave) {
  const int sceneCut = story.NextSceneCut(story.NextSceneCut(-1));
  ASSERT_GT(sceneCut, 1);
  // The cut before the marker is a line (Return reads on) or a pass (which moves on by itself).
  const PlaythroughResult r =
      fx.Run(Playthrough().Wait(kTyped).Key("Return").UntilCut(sceneCut, 10).Wait(0.5), StartAt(sceneCut - 1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const auto autoSlot = QuickRow(fx, game::QuickSaveInfo::kAutoId);
  ASSERT_TRUE(autoSlot);
  EXPECT_EQ(autoSlot->SaveCutNo, sceneCut);
  EXPECT_EQ(autoSlot->SaveSceneNo, story.at(sceneCut).sceneNo);
  EXPECT_EQ(autoSlot->SaveScreenShot, "QuickShot0002.jpg");
  EXPECT_FALSE(QuickRow(fx, game::QuickSaveInfo::kQuickId));
  EXPECT_EQ(NumberedSlots(fx), 0);
}

TEST_F(QuickSlots, EnteringTheStoryAtASceneMarkerWritesNoAutosave) {
  const int sceneCut = story.NextSceneCut(story.NextSceneCut(-1));
  ASSERT_GT(sceneCut, 0);
  const PlaythroughResult r = fx.Run(Playthrough().Wait(1.0).Report("entered"), StartAt(sceneCut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(CutOf(r.Report("entered")), sceneCut);
  EXPECT_FALSE(QuickRow(fx, game::QuickSaveInfo::kAutoId));
}

// Three numbered slots, a quick save and a return to the title: the title's grid shows the
// quick slot and the autosave first, marked, and the numbered slots as No.001 to No.003; the
// autosave loads the story where the player left it.
TEST_F(QuickSlots, TheReturnToTheTitleWritesTheAutosaveWhichTheGridShowsMarkedAndLoads) {
  const int quickCut = LineCutWithLinesAhead(story, 3, 1);
  ASSERT_GT(quickCut, 0);
  const int leftCut = LineCutWithLinesAhead(story, quickCut + 5, 1);
  ASSERT_GT(leftCut, 0);
  ASSERT_EQ(fx.Run(Playthrough().Wait(kTyped).Key("F5").Frames(2), StartAt(quickCut)).exitCode, 0);
  {
    game::DataService ds = fx.OpenDatabase("userinfo.db");
    for (int i = 0; i < 3; ++i) ds.player().AddSaveInfo(5, 1, "", "");
  }
  const std::string grid = "LoadMainPanel/Load/LoadGrid/";
  Playthrough p;
  ReturnToTitle(p.Wait(kTyped)).Wait(0.5).Click("Menu/BtnStart").Wait(0.5).Click("LoadMainPanel/BtnLoad").Wait(0.8);
  p.Screenshot("quick_title_grid").Report("grid").Click(grid + "AutoSlot2/BtnLoad").Wait(0.3);
  p.Click("LoadMainPanel/Load/LoadPanelMain/PanelStruct/BtnOk").UntilScene("loadingscene", 5);
  p.UntilScene("gamestart", 10).Wait(0.5).Report("loaded");
  const PlaythroughResult r = fx.Run(p, StartAt(leftCut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& shown = r.Report("grid");
  const auto entry = [&](const std::string& path) -> const json& {
    return Field(shown, "UIRoot", "UIRoot", "MainThemeMain/" + grid + path);
  };
  EXPECT_EQ(Field(shown, "UIPanel", "LoadMainLoadCtrl", "slotsShown"), 3);
  EXPECT_EQ(Field(shown, "UIPanel", "LoadMainLoadCtrl", "quickSlotsShown"), 2);
  EXPECT_EQ(entry("QuickSlot1/SlotMark@MarkCtrl"), "Quick");
  EXPECT_EQ(entry("AutoSlot2/SlotMark@MarkCtrl"), "Auto");
  EXPECT_EQ(entry("AutoSlot2/SlotMark/Auto.text"), "Auto");
  EXPECT_EQ(entry("AutoSlot2/LoadIdx.text"), "");
  EXPECT_EQ(entry("AutoSlot2/LoadContentsText.text"), story.at(leftCut).text());
  EXPECT_EQ(entry("QuickSlot1/LoadContentsText.text"), story.at(quickCut).text());
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE("slot " + std::to_string(id));
    EXPECT_EQ(entry("Slot" + std::to_string(id) + "/LoadIdx.text"), "No.00" + std::to_string(id));
    EXPECT_EQ(entry("Slot" + std::to_string(id) + "/SlotMark@MarkCtrl"), "None");
  }
  // The quick and auto slots come first: above (or before) the newest numbered slot.
  const json& quickAt = entry("QuickSlot1.position");
  const json& newestAt = entry("Slot3.position");
  ASSERT_TRUE(quickAt.is_array() && newestAt.is_array());
  EXPECT_LT(quickAt[1].get<float>() * 10000 + quickAt[0].get<float>(),
            newestAt[1].get<float>() * 10000 + newestAt[0].get<float>());

  EXPECT_EQ(CutOf(r.Report("loaded")), leftCut);
  EXPECT_EQ(NumberedSlots(fx), 3);
}

}  // namespace
}  // namespace koma::e2e
