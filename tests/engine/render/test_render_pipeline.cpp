// Cameras drawing picture layers and meshes through the SDL render device on the offscreen
// video driver, read back from a render target: colours (tint × fade), placement in world
// units with y up, viewports, draw order, layers, and what is skipped as unseen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/render/render_test_support.h"

namespace koma::engine {
namespace {

using testing::RecordingVisitor;
using testing::TempDir;

constexpr int kTargetWidth = 64, kTargetHeight = 48;
constexpr float kTolerance = 3 / 255.0f;  // renderers round blending slightly differently

std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

::testing::AssertionResult Near(Color actual, Color expected) {
  const bool near = std::abs(actual.r - expected.r) <= kTolerance && std::abs(actual.g - expected.g) <= kTolerance &&
                    std::abs(actual.b - expected.b) <= kTolerance && std::abs(actual.a - expected.a) <= kTolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected " << Describe(expected);
}

std::shared_ptr<Texture> Solid(int width, int height, Color color) {
  auto texture = Texture::Create(width, height);
  texture->Fill(color);
  return texture;
}

// One engine without a platform, one scene, and an SDL device of the renderer under test.
class RenderPipelineTest : public ::testing::TestWithParam<SdlRendererChoice> {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlRenderOptions options;
    options.width = kTargetWidth;
    options.height = kTargetHeight;
    options.renderer = GetParam();
    std::string error;
    device = CreateSdlRenderDevice(options, &error);
    if (!device) GTEST_SKIP() << "renderer not available here: " << error;
    engine = testing::MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "test"));
    target = RenderTexture::Create(kTargetWidth, kTargetHeight);
  }
  void TearDown() override {
    if (engine) engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
  }

  // A camera of size 24 on a 48-pixel-high target: one world unit is one pixel.
  Camera* AddCamera(const std::string& name, Vec2 position = {0, 0}) {
    GameObject* o = scene->CreateObject(name);
    o->localPosition = {position.x, position.y, 0};
    auto* camera = o->AddComponent<Camera>();
    camera->orthographicSize = kTargetHeight / 2.0f;
    camera->backgroundColor = {0, 0, 1, 1};
    camera->SetTargetTexture(target);
    return camera;
  }
  PictureLayer* AddLayer(const std::string& name, std::shared_ptr<Texture> texture, Vec2 position = {0, 0},
                         GameObject* parent = nullptr) {
    GameObject* o = scene->CreateObject(name, parent);
    o->localPosition = {position.x, position.y, 0};
    auto* layer = o->AddComponent<PictureLayer>();
    layer->SetTexture(std::move(texture));
    return layer;
  }
  Color Pixel(int x, int y) { return target->GetPixel(x, y); }
  RenderStats Draw(Camera& camera) {
    const RenderStats stats = RenderCamera(*device, camera);
    EXPECT_TRUE(target->ReadPixels());
    return stats;
  }

  TempDir dir;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  std::shared_ptr<RenderTexture> target;
};

TEST_P(RenderPipelineTest, TintAndFadeMultiplyIntoThePicture) {
  Camera* camera = AddCamera("Camera");
  PictureLayer* layer = AddLayer("Picture", Solid(16, 16, {1, 0.5f, 1, 1}));
  layer->tintColor = {0.5f, 1, 1, 1};
  layer->fadeColor = {1, 1, 0.5f, 1};
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(32, 24), {0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(Near(Pixel(3, 3), {0, 0, 1, 1}));  // the camera's background

  layer->fadeColor = {1, 1, 1, 0.5f};  // half transparent over the blue background
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(32, 24), {0.25f, 0.25f, 1, 1}));
}

