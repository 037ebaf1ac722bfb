// The viewer's zoom arithmetic: a wheel step on pictures wider and narrower than the UI, the
// floor at the UI's size, the shape kept over many steps, and the sizes of the zoom modes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/gallery/cg_resolution_define.h"
#include "game/ui/gallery/cg_zoom.h"

namespace koma::game {
namespace {

const engine::Vec2 kRoot{CGResolutionDefine::width, CGResolutionDefine::height};

TEST(CGZoom, OneStepUpOnAFullHdPictureInAFullHdUiGivesElevenTenths) {
  engine::Vec2 element = kRoot;  // the picture fitted into the UI, as it opens
  const float scale = WheelZoom(element, {1920, 1080}, kRoot, 1.1f);
  EXPECT_EQ(element, (engine::Vec2{2112, 1188}));
  EXPECT_FLOAT_EQ(scale, 1.1f);
}

TEST(CGZoom, AStepDownNeverLeavesTheUiUncovered) {
  engine::Vec2 element = kRoot;
  const float scale = WheelZoom(element, {1920, 1080}, kRoot, 0.9f);
  EXPECT_EQ(element, kRoot);
  EXPECT_FLOAT_EQ(scale, 1.0f);
}

// A portrait picture is measured on its height: the scale comes back negative.
TEST(CGZoom, APictureNarrowerThanTheUiIsMeasuredOnItsHeight) {
  engine::Vec2 element = kRoot;
  const float scale = WheelZoom(element, {1080, 1920}, kRoot, 1.1f);
  EXPECT_FLOAT_EQ(element.x, 1920);
  EXPECT_FLOAT_EQ(element.y, 1080 * 1.1f);
  EXPECT_FLOAT_EQ(scale, -(1080 * 1.1f) / 1920);
}

struct ShapeCase {
  PictureSize picture;
  float step;
};

class WheelSteps : public ::testing::TestWithParam<ShapeCase> {};

// Whatever the picture's shape, steps in one direction keep the element at least the UI's
// size, and the side it is measured on follows the returned scale.
TEST_P(WheelSteps, ManyStepsKeepTheFloorAndTheMeasuredSide) {
  const ShapeCase& c = GetParam();
  engine::Vec2 element = kRoot;
  for (int i = 0; i < 12; ++i) {
    const float scale = WheelZoom(element, c.picture, kRoot, c.step);
    EXPECT_GE(element.x, kRoot.x);
    EXPECT_GE(element.y, kRoot.y);
    if (scale < 0) EXPECT_FLOAT_EQ(-scale * c.picture.th, element.y) << "step " << i;
    else EXPECT_FLOAT_EQ(scale * c.picture.tw, element.x) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WheelSteps,
                         ::testing::Values(ShapeCase{{1920, 1080}, 1.1f}, ShapeCase{{1920, 1080}, 0.9f},
                                           ShapeCase{{2400, 1000}, 1.1f}, ShapeCase{{1000, 1600}, 1.1f},
                                           ShapeCase{{1000, 1600}, 0.9f}, ShapeCase{{640, 360}, 1.1f}));

// Steps up then as many down come back to the UI's size.
TEST(CGZoom, StepsUpAndBackDownReturnToTheUiSize) {
  engine::Vec2 element = kRoot;
  for (int i = 0; i < 5; ++i) WheelZoom(element, {1920, 1080}, kRoot, 1.1f);
  EXPECT_GT(element.x, kRoot.x);
  for (int i = 0; i < 12; ++i) WheelZoom(element, {1920, 1080}, kRoot, 0.9f);
  EXPECT_EQ(element, kRoot);
}

TEST(CGZoom, TheWheelScaleCarriesToTheNextPictureNeverBelowTheUi) {
  EXPECT_EQ(ScrollModeSize(1.1f, {1920, 1080}, kRoot), (engine::Vec2{1920 * 1.1f, 1080 * 1.1f}));
  EXPECT_EQ(ScrollModeSize(2.0f, {640, 360}, kRoot), (engine::Vec2{1920, 1080}));  // 1280 × 720 is below the UI
  const engine::Vec2 tall = ScrollModeSize(-1.5f, {1000, 1600}, kRoot);
  EXPECT_FLOAT_EQ(tall.x, 1920);  // 1500 wide, raised to the UI's width
  EXPECT_FLOAT_EQ(tall.y, 2400);
}

TEST(CGZoom, TheButtonModesSizeTheElementForTheirSide) {
  EXPECT_EQ(ZoomWidthSize({1000, 1600}, kRoot), (engine::Vec2{1920, 1920.0f / 1000 * 1600}));
  EXPECT_EQ(ZoomHeightSize(kRoot), kRoot);
  EXPECT_EQ(ZoomOutSize({640, 360}), (engine::Vec2{640, 360}));
}

}  // namespace
}  // namespace koma::game
