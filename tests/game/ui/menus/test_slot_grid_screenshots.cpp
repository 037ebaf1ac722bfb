// The slot grids drawn headless at 1920 × 1080 and 1280 × 720: the title's load grid with three
// saves of the stage and its delete confirmation, and the story's save grid with a slot whose
// picture is missing. The frames are written to BUILD/test-output/menus/ for a look; the checks
// read their pixels: a slot's picture shows in its preview, the designed preview where the
// picture is missing, and the confirmation dims the grid under it.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "tests/game/ui/menus/slot_grid_test_support.h"

namespace koma::game::testing {
namespace {

struct WindowCase {
  int width, height;
};

class SlotGridShots : public SlotGridTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  engine::IntSize window() const override { return {GetParam().width, GetParam().height}; }

  // Draws the next frame, keeps its pixels and writes them to test-output/menus/NAME_WxH.png.
  void Shoot(const std::string& name) {
    CaptureNextFrame();
    Frame();
    std::vector<uint8_t> rgba;
    engine::IntSize size;
    ASSERT_TRUE(offscreen->TakeCapture(rgba, size)) << offscreen->startError();
    const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
    std::string error;
    EXPECT_TRUE(
        koma::testing::WritePng(fs::path(KOMA_BINARY_DIR) / "test-output" / "menus" / (name + "_" + window + ".png"),
                                rgba, size.width, size.height, &error))
        << error;
    shot = engine::Texture::Create(size.width, size.height);
    ASSERT_TRUE(shot->SetPixels(std::move(rgba)));
  }
  // The colour drawn at the centre of a cell's preview.
  engine::Color PreviewCentre(size_t cell) const {
    const toolkit::UIObject* loader = Cell(cell)->FindChild("LoadPrev/ScreenPrev");
    const engine::Vec2 at = loader->LocalToRoot().Apply({loader->width() / 2, loader->height() / 2});
    const float k = float(GetParam().width) / 1920;
    return shot->GetPixel(int(at.x * k), int(at.y * k));
  }
  static float Lightness(engine::Color c) { return (c.r + c.g + c.b) / 3; }

  std::shared_ptr<engine::Texture> shot;
};

TEST_P(SlotGridShots, TheTitleLoadGridShowsTheSavedPicturesAndItsConfirmationDimsThem) {
  Open("opentheme");
  for (int cut : {0, 2, 4}) {
    cutCursor->SetCutNo(cut);
    records->AddSaveInfo();  // a capture of the stage
  }
  grid->LoadGridInit();
  ShowTitleLoadTab();
  Wait(0.4);
  Shoot("title_load_grid");
  const engine::Color picture = PreviewCentre(0);
  EXPECT_GT(Lightness(picture), 0.25f);  // the dusk sky, not the designed dark back
  Click(CellPath(2) + "/BtnDel");
  Wait(0.4);
  Shoot("title_confirm_delete");
  EXPECT_LT(Lightness(PreviewCentre(0)), Lightness(picture) * 0.5f);
}

TEST_P(SlotGridShots, TheStorySaveGridShowsTheDesignedPreviewForAMissingPicture) {
  Open("gamestart");
  StoreSlot(1, -1);
  cutCursor->SetCutNo(3);
  records->AddSaveInfo();
  grid->LoadGridInit();
  Click("BtnDirectorBtm/BtnSave");
  Wait(0.5);
  Shoot("story_save_grid");
  EXPECT_GT(Lightness(PreviewCentre(0)), 0.25f);
  const engine::Color designed = PreviewCentre(1);
  EXPECT_LT(Lightness(designed), 0.12f);
  EXPECT_GE(designed.b, designed.r);
}

INSTANTIATE_TEST_SUITE_P(Windows, SlotGridShots, ::testing::Values(WindowCase{1920, 1080}, WindowCase{1280, 720}),
                         [](const auto& paramInfo) {
                           return std::to_string(paramInfo.param.width) + "x" + std::to_string(paramInfo.param.height);
                         });

}  // namespace
}  // namespace koma::game::testing