TEST_P(RenderPipelineTest, PicturesSitAtTheirNativeSizeAroundThePivotWithYUp) {
  Camera* camera = AddCamera("Camera");
  PictureLayer* layer = AddLayer("Picture", Solid(16, 8, {1, 0, 0, 1}), {8, 8});
  Draw(*camera);
  // Centre (8, 8) in world units is pixel (32 + 8, 24 - 8); the picture spans 16 x 8 pixels.
  EXPECT_TRUE(Near(Pixel(33, 13), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(46, 18), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(30, 16), {0, 0, 1, 1}));  // left of it
  EXPECT_TRUE(Near(Pixel(40, 21), {0, 0, 1, 1}));  // below it

  layer->pivot = {0, 0};  // the bottom left corner on the origin
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(41, 15), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(55, 9), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(39, 15), {0, 0, 1, 1}));
}

TEST_P(RenderPipelineTest, PicturesOnWholePixelsAreSharpAndBetweenPixelsSmooth) {
  // A red column and a green column, two texels high.
  auto texture = Texture::Create(2, 2);
  ASSERT_TRUE(texture->SetPixels({255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255}));
  Camera* camera = AddCamera("Camera");
  PictureLayer* layer = AddLayer("Picture", texture);
  // At one pixel per texel a picture on whole pixels shows its texels exactly ...
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(31, 24), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(32, 24), {0, 1, 0, 1}));
  // ... and half a pixel off, a pixel between the columns blends the two. (SDL's software
  // renderer puts unscaled pictures on whole pixels instead.)
  if (GetParam() == SdlRendererChoice::kSoftware) return;
  layer->gameObject().localPosition = {0.5f, 0, 0};
  Draw(*camera);
  const Color between = Pixel(32, 24);
  EXPECT_NEAR(between.r, 0.5f, 0.1f);
  EXPECT_NEAR(between.g, 0.5f, 0.1f);
}

TEST_P(RenderPipelineTest, CameraPositionAndSizeSetTheView) {
  Camera* camera = AddCamera("Camera", {-8, 0});
  AddLayer("Picture", Solid(4, 4, {0, 1, 0, 1}));
  camera->orthographicSize = 12;  // two pixels per world unit
  Draw(*camera);
  // World (0, 0) is 8 units right of the camera: pixel 32 + 16; the picture is 8 pixels wide.
  EXPECT_TRUE(Near(Pixel(45, 21), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(Pixel(51, 26), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(Pixel(42, 24), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(Pixel(54, 24), {0, 0, 1, 1}));
}

TEST_P(RenderPipelineTest, ViewportLimitsDrawingAndClearing) {
  Camera* camera = AddCamera("Camera");
  camera->viewport = {0.5f, 0, 0.5f, 1};  // the right half
  AddLayer("Picture", Solid(8, 8, {1, 0, 0, 1}));
  Draw(*camera);
  // The view is centred on the right half: x 32..63, centre 48.
  EXPECT_TRUE(Near(Pixel(48, 24), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(36, 5), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(Pixel(16, 24), {0, 0, 0, 0}));  // the left half is untouched
  EXPECT_TRUE(Near(Pixel(31, 24), {0, 0, 0, 0}));

  camera->viewport = {0, 0.5f, 1, 0.5f};  // the bottom half (y counts from the top)
  target->Resize(kTargetWidth, kTargetHeight);
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(32, 12), {0, 0, 0, 0}));
  EXPECT_TRUE(Near(Pixel(32, 36), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(2, 26), {0, 0, 1, 1}));
}

TEST_P(RenderPipelineTest, SortingOrderDecidesAndTiesKeepHierarchyOrder) {
  struct Case {
    int first, second;  // sortingOrder of the layer created first and of the one created second
    Color seen;
  };
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  const Case cases[] = {{0, 0, green}, {1, 0, red}, {0, 1, green}, {-3, -7, red}};
  Camera* camera = AddCamera("Camera");
  PictureLayer* first = AddLayer("First", Solid(16, 16, red));
  PictureLayer* second = AddLayer("Second", Solid(16, 16, green));
  for (const Case& c : cases) {
    first->sortingOrder = c.first;
    second->sortingOrder = c.second;
    Draw(*camera);
    EXPECT_TRUE(Near(Pixel(32, 24), c.seen)) << c.first << " vs " << c.second;
  }
}

TEST_P(RenderPipelineTest, ChildrenFollowTheirParentInHierarchyOrder) {
  Camera* camera = AddCamera("Camera");
  GameObject* group = scene->CreateObject("Group");
  group->localPosition = {-16, 0, 0};
  AddLayer("Child", Solid(8, 8, {1, 0, 0, 1}), {0, 0}, group);
  AddLayer("Later", Solid(8, 8, {0, 1, 0, 1}), {-16, 0});  // same place, after the group's subtree
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(16, 24), {0, 1, 0, 1}));
}

