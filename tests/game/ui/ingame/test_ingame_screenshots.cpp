// The story scene drawn headless with the in-game UI over its stage, at 1920 × 1080 and
// 1280 × 720: a line half typed on the board, the open menu, a full panel, the quit
// confirmation and the scene title board. The frames are written to
// BUILD/test-output/ingame/ for a look; the checks read their pixels: the stage shows around
// the board and through the menu's dimming, the board is dark and the name plate warm, and a
// half-typed line has text on its left and none yet on its right.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "tests/game/ui/ingame/ingame_test_support.h"

namespace koma::game::testing {
namespace {

struct WindowCase {
  int width, height;
};

class Screenshots : public InGameUiTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  engine::IntSize window() const override { return {GetParam().width, GetParam().height}; }
  void PrepareGame() override {
    WriteStagePicture(game() / "image" / "bg" / "stage.png", 1920, 1080);
    fs::create_directories(game() / "Fonts");
    for (const char* font : {"NotoSansHans-Regular.otf", "GenJyuuGothic-Bold.otf"})
      fs::copy_file(BuiltDemoGame() / "Fonts" / font, game() / "Fonts" / font);
  }

  // Draws the next frame into test-output/ingame/NAME_WxH.png and keeps its pixels.
  void Shoot(const std::string& name) {
    const fs::path file =
        fs::path(KOMA_BINARY_DIR) / "test-output" / "ingame" /
        (name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png");
    std::string error;
    ASSERT_TRUE(Screenshot(file, error)) << error;
    auto bytes = engine::ReadFileBytes(file);
    ASSERT_TRUE(bytes.has_value());
    shot = std::make_shared<engine::Texture>();
    ASSERT_TRUE(shot->LoadImage(*bytes, &error)) << error;
    ASSERT_EQ(shot->width(), GetParam().width);
    ASSERT_EQ(shot->height(), GetParam().height);
  }
  // The colour drawn at a point of the 1920 × 1080 design frame.
  engine::Color At(float x, float y) const {
    const float k = static_cast<float>(GetParam().width) / 1920;
    return shot->GetPixel(static_cast<int>(x * k), static_cast<int>(y * k));
  }
  static float Lightness(engine::Color c) { return (c.r + c.g + c.b) / 3; }
  // How many points of a rectangle of the design frame are drawn brighter than `above` (text).
  int BrightIn(float y0, float y1, float x0, float x1, float above = 0.75f) const {
    int bright = 0;
    for (float y = y0; y < y1; y += 3)
      for (float x = x0; x < x1; x += 2)
        if (Lightness(At(x, y)) > above) ++bright;
    return bright;
  }
  void ShowTheBoard() {
    uiRoot->TextBoardInit();
    Wait(0.7);
  }

  std::shared_ptr<engine::Texture> shot;
};

// Rows of the board's text, in design units: the first line, the second, the third.
constexpr float kRow1[] = {820, 855}, kRow2[] = {875, 910}, kRow3[] = {930, 965};

TEST_P(Screenshots, ALineHalfTypedOverTheStage) {
  ShowTheBoard();
  settings->UpdateSysInfoByName("SliderTextVelo", 64);
  board->DirectorTextInput("Mori",
                           "The rain had not stopped since morning. I pressed my forehead to the cold glass and "
                           "watched the lanterns of the harbour blur into [color=#F7CD83]gold[/color], one by one, "
                           "until the whole bay was a smear of light.");
  Frames(111);  // 110 characters: the first line and a part of the second
  ASSERT_TRUE(typewriter->isTyping);
  Shoot("story_midline");
  // The stage above the board, the board, the name plate.
  const engine::Color sky = At(960, 200);
  EXPECT_GT(Lightness(sky), 0.3f);
  EXPECT_GT(sky.b, sky.g);
  const engine::Color boardColour = At(1700, 1020);
  EXPECT_LT(Lightness(boardColour), 0.2f);
  EXPECT_GE(boardColour.b, boardColour.r);
  const engine::Color plate = At(190, 745);
  EXPECT_GT(plate.r, plate.g);
  EXPECT_GT(plate.g, plate.b);
  // The first line typed to its end, the second begun, nothing yet on its right or below.
  EXPECT_GT(BrightIn(kRow1[0], kRow1[1], 210, 600), 20);
  EXPECT_GT(BrightIn(kRow1[0], kRow1[1], 1200, 1600), 20);
  EXPECT_GT(BrightIn(kRow2[0], kRow2[1], 210, 500), 20);
  EXPECT_EQ(BrightIn(kRow2[0], kRow2[1], 1400, 1700), 0);
  EXPECT_EQ(BrightIn(kRow3[0], kRow3[1], 210, 1700), 0);
}

TEST_P(Screenshots, TheMenuOpenDimsTheStageWithoutHidingIt) {
  ShowTheBoard();
  board->DirectorTextInputImmediately("Ruri", "Shall we go, then?");
  Click("BtnDirectorBtm/BtnMenu");
  Wait(0.3);
  Shoot("story_menu");
  EXPECT_GT(Lightness(At(960, 200)), 0.25f);
  EXPECT_GT(BrightIn(kRow1[0], kRow1[1], 210, 500, 0.55f), 20);  // the line under the dimming
  EXPECT_GT(BrightIn(600, 700, 1660, 1790), 20);                 // the menu's labels
}

TEST_P(Screenshots, ThePanelsAndTheConfirmationCoverTheStory) {
  ShowTheBoard();
  Click("BtnDirectorBtm/BtnSave");
  Wait(0.4);
  Shoot("story_save");
  EXPECT_LT(Lightness(At(960, 60)), 0.15f);
  EXPECT_GT(BrightIn(70, 130, 130, 500), 20);  // the panel's title
  Click("SaveMainPanel/BtnReturn");
  Wait(0.4);
  EXPECT_FALSE(engine->app.RequestQuit());
  Wait(0.4);
  Shoot("story_quit");
  EXPECT_GT(BrightIn(440, 500, 760, 1160), 20);  // the question's title
  EXPECT_LT(Lightness(At(200, 200)), Lightness(At(960, 200)) + 0.01f);
}

TEST_P(Screenshots, TheSceneTitleBoardShowsItsPicture) {
  uiRoot->SceneShowBoardOnInside("", "scene01");
  Wait(1.5);
  Shoot("scene_board");
  // The picture fills the frame: its sky at the top, its hill at the bottom.
  EXPECT_GT(Lightness(At(960, 100)), 0.3f);
  EXPECT_LT(Lightness(At(960, 1050)), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Windows, Screenshots, ::testing::Values(WindowCase{1920, 1080}, WindowCase{1280, 720}),
                         [](const auto& paramInfo) {
                           return std::to_string(paramInfo.param.width) + "x" + std::to_string(paramInfo.param.height);
                         });

}  // namespace
}  // namespace koma::game::testing
