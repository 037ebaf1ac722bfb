// The frame recorder's partial redraws and idle pacing. On a device that logs what reaches it:
// a frame that changed in one draw is redrawn on the canvas within the old and new places of
// that draw alone, and a change too large for that is drawn whole; changes of slow idle motion
// alone are presented at the idle rate and any other change at once, with the rate the
// recorder reports. On the SDL offscreen device: the frames composed from redrawn rectangles
// are the frames drawn whole, at a fade, a mover, a character's motion and a line being typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/null/recording_render_device.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/frame_recorder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/render/render_test_support.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::engine {
namespace {

using null::DeviceCall;
using testing::TempDir;

constexpr IntSize kScreen{320, 180};
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
constexpr double kFrame = 1.0 / 60;

std::vector<Vertex> Quad(float x, float y, float size = 10) {
  return {{x, y, 0, 0, 255, 255, 255, 255},
          {x + size, y, 1, 0, 255, 255, 255, 255},
          {x + size, y + size, 1, 1, 255, 255, 255, 255},
          {x, y + size, 0, 1, 255, 255, 255, 255}};
}

// A screen frame: a clear, then quads of textures 3, 4 and 5 at the given places.
struct Scenery {
  float stillX = 5, movingX = 200, bigX = 0;
  float bigSize = 0;  // a third quad this large when above 0
  bool movingIsIdle = false;
  bool throughTarget = false;  // the moving quad is drawn into target 9 in mid-screen, then shown
};

void Draw(RenderDevice& device, const Scenery& s) {
  device.SetTarget(0);
  device.SetViewport({0, 0, kScreen.width, kScreen.height});
  device.Clear({0, 0, 0, 1});
  device.DrawTriangles(3, Quad(s.stillX, 5).data(), 4, kQuadIndices, 6);
  device.SetSlowIdleMotion(s.movingIsIdle);
  if (s.throughTarget) {
    // As a model faded as a whole draws itself into a target of its own, then that target.
    device.SetTarget(9);
    device.Clear({0, 0, 0, 0});
    device.DrawTriangles(4, Quad(s.movingX, 100).data(), 4, kQuadIndices, 6);
    device.SetTarget(0);
    device.DrawTriangles(9, Quad(0, 0, 320).data(), 4, kQuadIndices, 6);
  } else {
    device.DrawTriangles(4, Quad(s.movingX, 100).data(), 4, kQuadIndices, 6);
  }
  device.SetSlowIdleMotion(false);
  if (s.bigSize > 0) device.DrawTriangles(5, Quad(s.bigX, 0, s.bigSize).data(), 4, kQuadIndices, 6);
}

class RecorderRegionsTest : public ::testing::Test {
 protected:
  // Draws and presents one frame beginning one frame time after the last.
  void Frame(const Scenery& s) {
    device.ClearCalls();
    recorder.BeginFrame(time);
    time += kFrame;
    Draw(recorder, s);
    recorder.Present();
  }
  GpuTexture Canvas() const {
    for (const auto& [handle, texture] : device.textures())
      if (texture.renderTarget) return handle;
    return 0;
  }
  // The textures of the draws that reached the device in the last frame, in order.
  std::vector<GpuTexture> DrawnTextures() const {
    std::vector<GpuTexture> drawn;
    for (const DeviceCall& d : device.draws()) drawn.push_back(d.texture);
    return drawn;
  }
  std::vector<IntRect> Viewports() const {
    std::vector<IntRect> viewports;
    for (const DeviceCall& c : device.calls())
      if (c.kind == DeviceCall::Kind::kViewport) viewports.push_back(c.viewport);
    return viewports;
  }

  null::RecordingRenderDevice device{kScreen};
  FrameRecorder recorder{device};
  double time = 0;
};

TEST_F(RecorderRegionsTest, AMovedDrawIsRedrawnOnTheCanvasWithinItsOldAndNewPlaceAlone) {
  recorder.SetPartialRedraw(true);
  Frame({});
  EXPECT_EQ(recorder.lastPath(), FramePath::kWhole) << "nothing to compare the first frame with";
  Frame({.movingX = 204});
  EXPECT_EQ(recorder.lastPath(), FramePath::kRegions);
  const GpuTexture canvas = Canvas();
  ASSERT_NE(canvas, 0u);
  EXPECT_EQ(DrawnTextures(), (std::vector<GpuTexture>{3, 4, canvas})) << "the canvas is drawn whole once";

  Frame({.movingX = 208});
  EXPECT_EQ(recorder.lastPath(), FramePath::kRegions);
  EXPECT_EQ(DrawnTextures(), (std::vector<GpuTexture>{4, canvas})) << "the still quad far away is left out";
  // From x 204 to 218 and y 100 to 110, a pixel more on each side.
  EXPECT_EQ(Viewports(), (std::vector<IntRect>{{203, 99, 16, 12}}));
  const auto& calls = device.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, DeviceCall::Kind::kTarget);
  EXPECT_EQ(calls.front().texture, canvas);
  EXPECT_EQ(calls.back().kind, DeviceCall::Kind::kPresent);
  const DeviceCall& copy = device.draws().back();
  ASSERT_EQ(copy.vertices.size(), 4u);
  EXPECT_EQ(copy.vertices[2].x, kScreen.width);
  EXPECT_EQ(copy.vertices[2].y, kScreen.height);