TEST_P(RenderPipelineTest, CamerasDrawOnlyTheLayersTheyList) {
  Camera* camera = AddCamera("Camera");
  PictureLayer* ui = AddLayer("Ui", Solid(8, 8, {1, 0, 0, 1}), {-16, 0});
  ui->gameObject().SetLayer("UI");
  AddLayer("Stage", Solid(8, 8, {0, 1, 0, 1}), {16, 0});
  camera->layers = {"Default"};
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(16, 24), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(Pixel(48, 24), {0, 1, 0, 1}));
  camera->layers = {};
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(16, 24), {1, 0, 0, 1}));
}

TEST_P(RenderPipelineTest, UnseenRenderablesNeverReachTheDevice) {
  Camera* camera = AddCamera("Camera");
  AddLayer("Visible", Solid(8, 8, {1, 0, 0, 1}));
  AddLayer("Outside", Solid(8, 8, {0, 1, 0, 1}), {100, 0});
  AddLayer("NoTexture", nullptr);
  AddLayer("Empty", Texture::Create(0, 0));
  PictureLayer* faded = AddLayer("Faded", Solid(8, 8, {0, 1, 0, 1}));
  faded->tintColor = {1, 1, 1, 0.5f};
  faded->fadeColor = {1, 1, 1, 0};
  PictureLayer* disabled = AddLayer("Disabled", Solid(8, 8, {0, 1, 0, 1}));
  disabled->SetEnabled(false);
  AddLayer("Inactive", Solid(8, 8, {0, 1, 0, 1}))->gameObject().SetActive(false);
  const RenderStats stats = Draw(*camera);
  EXPECT_EQ(stats.cameras, 1);
  EXPECT_EQ(stats.draws, 1);
  EXPECT_TRUE(Near(Pixel(32, 24), {1, 0, 0, 1}));
}

TEST_P(RenderPipelineTest, WhatAnOpaqueFullViewPictureHidesIsSkipped) {
  Camera* camera = AddCamera("Camera");
  AddLayer("Bottom", Solid(kTargetWidth, kTargetHeight, {1, 0, 0, 1}));
  PictureLayer* middle = AddLayer("Middle", Solid(kTargetWidth + 10, kTargetHeight + 10, {0, 1, 0, 1}));
  AddLayer("Top", Solid(8, 8, {1, 1, 1, 1}));
  RenderStats stats = Draw(*camera);
  EXPECT_EQ(stats.draws, 2);  // the middle layer and the small one above it
  EXPECT_TRUE(Near(Pixel(2, 2), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(Pixel(32, 24), {1, 1, 1, 1}));

  middle->fadeColor = {1, 1, 1, 0.5f};  // now the bottom shows through
  stats = Draw(*camera);
  EXPECT_EQ(stats.draws, 3);
  EXPECT_TRUE(Near(Pixel(2, 2), {0.5f, 0.5f, 0, 1}));
}

TEST_P(RenderPipelineTest, ClearModeNoneDrawsOverWhatIsThere) {
  Camera* first = AddCamera("First");
  AddLayer("Picture", Solid(8, 8, {1, 0, 0, 1}), {-16, 0});
  Draw(*first);
  first->gameObject().SetActive(false);
  Camera* second = AddCamera("Second", {-32, 0});  // sees the picture 32 units further right
  second->clearMode = "none";
  Draw(*second);
  EXPECT_TRUE(Near(Pixel(16, 24), {1, 0, 0, 1}));  // from the first drawing
  EXPECT_TRUE(Near(Pixel(48, 24), {1, 0, 0, 1}));  // drawn now
  EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 1, 1}));
}

