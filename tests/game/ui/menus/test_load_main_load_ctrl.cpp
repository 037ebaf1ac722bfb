// LoadMainLoadCtrl in both scenes: the newest 199 slots newest first with their numbers, the
// dialogue of their cuts in the current language and their dates; the new save, overwrite,
// delete and load with their confirmations (one handler run per click, removed 0.2 s after an
// answer); a cut beyond the story's end; wheel scrolling; previews decoded only in sight, at
// the cell's size, kept across rebuilds, and the designed preview for missing or damaged files.
#include <gtest/gtest.h>

#include "game/data/date_time.h"
#include "tests/game/ui/menus/slot_grid_test_support.h"

namespace koma::game::testing {
namespace {

// Exercises the grid of save slots in the story scene ("gamestart"), where slots can be saved and
// overwritten, and in the title scene ("opentheme"), where they are loaded. A test opens a scene,
// fills it with StoreSlot or the save button, and calls LoadGridInit after storing directly so
// that the cells are built from the records. It then clicks through a cell and its confirmation.
// The outcome is read from the cells, the stored records, the picture files, or the values handed
// to the loading scene.
TEST_F(SlotGridTest, TheStoryGridStartsEmptyAndTheSaveButtonAddsASlotWithItsPicture) {
  OpenStorySavePanel();
  EXPECT_EQ(grid->girdList->numItems(), 0u);
  cutCursor->SetCutNo(3);
  Click("SaveMainPanel/BtnSave");
  ASSERT_EQ(CellIds(), std::vector<int>({1}));
  EXPECT_EQ(CellText(0, "LoadIdx"), "No.001");
  EXPECT_EQ(CellText(0, "LoadContentsText"), "Line three.");
  EXPECT_TRUE(fs::exists(screenShotDir() / "ScreenShot0001.jpg"));
  // The picture is not read while the cell is built, so a frame has to pass before the preview is
  // there.
  Frame();
  ASSERT_NE(CellPreview(0), nullptr);
  // 1458 / 4 is 364.5, rounded up to 365.
  EXPECT_EQ(CellPreview(0)->size(), engine::IntSize({365, 270}));  // a quarter of 1458 × 1080
  EXPECT_TRUE(Shown(CellPath(1) + "/BtnRewrite"));
}

TEST_F(SlotGridTest, SlotsShowNewestFirstNumberedFromTheOldestWithTheirCutsLineAndDate) {
  Open("gamestart");
  // The five slots get the ids 1 to 5. With 3 and 4 deleted, 5, 2 and 1 remain, and the number
  // follows the place among those left: id 5 reads No.003. Their cuts 4, 3 and 0 give the lines
  // expected below.
  for (int cut : {0, 3, 1, 1, 4}) StoreSlot(cut);
  records->DelSaveInfo(3);
  records->DelSaveInfo(4);
  // Set before the rebuild, which takes the dialogue in the language current at that moment.
  engine->prefs.SetInt("langIdx", 3);
  grid->LoadGridInit();
  ASSERT_EQ(CellIds(), std::vector<int>({5, 2, 1}));
  const char* numbers[] = {"No.003", "No.002", "No.001"};
  const char* lines[] = {"四行目。", "三行目。", "零行目。"};  // the story's text, not the one stored
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(CellText(i, "LoadIdx"), numbers[i]);
    EXPECT_EQ(CellText(i, "LoadContentsText"), lines[i]);
    EXPECT_EQ(CellText(i, "LoadDate"), records->LoadSaveInfo(CellIds()[i])->TimeStamp.ToShortText(3));
  }
}

TEST_F(SlotGridTest, With250SlotsTheGridShowsTheNewest199) {
  Open("gamestart");
  // One transaction around all the rows, so there is one commit instead of 250.
  records->dataService()->connection().InTransaction([&] {
    for (int i = 0; i < 250; ++i) StoreSlot(i % 5, -1);
  });
  grid->LoadGridInit();
  ASSERT_EQ(grid->girdList->numItems(), 199u);
  EXPECT_EQ(CellIds().front(), 250);
  EXPECT_EQ(CellText(0, "LoadIdx"), "No.199");
  // The ids 250 down to 52 make 199 slots. Numbers count just the slots shown, so id 250 reads
  // No.199 and id 52 reads No.001.
  EXPECT_EQ(CellIds().back(), 52);
  EXPECT_EQ(CellText(198, "LoadIdx"), "No.001");
}

TEST_F(SlotGridTest, TheTitleGridHasNoOverwriteAndLoadsASlotThroughTheLoadingScene) {
  Open("opentheme");
  const int id = StoreSlot(2);
  grid->LoadGridInit();
  ShowTitleLoadTab();
  EXPECT_EQ(grid->btnSave, nullptr);
  ASSERT_TRUE(Shown(CellPath(id) + "/BtnLoad"));
  EXPECT_FALSE(Shown(CellPath(id) + "/BtnRewrite"));
  Click(CellPath(id) + "/BtnLoad");
  EXPECT_TRUE(OnGrid(grid->loadPopPanel));
  EXPECT_EQ(PopPage(grid->loadPopPanel), "In");
  // The Ok button carries the slot's id as text; the confirmation is shared by the cells, and this
  // ties it to the one that was clicked.
  EXPECT_EQ(grid->btnPopPanelOk->data, std::to_string(id));
  // Cutting the grid's path at its last slash gives its parent, under which the confirmation is
  // placed as a sibling of the grid.
  Click(GridPath().substr(0, GridPath().rfind('/')) + "/LoadPanelMain/PanelStruct/BtnOk");
  EXPECT_EQ(loading->loadingRequests, 1);
  EXPECT_EQ(transfer->GetLoadingSceneTransfered(), "gamestart");
  EXPECT_EQ(transfer->GetCutNoTransfered(), 2);
  EXPECT_EQ(transfer->GetSceneNoTransfered(), 1);
  EXPECT_EQ(transfer->GetSceneNameTransfered(), "scene");
}

TEST_F(SlotGridTest, ASlotBeyondTheEndOfTheStoryLoadsAtItsLastCutAndShowsItsLastLine) {
  Open("opentheme");
  // A cut 40 past the end. Both the line shown and the cut handed over must fall back to the last
  // one, whose text is "Line four."
  const int id = StoreSlot(kSlotStoryLastCut + 40);
  grid->LoadGridInit();
  ShowTitleLoadTab();
  EXPECT_EQ(CellText(0, "LoadContentsText"), "Line four.");
  Click(CellPath(id) + "/BtnLoad");
  Click("LoadMainPanel/Load/LoadPanelMain/PanelStruct/BtnOk");
  EXPECT_EQ(loading->loadingRequests, 1);
  EXPECT_EQ(transfer->GetCutNoTransfered(), kSlotStoryLastCut);
}

TEST_F(SlotGridTest, ReturnOnlyClosesTheConfirmationAndAHandlerAttachedAgainRunsOnce) {
  Open("opentheme");
  const int id = StoreSlot(1);
  grid->LoadGridInit();
  ShowTitleLoadTab();
  for (int opening = 0; opening < 2; ++opening) {
    Click(CellPath(id) + "/BtnLoad");
    Click("LoadMainPanel/Load/LoadPanelMain/PanelStruct/BtnReturn");
    EXPECT_EQ(PopPage(grid->loadPopPanel), "Out");
    // Still in place right after the answer, while it plays its way out; 0.25 s later the removal
    // at 0.2 s has happened.
    EXPECT_TRUE(OnGrid(grid->loadPopPanel));
    Wait(0.25);
    EXPECT_FALSE(OnGrid(grid->loadPopPanel));
  }
  EXPECT_EQ(loading->loadingRequests, 0);
  EXPECT_EQ(CellIds(), std::vector<int>({id}));
  // The third opening of the same confirmation. A handler added at each opening would ask for
  // three loads here.
  Click(CellPath(id) + "/BtnLoad");
  Click("LoadMainPanel/Load/LoadPanelMain/PanelStruct/BtnOk");
  EXPECT_EQ(loading->loadingRequests, 1);
}

TEST_F(SlotGridTest, DeletingRemovesRowAndPictureAndRenumbersOnlyTheNewerSlots) {
  Open("opentheme");
  for (int cut : {0, 1, 2, 3}) StoreSlot(cut);
  grid->LoadGridInit();
  ShowTitleLoadTab();
  Click(CellPath(2) + "/BtnDel");
  EXPECT_TRUE(OnGrid(grid->delPopPanel));
  Click("LoadMainPanel/Load/DelPanelMain/PanelStruct/BtnOk");
  // Row and picture must go together; the file name carries the slot's id, here 0002.
  EXPECT_FALSE(records->LoadSaveInfo(2).has_value());
  EXPECT_FALSE(fs::exists(screenShotDir() / "ScreenShot0002.jpg"));
  ASSERT_EQ(CellIds(), std::vector<int>({4, 3, 1}));
  EXPECT_EQ(CellText(0, "LoadIdx"), "No.003");  // was No.004
  EXPECT_EQ(CellText(1, "LoadIdx"), "No.002");  // was No.003
  EXPECT_EQ(CellText(2, "LoadIdx"), "No.001");  // unchanged
  Wait(0.25);
  EXPECT_FALSE(OnGrid(grid->delPopPanel));
}

TEST_F(SlotGridTest, OverwriteReplacesCutAndPictureUnderTheSameId) {
  Open("gamestart");
  const int id = StoreSlot(0, 10);
  grid->LoadGridInit();
  Click("BtnDirectorBtm/BtnSave");
  Wait(0.4);
  Frame();
  const auto before = CellPreview(0);
  ASSERT_NE(before, nullptr);
  // The counter runs on from the start, so the test compares with its value just before the
  // overwrite.
  const int decodes = grid->previews().decodes();
  cutCursor->SetCutNo(2);
  Click(CellPath(id) + "/BtnRewrite");
  EXPECT_TRUE(OnGrid(grid->rewritePopPanel));
  Click("SaveMainPanel/Save/RewritePanelMain/PanelStruct/BtnOk");
  Frame();
  ASSERT_EQ(CellIds(), std::vector<int>({id}));
  // Id and picture name stay the same after an overwrite, so a preview remembered by these alone
  // would show the old stage. The extra decode and the changed pixel below rule that out.
  EXPECT_EQ(records->LoadSaveInfo(id)->SaveCutNo, 2);
  EXPECT_EQ(CellText(0, "LoadContentsText"), "Line two.");
  EXPECT_EQ(grid->previews().decodes(), decodes + 1);  // the new picture, read afresh
  ASSERT_NE(CellPreview(0), nullptr);
  EXPECT_NE(CellPreview(0), before);
  EXPECT_NE(CellPreview(0)->GetPixel(10, 10), before->GetPixel(10, 10));  // the stage, not the plain grey
}

TEST_F(SlotGridTest, TheWheelScrollsTheGridAStepPerNotchAndTheSaveButtonBringsItToTheTop) {
  Open("gamestart");
  records->dataService()->connection().InTransaction([&] {
    for (int i = 0; i < 20; ++i) StoreSlot(i % 5, -1);
  });
  grid->LoadGridInit();
  Click("BtnDirectorBtm/BtnSave");
  Wait(0.4);
  // A notch of -1 moves the grid down by 100, so two make 200, and one notch back leaves 100. The
  // grid is then still scrolled when it is closed, which gives the reopening something to reset.
  Frame([](Input& in) { in.Wheel(-1); });
  Frame([](Input& in) { in.Wheel(-1); });
  EXPECT_FLOAT_EQ(grid->girdList->scrollPosition(), 200);
  Frame([](Input& in) { in.Wheel(1); });
  EXPECT_FLOAT_EQ(grid->girdList->scrollPosition(), 100);
  Frame([](Input& in) { in.Wheel(-0.05f); });  // below the threshold
  EXPECT_FLOAT_EQ(grid->girdList->scrollPosition(), 100);
  Click("SaveMainPanel/BtnReturn");
  Wait(0.4);
  Click("BtnDirectorBtm/BtnSave");
  EXPECT_FLOAT_EQ(grid->girdList->scrollPosition(), 0);
}

TEST_F(SlotGridTest, PreviewsAreDecodedForCellsInSightAndKeptAcrossRebuilds) {
  Open("gamestart");
  records->dataService()->connection().InTransaction([&] {
    for (int i = 0; i < 30; ++i) StoreSlot(i % 5, 40 + i);
  });
  grid->LoadGridInit();
  Frame();
  EXPECT_EQ(grid->previews().decodes(), 0);  // the save panel is not open
  Click("BtnDirectorBtm/BtnSave");
  Wait(0.4);
  const int inSight = grid->previews().decodes();
  EXPECT_GT(inSight, 0);
  EXPECT_LT(inSight, 30);
  EXPECT_NE(CellPreview(0), nullptr);
  // Index 29 is the oldest slot at the bottom of the grid, out of sight until it is scrolled to.
  EXPECT_EQ(CellPreview(29), nullptr);

  const auto first = CellPreview(0);
  cutCursor->SetCutNo(1);
  Click("SaveMainPanel/BtnSave");  // a rebuild: every cell shows the next older slot
  Frame();
  EXPECT_EQ(grid->previews().decodes(), inSight + 1);  // the new save's picture alone
  // The new slot pushes the others down by one, so the image of cell 0 must now be in cell 1: the
  // very same object, not a second decode.
  EXPECT_EQ(CellPreview(1), first);

  // With the new save there are 31 slots, so the bottom cell is index 30.
  grid->girdList->SetScrollPosition(grid->girdList->maxScroll());
  Frame();
  EXPECT_NE(CellPreview(30), nullptr);
  EXPECT_EQ(CellPreview(0), nullptr);  // out of sight: its pixels went
  // 32 shifted left by 20 is 33,554,432 bytes, the 32 MiB the previews may hold together.
  EXPECT_LE(grid->previews().bytesHeld(), size_t{32} << 20);
}

TEST_F(SlotGridTest, MissingAndDamagedPicturesShowTheDesignedPreviewWithoutStoppingTheGrid) {
  Open("gamestart");
  const int missing = StoreSlot(0);
  const int damaged = StoreSlot(1);
  const int whole = StoreSlot(2);
  fs::remove(screenShotDir() / "ScreenShot0001.jpg");
  // This file exists but holds no readable picture, so it fails while decoding, whereas the
  // removed one fails on opening. Both slots must keep their cells, with no image of their own.
  dir.Write("data/ScreenShot/ScreenShot0002.jpg", std::string("\xFF\xD8\xFF\xC0") + " not a picture");
  grid->LoadGridInit();
  Click("BtnDirectorBtm/BtnSave");
  Wait(0.4);
  ASSERT_EQ(CellIds(), std::vector<int>({whole, damaged, missing}));
  EXPECT_NE(CellPreview(0), nullptr);
  EXPECT_EQ(CellPreview(1), nullptr);
  EXPECT_EQ(CellPreview(2), nullptr);
  EXPECT_EQ(CellText(2, "LoadIdx"), "No.001");
}

}  // namespace
}  // namespace koma::game::testing