  Frame({.movingX = 208});
  EXPECT_EQ(recorder.lastPath(), FramePath::kUnchanged);
  EXPECT_TRUE(device.calls().empty());
}

TEST_F(RecorderRegionsTest, TwoChangesFarApartAreRedrawnAsTwoRectangles) {
  recorder.SetPartialRedraw(true);
  Frame({});
  Frame({.stillX = 6});  // the canvas is drawn whole once
  Frame({.stillX = 7, .movingX = 201});
  EXPECT_EQ(recorder.lastPath(), FramePath::kRegions);
  std::vector<IntRect> clips = Viewports();
  clips.erase(std::unique(clips.begin(), clips.end()), clips.end());
  EXPECT_EQ(clips, (std::vector<IntRect>{{5, 4, 13, 12}, {199, 99, 13, 12}}));
  EXPECT_EQ(DrawnTextures(), (std::vector<GpuTexture>{3, 4, Canvas()})) << "each within its own rectangle";
}

TEST_F(RecorderRegionsTest, AChangeOverMoreThanTheShareOfTheScreenIsDrawnWhole) {
  recorder.SetPartialRedraw(true);
  Frame({.bigSize = 170});
  Frame({.bigX = 2, .bigSize = 170});
  EXPECT_EQ(recorder.lastPath(), FramePath::kWhole);
  EXPECT_EQ(Canvas(), 0u) << "no canvas is made for it";
  EXPECT_EQ(DrawnTextures(), (std::vector<GpuTexture>{3, 4, 5}));
}

TEST_F(RecorderRegionsTest, WithoutPartialRedrawsEveryChangeIsDrawnWhole) {
  Frame({});
  Frame({.movingX = 204});
  EXPECT_EQ(recorder.lastPath(), FramePath::kWhole);
  EXPECT_EQ(DrawnTextures(), (std::vector<GpuTexture>{3, 4}));
  EXPECT_EQ(Canvas(), 0u);
}

// Frames at 60 a second, each one telling what changed in it; the paths the recorder took.
struct PacingCase {
  const char* what;
  int idleRate;
  std::vector<Scenery> frames;
  std::vector<FramePath> paths;
  int rate;  // the presentation rate reported after the last frame
};

Scenery Idle(float x) { return {.movingX = x, .movingIsIdle = true}; }
Scenery IdleThroughTarget(float x) { return {.movingX = x, .movingIsIdle = true, .throughTarget = true}; }
Scenery Moved(float x) { return {.movingX = x}; }

class RecorderPacing : public RecorderRegionsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(RecorderPacing, PresentsIdleMotionAtTheIdleRateAndAnyOtherChangeAtOnce) {
  const PacingCase& c = GetParam();
  recorder.SetIdleRate(c.idleRate);
  recorder.SetPartialRedraw(true);
  std::vector<FramePath> paths;
  for (const Scenery& s : c.frames) {
    Frame(s);
    paths.push_back(recorder.lastPath());
  }
  EXPECT_EQ(paths, c.paths) << c.what;
  EXPECT_EQ(recorder.presentationRate(), c.rate) << c.what;
}

constexpr auto W = FramePath::kWhole, R = FramePath::kRegions, D = FramePath::kDeferred, U = FramePath::kUnchanged;

