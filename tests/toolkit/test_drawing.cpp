// Drawing the UI tree through its camera on the offscreen SDL renderer: the design frame
// fitted into windows of different shapes, shapes and texts where the design puts them,
// lists clipping their items.
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::toolkit::testing {
namespace {

using engine::Color;
using engine::Vec2;

// The tests place shapes, lists and texts in design units, draw them through the root's own camera
// into a texture of the window's size, and compare single pixels read back from it. Render() ties
// the steps together: it sets the window size, lets the camera follow, draws and reads back, so
// elements have to be in place before it is called. A pixel outside every element is expected to
// stay fully clear, which is how bars, clipping and hidden elements are told apart from drawn
// ones. Without a render device the tests are skipped.
class DrawTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    std::string error;
    device = engine::CreateSdlRenderDevice({}, &error);
    if (!device) GTEST_SKIP() << "no offscreen renderer: " << error;
  }

  // Draws the UI into a target of the window's size and reads it back.
  std::shared_ptr<engine::RenderTexture> Render(int width, int height) {
    // The order matters: LateUpdate() fits the camera to windowSize, so the size is set before it
    // and the drawing comes after it.
    root->windowSize = {float(width), float(height)};
    root->LateUpdate();  // the camera follows the window
    auto* camera = root->gameObject().GetComponent<engine::Camera>();
    auto target = engine::RenderTexture::Create(width, height);
    camera->SetTargetTexture(target);
    engine::RenderCamera(*device, *camera);
    // EXPECT and not ASSERT, because a GoogleTest ASSERT can stand only in a function that returns
    // void.
    EXPECT_TRUE(target->ReadPixels());
    return target;
  }

  // Without a parent the shape becomes the newest child of the root and is drawn over those added
  // before it. The caller gets the shape back and may still change it before Render().
  std::shared_ptr<UIShape> AddRect(engine::Rect r, Color fill, UIObject* parent = nullptr) {
    auto s = std::make_shared<UIShape>();
    s->SetToolkit(toolkit);
    s->SetPosition({r.x, r.y});
    s->SetSize({r.width, r.height});
    s->fillColor = fill;
    (parent ? parent : &root->root())->AddChild(s);
    return s;
  }

  // The tolerance of 0.05 is about 13 steps of an 8-bit channel. Alpha is compared too, so opaque
  // black does not pass for clear.
  static bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f &&
           std::abs(a.a - b.a) < 0.05f;
  }

  std::unique_ptr<engine::RenderDevice> device;
};

struct FitCase {
  int width, height;
  float scale, offsetX, offsetY;  // of the fitted 16:9 area, worked out by hand
};

class DrawAtWindowSize : public DrawTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(DrawAtWindowSize, PlacesDesignUnitsInTheFittedArea) {
  const FitCase c = GetParam();
  const Color red{1, 0, 0, 1}, clear{0, 0, 0, 0};
  // Added first, so that the red rectangle lies over it.
  AddRect({0, 0, 1920, 1080}, {0, 0, 1, 1});  // the whole frame, blue
  AddRect({600, 300, 300, 150}, red);
  auto target = Render(c.width, c.height);
  auto at = [&](float x, float y) {
    return target->GetPixel(int(c.offsetX + x * c.scale), int(c.offsetY + y * c.scale));
  };
  // The middle of the red rectangle, then points 10 units outside its left edge at 600 and its
  // right edge at 900. At the smallest scale, 0.5, that is still 5 pixels, so cutting to whole
  // pixels cannot cross an edge.
  EXPECT_TRUE(Near(at(750, 375), red));
  EXPECT_TRUE(Near(at(590, 375), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(at(910, 375), {0, 0, 1, 1}));
  // Probes halfway into the bar, at pixel 160 for an offset of 320. An offset of 0 means there is
  // no bar to probe.
  if (c.offsetX > 1) {
    EXPECT_TRUE(Near(target->GetPixel(int(c.offsetX / 2), c.height / 2), clear)) << "bars stay clear";
  }
  if (c.offsetY > 1) {
    EXPECT_TRUE(Near(target->GetPixel(c.width / 2, int(c.offsetY / 2)), clear)) << "bars stay clear";
  }
}

// The scale is the smaller of width / 1920 and height / 1080, and the rest is split between two
// bars. For 960x720 that is 0.5, a picture 540 pixels high and (720 - 540) / 2 = 90 above it.
INSTANTIATE_TEST_SUITE_P(WindowSizes, DrawAtWindowSize,
                         ::testing::Values(FitCase{1920, 1080, 1, 0, 0}, FitCase{1280, 720, 2.0f / 3, 0, 0},
                                           FitCase{2560, 1080, 1, 320, 0}, FitCase{960, 720, 0.5f, 0, 90}));

TEST_F(DrawTest, ListClipsItsItemsAtItsEdges) {
  auto list = std::make_shared<UIList>();
  list->SetToolkit(toolkit);
  list->SetPosition({100, 100});
  list->SetSize({200, 100});
  root->root().AddChild(list);
  for (int i = 0; i < 4; ++i) {
    auto cell = std::make_shared<UIShape>();
    cell->SetToolkit(toolkit);
    cell->SetSize({200, 60});
    cell->fillColor = i % 2 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    list->AddItem(cell);
  }
  // The list covers y 100 to 200. Scrolled by 30, the first cell would cover 70 to 130 and the
  // third begins near 190, so the probes at 95 and 205 lie where a cell would show without
  // clipping.
  list->SetScrollPosition(30);
  auto target = Render(1920, 1080);
  EXPECT_TRUE(Near(target->GetPixel(150, 105), {1, 0, 0, 1})) << "the first cell, half scrolled away";
  EXPECT_TRUE(Near(target->GetPixel(150, 140), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(target->GetPixel(150, 95), {0, 0, 0, 0})) << "clipped above the list";
  EXPECT_TRUE(Near(target->GetPixel(150, 205), {0, 0, 0, 0})) << "clipped below the list";
}

TEST_F(DrawTest, TextAndAlphaAndHiddenElements) {
  auto text = std::make_shared<UIText>(ElementKind::kRichText);
  text->SetToolkit(toolkit);
  // Full blocks leave no gaps as letters do, so the pixel in the middle of the text falls on its
  // colour.
  text->SetText("[color=#00FF00]████[/color]");
  text->SetFontSize(40);
  text->SetAutoSize(TextAutoSize::kBoth);
  text->SetPosition({400, 400});
  root->root().AddChild(text);
  auto faded = AddRect({800, 400, 100, 100}, {1, 1, 1, 1});
  faded->SetAlpha(0.5f);
  auto hidden = AddRect({1000, 400, 100, 100}, {1, 1, 1, 1});
  hidden->SetVisible(false);
  auto target = Render(1920, 1080);
  // The text sizes itself, so its width and height are read after layout to find its middle.
  root->EnsureLayout();
  const Color middle = target->GetPixel(int(400 + text->width() / 2), int(400 + text->height() / 2));
  EXPECT_GT(middle.g, 0.9f);
  EXPECT_LT(middle.r, 0.1f);
  // White at half alpha over a clear target reads back with an alpha near 0.5.
  EXPECT_NEAR(target->GetPixel(850, 450).a, 0.5f, 0.05f);
  EXPECT_TRUE(Near(target->GetPixel(1050, 450), {0, 0, 0, 0}));
  EXPECT_EQ(root->lastDrawCount(), 2) << "the text and the faded square; nothing for the hidden one";
}

}  // namespace
}  // namespace koma::toolkit::testing