TEST_P(RenderPipelineTest, MeshesDrawWithMaterialAndVertexColours) {
  Camera* camera = AddCamera("Camera");
  GameObject* o = scene->CreateObject("Mesh");
  auto* mesh = o->AddComponent<MeshRenderer>();
  mesh->SetQuad({20, 20});
  mesh->SetMainTexture(Solid(2, 2, {1, 1, 1, 1}));
  mesh->materialColor = {1, 0.5f, 0, 1};
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(32, 24), {1, 0.5f, 0, 1}));
  for (auto& v : mesh->mesh.vertices) v.color = {0, 1, 1, 1};
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(32, 24), {0, 0.5f, 0, 1}));
  mesh->mesh.indices = {0, 1, 9};  // a broken mesh draws nothing
  EXPECT_EQ(Draw(*camera).draws, 0);
}

TEST_P(RenderPipelineTest, UntexturedTranslucentMeshesBlendAfterAClear) {
  Camera* camera = AddCamera("Camera");
  camera->backgroundColor = {0, 0, 1, 1};
  GameObject* o = scene->CreateObject("Shade");
  auto* mesh = o->AddComponent<MeshRenderer>();
  mesh->SetQuad({20, 20});
  mesh->materialColor = {1, 0, 0, 0.5f};
  // Twice: the second frame's clear must not leave the device drawing colours unblended.
  Draw(*camera);
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(32, 24), {0.5f, 0, 0.5f, 1})) << "the shade hides the background instead of tinting it";
}

TEST_P(RenderPipelineTest, FrameDrawsCamerasInDepthOrder) {
  // The front camera comes first in the scene but draws last.
  Camera* front = AddCamera("Front");
  front->depth = 5;
  front->clearMode = "none";
  front->layers = {"UI"};
  Camera* back = AddCamera("Back");
  back->depth = 1;
  back->layers = {"Default"};
  AddLayer("Stage", Solid(kTargetWidth, kTargetHeight, {1, 0, 0, 1}));
  AddLayer("Ui", Solid(8, 8, {0, 1, 0, 1}))->gameObject().SetLayer("UI");
  const RenderStats stats = RenderFrame(*device, *scene);
  EXPECT_EQ(stats.cameras, 2);
  EXPECT_EQ(stats.draws, 2);
  ASSERT_TRUE(target->ReadPixels());
  EXPECT_TRUE(Near(Pixel(2, 2), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(32, 24), {0, 1, 0, 1}));
}

TEST_P(RenderPipelineTest, ReportsWhatTheyShow) {
  Camera* camera = AddCamera("Camera");
  camera->viewport = {0.1f, 0, 0.8f, 1};
  PictureLayer* layer = AddLayer("Picture", Solid(30, 20, {1, 1, 1, 1}));
  layer->tintColor = {0, 0, 0, 1};
  RecordingVisitor cameraReport, layerReport;
  camera->ReportState(cameraReport);
  layer->ReportState(layerReport);
  EXPECT_FLOAT_EQ(cameraReport.Get<float>("size"), 24);
  EXPECT_EQ(cameraReport.Get<Rect>("viewport"), (Rect{0.1f, 0, 0.8f, 1}));
  EXPECT_TRUE(cameraReport.Get<bool>("enabled"));
  EXPECT_EQ(layerReport.Get<std::vector<int>>("textureSize"), (std::vector<int>{30, 20}));
  EXPECT_EQ(layerReport.Get<Color>("tint"), (Color{0, 0, 0, 1}));
  EXPECT_EQ(layerReport.Get<Color>("fade"), (Color{1, 1, 1, 1}));
}