INSTANTIATE_TEST_SUITE_P(
    Frames, RecorderPacing,
    ::testing::Values(
        PacingCase{"idle motion every frame: every other frame",
                   30,
                   {Idle(200), Idle(201), Idle(202), Idle(203), Idle(204), Idle(205)},
                   {W, D, R, D, R, D},
                   30},
        PacingCase{"idle motion at 20 a second: every third frame",
                   20,
                   {Idle(200), Idle(201), Idle(202), Idle(203), Idle(204)},
                   {W, D, D, R, D},
                   20},
        PacingCase{
            "a move after idle motion: at once", 30, {Idle(200), Idle(201), Moved(202), Moved(203)}, {W, D, R, R}, 60},
        // The frame where a move ends shows where it ended, at once.
        PacingCase{"idle motion again after a move: back to the idle rate",
                   30,
                   {Moved(200), Moved(201), Idle(202), Idle(203), Idle(204)},
                   {W, R, R, D, R},
                   30},
        // Drawn whole (the target comes in mid-screen), but still at the idle rate.
        PacingCase{"idle motion through a target of its own",
                   30,
                   {IdleThroughTarget(200), IdleThroughTarget(201), IdleThroughTarget(202), IdleThroughTarget(203)},
                   {W, D, W, D},
                   30},
        PacingCase{"no idle rate: at once", 0, {Idle(200), Idle(201), Idle(202)}, {W, R, R}, 60},
        // A change put off is still to be shown when its turn comes.
        PacingCase{"nothing changes: nothing presented, the rate kept",
                   30,
                   {Idle(200), Idle(201), Idle(201), Idle(201)},
                   {W, D, R, U},
                   30}),
    [](const ::testing::TestParamInfo<PacingCase>& paramInfo) { return "case" + std::to_string(paramInfo.index); });

TEST_F(RecorderRegionsTest, AFrameToCaptureIsPresentedThoughItsIdleMotionIsNotDue) {
  recorder.SetIdleRate(30);
  recorder.SetPartialRedraw(true);
  Frame(Idle(200));
  recorder.PresentNextFrame();
  Frame(Idle(201));
  EXPECT_EQ(recorder.lastPath(), FramePath::kRegions);
  EXPECT_EQ(recorder.presentedFrames(), 2u);
  recorder.PresentNextFrame();
  Frame(Idle(201));
  EXPECT_EQ(recorder.lastPath(), FramePath::kRegions) << "unchanged: the canvas shown again";
  EXPECT_EQ(DrawnTextures(), (std::vector<GpuTexture>{Canvas()}));
}

// A device in front of another that keeps the screen's pixels as each frame is presented.
class CapturingDevice : public RenderDevice {
 public:
  explicit CapturingDevice(RenderDevice& device) : device_(device) {}
  GpuTexture CreateTexture(int w, int h, bool target) override { return device_.CreateTexture(w, h, target); }
  void UploadTexture(GpuTexture t, const uint8_t* rgba, int w, int h) override { device_.UploadTexture(t, rgba, w, h); }
  void UploadTextureRows(GpuTexture t, const uint8_t* rgba, int w, int top, int rows) override {
    device_.UploadTextureRows(t, rgba, w, top, rows);
  }
  void DestroyTexture(GpuTexture t) override { device_.DestroyTexture(t); }
  IntSize OutputSize() const override { return device_.OutputSize(); }
  void SetTarget(GpuTexture t) override { device_.SetTarget(t); }
  GpuTexture CurrentTarget() const override { return device_.CurrentTarget(); }
  void SetViewport(IntRect r) override { device_.SetViewport(r); }
  void Clear(Color c) override { device_.Clear(c); }
  void DrawTriangles(GpuTexture t, const Vertex* v, int vc, const int* i, int ic) override {
    device_.DrawTriangles(t, v, vc, i, ic);
  }
  bool ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) override { return device_.ReadPixels(rgba, size); }
  void Present() override {
    device_.SetTarget(0);
    IntSize size;
    captured = {};
    device_.ReadPixels(captured, size);
    device_.Present();
  }
  std::vector<uint8_t> captured;

 private:
  RenderDevice& device_;
};

// The scene of the golden frames, built the same in two engines: an opaque background, a
// translucent shade, a small picture, a bent mesh like a rig part and a line of text.
struct GoldenStage {
  TempDir dir;
  std::unique_ptr<Engine> engine = testing::MakeEngine(dir);
  Scene* scene = &engine->SetScene(std::make_unique<Scene>(*engine, "golden"));
  PictureLayer* shade = nullptr;
  GameObject* mover = nullptr;
  MeshRenderer* body = nullptr;
  std::shared_ptr<toolkit::UIText> line;

