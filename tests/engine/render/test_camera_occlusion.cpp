// What a frame draws when screen cameras lie over one another: a camera whose viewport lies
// inside that of a later screen camera covering it with an opaque picture, or clearing it,
// draws nothing and uploads none of its pictures; translucent or partial covers, other
// viewports and cameras with a render target change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/backends/null/recording_render_device.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

constexpr int kScreenWidth = 64, kScreenHeight = 48;

enum class Picture {
  kCover,        // opaque, larger than any viewport
  kSmall,        // opaque, 8 x 8 at the camera's centre
  kTranslucent,  // as large as kCover at half alpha
  kCoverRotated  // kCover turned a little: it may not cover the corners, so it hides nothing
};

struct CameraSetup {
  float depth = 0;
  Picture picture = Picture::kSmall;
  bool clears = false;  // clearMode "color", else "none"
  Rect viewport{0, 0, 1, 1};
  bool renderTarget = false;
  bool enabled = true;
};

struct OcclusionCase {
  const char* name;
  std::vector<CameraSetup> cameras;  // in scene order
  std::vector<bool> drawn;           // whether each camera's picture is drawn
  // Clears beyond the frame's own: the cameras', and a new target's when first drawn into.
  int cameraClears;
};

class CameraOcclusion : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing::MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "test"));
  }
  void TearDown() override { engine->SetScene(std::make_unique<Scene>(*engine, "empty")); }

  // A camera (one world unit per screen pixel) that draws only its own layer, with one picture
  // on that layer.
  PictureLayer* AddCamera(const CameraSetup& setup, int index) {
    const std::string layerName = "Layer" + std::to_string(index);
    GameObject* cameraObject = scene->CreateObject("Camera" + std::to_string(index));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = kScreenHeight / 2.0f;
    camera->depth = setup.depth;
    camera->clearMode = setup.clears ? "color" : "none";
    camera->viewport = setup.viewport;
    camera->layers = {layerName};
    camera->SetEnabled(setup.enabled);
    if (setup.renderTarget) camera->SetTargetTexture(RenderTexture::Create(kScreenWidth, kScreenHeight));

    GameObject* pictureObject = scene->CreateObject("Picture" + std::to_string(index));
    pictureObject->SetLayer(layerName);
    auto* layer = pictureObject->AddComponent<PictureLayer>();
    const bool small = setup.picture == Picture::kSmall;
    auto texture = Texture::Create(small ? 8 : 4 * kScreenWidth, small ? 8 : 4 * kScreenHeight);
    texture->Fill({0.2f, 0.4f, 0.6f, 1});
    layer->SetTexture(texture);
    if (setup.picture == Picture::kTranslucent) layer->fadeColor = {1, 1, 1, 0.5f};
    if (setup.picture == Picture::kCoverRotated) pictureObject->localEulerAngles = {0, 0, 10};
    return layer;
  }
  static bool Uploaded(const PictureLayer* layer) { return layer->texture()->device() != nullptr; }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  // Counts what reaches it: clears, draws and the pictures uploaded.
  null::RecordingRenderDevice device{{kScreenWidth, kScreenHeight}};
};