TEST_P(RenderPipelineTest, TexturesUploadOnlyWhenChangedAndSurviveTheirDevice) {
  Camera* camera = AddCamera("Camera");
  auto texture = Solid(8, 8, {1, 0, 0, 1});
  AddLayer("Picture", texture);
  Draw(*camera);
  EXPECT_EQ(texture->device(), device.get());
  texture->Fill({0, 1, 0, 1});  // a new version: uploaded again at the next draw
  Draw(*camera);
  EXPECT_TRUE(Near(Pixel(32, 24), {0, 1, 0, 1}));
  engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
  device.reset();
  EXPECT_EQ(texture->device(), nullptr);  // the handle is forgotten, not released twice
  EXPECT_FALSE(target->ReadPixels());
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderPipelineTest,
                         ::testing::Values(SdlRendererChoice::kSoftware, SdlRendererChoice::kAccelerated),
                         [](const auto& paramInfo) {
                           return paramInfo.param == SdlRendererChoice::kSoftware ? std::string("Software")
                                                                                  : std::string("Accelerated");
                         });

TEST(Camera, ViewportPixelsAndWorldMapping) {
  TempDir dir;
  auto engine = testing::MakeEngine(dir);
  Scene& scene = engine->SetScene(std::make_unique<Scene>(*engine, "test"));
  GameObject* o = scene.CreateObject("Camera");
  o->localPosition = {10, 5, 0};
  auto* camera = o->AddComponent<Camera>();
  camera->orthographicSize = 7.5f;
  camera->viewport = {0, 0.125f, 1, 0.75f};
  const IntSize screen{1920, 1440};
  EXPECT_EQ(camera->PixelRect(screen), (IntRect{0, 180, 1920, 1080}));
  // The camera's position maps to the viewport's centre; 7.5 units up to its top edge.
  const Affine2D m = camera->WorldToTarget(screen);
  const Vec2 centre = m.Apply({10, 5}), top = m.Apply({10, 12.5f});
  EXPECT_NEAR(centre.x, 960, 1e-3);
  EXPECT_NEAR(centre.y, 720, 1e-3);
  EXPECT_NEAR(top.y, 180, 1e-3);
  const Vec2 back = camera->TargetToWorld({1500, 300}, screen);
  const Vec2 again = m.Apply(back);
  EXPECT_NEAR(again.x, 1500, 1e-2);
  EXPECT_NEAR(again.y, 300, 1e-2);

  // Turned a quarter anticlockwise, the camera sees the world turned clockwise: world +x
  // points down the screen.
  o->localEulerAngles = {0, 0, 90};
  const Vec2 right = camera->WorldToTarget(screen).Apply({11, 5});
  EXPECT_NEAR(right.x, 960, 1e-2);
  EXPECT_NEAR(right.y, 720 + 1080 / 15.0f, 1e-2);
}

TEST(Camera, AllCamerasComeInDepthOrderAndMainCameraByTag) {
  TempDir dir;
  auto engine = testing::MakeEngine(dir);
  Scene& scene = engine->SetScene(std::make_unique<Scene>(*engine, "test"));
  auto add = [&](const char* name, float depth) {
    auto* c = scene.CreateObject(name)->AddComponent<Camera>();
    c->depth = depth;
    return c;
  };
  Camera* ui = add("UiCamera", 10);
  Camera* stage = add("StageCamera", 0);
  Camera* other = add("Other", 0);
  Camera* off = add("Off", -1);
  off->SetEnabled(false);
  EXPECT_EQ(AllCameras(scene), (std::vector<Camera*>{stage, other, ui}));
  EXPECT_EQ(MainCamera(scene), nullptr);
  other->gameObject().SetTag("MainCamera");
  EXPECT_EQ(MainCamera(scene), other);
  EXPECT_EQ(kClearModeNames.FromName("none"), ClearMode::kNone);
  EXPECT_FALSE(kClearModeNames.FromName("depth"));
  other->clearMode = "bogus";
  EXPECT_EQ(other->clear(), ClearMode::kColor);
}

}  // namespace
}  // namespace koma::engine