  GoldenStage() {
    auto* camera = scene->CreateObject("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 90;
    camera->layers = {"Default"};
    Layer("Background", testing::GradientPixels(320, 180), 320, 180, 0);
    auto translucent = testing::NoisePixels(120, 90);
    for (size_t i = 3; i < translucent.size(); i += 4) translucent[i] = 160;
    shade = Layer("Shade", translucent, 120, 90, 1);
    shade->gameObject().localPosition = {-60, 20, 0};
    mover = &Layer("Mover", testing::NoisePixels(40, 40), 40, 40, 2)->gameObject();
    mover->localPosition = {50, -40, 0};
    body = scene->CreateObject("Body")->AddComponent<MeshRenderer>();
    body->sortingOrder = 3;
    body->slowIdleMotion = true;
    auto skin = Texture::Create(64, 64);
    skin->SetPixels(testing::NoisePixels(64, 64));
    body->SetMainTexture(skin);
    Pose(0);
    auto* root = scene->CreateObject("UI")->AddComponent<toolkit::UIRoot>();
    auto& ui = toolkit::UIToolkit::Of(*engine);
    ui.fonts().RegisterFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ui.fonts().SetDefaultFont("Sans");
    line = std::make_shared<toolkit::UIText>(toolkit::ElementKind::kText);
    line->SetToolkit(&ui);
    line->SetFontSize(60);
    line->SetAutoSize(toolkit::TextAutoSize::kBoth);
    line->SetPosition({-600, -300});
    line->SetText("A");
    root->root().AddChild(line);
    root->LateUpdate();  // places the UI camera
  }
  ~GoldenStage() { engine->SetScene(std::make_unique<Scene>(*engine, "empty")); }

  PictureLayer* Layer(const std::string& name, std::vector<uint8_t> rgba, int width, int height, int order) {
    auto picture = Texture::Create(width, height);
    picture->SetPixels(std::move(rgba));
    auto* layer = scene->CreateObject(name)->AddComponent<PictureLayer>();
    layer->SetTexture(picture);
    layer->sortingOrder = order;
    return layer;
  }
  // The top corners sway with `phase`, as a rig part breathes.
  void Pose(float phase) {
    const float sway = 3 * std::sin(phase);
    body->mesh = {{{{-20 + sway, 30}, {0, 0}}, {{20 + sway, 30}, {1, 0}}, {{20, -30}, {1, 1}}, {{-20, -30}, {0, 1}}},
                  {0, 1, 2, 0, 2, 3}};
  }
};

// The largest difference of a colour channel between two frames; 256 when their sizes differ.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (i % 4 != 3) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

struct GoldenChange {
  const char* what;
  std::function<void(GoldenStage&, int step)> apply;
  bool inRegions;  // whether the recorder redraws it in rectangles (new pixels are drawn whole)
};

TEST(FrameRecorderRegionsOnSdl, FramesComposedFromRectanglesAreTheFramesDrawnWhole) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlRenderOptions options;
  options.width = kScreen.width;
  options.height = kScreen.height;
  std::string error;
  auto wholeDevice = CreateSdlRenderDevice(options, &error);
  auto partDevice = wholeDevice ? CreateSdlRenderDevice(options, &error) : nullptr;
  if (!partDevice) GTEST_SKIP() << "renderer not available here: " << error;
  CapturingDevice whole(*wholeDevice), part(*partDevice);
  FrameRecorder recorder(part);
  recorder.SetPartialRedraw(true, 1.0);
  GoldenStage drawnWhole, drawnInParts;
  RenderFrame(whole, *drawnWhole.scene);
  RenderFrame(recorder, *drawnInParts.scene);
  ASSERT_EQ(LargestDifference(whole.captured, part.captured), 0) << "the first frame, drawn whole by both";

  const std::vector<GoldenChange> changes = {
      {"a fade", [](GoldenStage& s, int k) { s.shade->tintColor.a = 1 - 0.15f * static_cast<float>(k); }, true},
      {"a mover", [](GoldenStage& s, int k) { s.mover->localPosition.x = 50 - 2.5f * static_cast<float>(k); }, true},
      {"a character's motion", [](GoldenStage& s, int k) { s.Pose(0.7f * static_cast<float>(k)); }, true},
      // Two changes whose rectangles overlap a little, each redrawn on its own.
      {"a mover over a character's motion",
       [](GoldenStage& s, int k) {
         s.mover->localPosition = {35 - static_cast<float>(k), -45, 0};
         s.Pose(0.7f * static_cast<float>(k + 4));
       },
       true},
      {"a line being typed",
       [](GoldenStage& s, int k) { s.line->SetText(std::string("A line being typed").substr(0, 2 + k)); }, false},
  };
  int regions = 0;
  for (const GoldenChange& change : changes) {
    for (int k = 1; k <= 4; ++k) {
      SCOPED_TRACE(std::string(change.what) + ", step " + std::to_string(k));
      change.apply(drawnWhole, k);
      change.apply(drawnInParts, k);
      RenderFrame(whole, *drawnWhole.scene);
      RenderFrame(recorder, *drawnInParts.scene);
      // Blending rounds the same way on the canvas as on the screen: the pixels are the same.
      EXPECT_EQ(LargestDifference(whole.captured, part.captured), 0);
      if (change.inRegions) {
        EXPECT_EQ(recorder.lastPath(), FramePath::kRegions);
      }
      regions += recorder.lastPath() == FramePath::kRegions;
    }
  }
  EXPECT_GT(regions, 0);
}

}  // namespace
}  // namespace koma::engine