TEST_F(CameraOcclusion, WhatALaterScreenCameraHidesIsNeitherDrawnNorUploaded) {
  const Rect leftHalf{0, 0, 0.5f, 1}, rightHalf{0.5f, 0, 0.5f, 1};
  const OcclusionCase cases[] = {
      {"an opaque cover hides the camera under it",
       {{0, Picture::kSmall, true}, {1, Picture::kCover}},
       {false, true},
       0},
      {"a small picture hides nothing", {{0, Picture::kSmall, true}, {1, Picture::kSmall}}, {true, true}, 1},
      {"a translucent cover hides nothing", {{0, Picture::kSmall, true}, {1, Picture::kTranslucent}}, {true, true}, 1},
      {"a turned cover hides nothing", {{0, Picture::kSmall, true}, {1, Picture::kCoverRotated}}, {true, true}, 1},
      {"a later camera that clears hides the one under it",
       {{0, Picture::kSmall, true}, {1, Picture::kSmall, true}},
       {false, true},
       1},
      {"depth decides, not scene order", {{5, Picture::kCover}, {1, Picture::kSmall, true}}, {true, false}, 0},
      {"a cover hides every camera under it",
       {{0, Picture::kSmall, true}, {1, Picture::kSmall}, {2, Picture::kCover}, {3, Picture::kSmall}},
       {false, false, true, true},
       0},
      {"a cover on part of the screen hides no camera on all of it",
       {{0, Picture::kSmall, true}, {1, Picture::kCover, false, leftHalf}},
       {true, true},
       1},
      {"a cover on all of the screen hides a camera on part of it",
       {{0, Picture::kSmall, true, leftHalf}, {1, Picture::kCover}},
       {false, true},
       0},
      {"a cover hides no camera on another part of the screen",
       {{0, Picture::kSmall, true, rightHalf}, {1, Picture::kCover, false, leftHalf}},
       {true, true},
       1},
      {"a camera drawing into a target is not hidden by a screen cover",
       {{0, Picture::kSmall, true, {0, 0, 1, 1}, true}, {1, Picture::kCover}},
       {true, true},
       2},
      {"a camera drawing into a target hides no screen camera",
       {{0, Picture::kSmall, true}, {1, Picture::kCover, true, {0, 0, 1, 1}, true}},
       {true, true},
       2},
      {"a disabled camera hides nothing",
       {{0, Picture::kSmall, true}, {1, Picture::kCover, true, {0, 0, 1, 1}, false, false}},
       {true, false},
       1},
  };
  for (const OcclusionCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, c.name));
    std::vector<PictureLayer*> layers;
    for (size_t i = 0; i < c.cameras.size(); ++i) layers.push_back(AddCamera(c.cameras[i], static_cast<int>(i)));
    device.ResetCounts();
    const RenderStats stats = RenderFrame(device, *scene);

    int drawn = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
      EXPECT_EQ(Uploaded(layers[i]), c.drawn[i]) << "camera " << i;
      drawn += c.drawn[i] ? 1 : 0;
    }
    EXPECT_EQ(stats.draws, drawn);
    EXPECT_EQ(device.counts().draws, drawn);
    EXPECT_EQ(device.counts().uploads, drawn);
    EXPECT_EQ(stats.cameras, drawn);  // each camera here draws its picture or nothing
    EXPECT_EQ(device.counts().clears - 1, c.cameraClears);
  }
}

TEST_F(CameraOcclusion, TheCameraUnderACoverDrawsAgainOnceTheCoverLetsItShowThrough) {
  PictureLayer* background = AddCamera({0, Picture::kCover, true}, 0);
  PictureLayer* cover = AddCamera({1, Picture::kCover}, 1);
  RenderFrame(device, *scene);
  EXPECT_FALSE(Uploaded(background));
  EXPECT_EQ(device.counts().draws, 1);

  cover->fadeColor = {1, 1, 1, 0.5f};  // fading out: the background shows through it
  device.ResetCounts();
  RenderFrame(device, *scene);
  EXPECT_TRUE(Uploaded(background));
  EXPECT_EQ(device.counts().draws, 2);

  cover->gameObject().SetActive(false);
  device.ResetCounts();
  RenderFrame(device, *scene);
  EXPECT_EQ(device.counts().draws, 1);
  EXPECT_EQ(device.counts().uploads, 0);  // the background's picture is on the device already
}

TEST_F(CameraOcclusion, ACameraDrawnOnItsOwnIsNeverHidden) {
  PictureLayer* background = AddCamera({0, Picture::kSmall, true}, 0);
  AddCamera({1, Picture::kCover}, 1);
  const RenderStats stats = RenderCamera(device, *AllCameras(*scene).front());
  EXPECT_EQ(stats.draws, 1);
  EXPECT_TRUE(Uploaded(background));
}

}  // namespace
}  // namespace koma::engine
