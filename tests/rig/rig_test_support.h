// Shared by the rig tests: an engine with a scene, small pictures written into its game
// folder, and a drawing device that records the triangles it is given (the null backend's).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/null/recording_render_device.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "rig/rig_model.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/support/png_file.h"

namespace koma::rig::testing {

using engine::testing::TempDir;

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = engine::testing::MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<engine::Scene>(*engine, "test"));
    root = scene->CreateObject("root");
    object = scene->CreateObject("model", root);
    model = object->AddComponent<RigModel>();
  }
  // A picture of `width` x `height` at game/PATH.png.
  void WritePicture(const std::string& path, int width, int height) {
    const std::vector<uint8_t> white(static_cast<size_t>(width) * height * 4, 255);
    koma::testing::WritePng(dir.path() / "game" / (path + ".png"), white, width, height);
  }
  void Load(const std::string& json) {
    std::string error;
    ASSERT_TRUE(model->LoadModel(json, "model.json", &error)) << error;
  }
  // Draws the model (or `other`) with world units as target pixels (y up, no flip) into the
  // recorder.
  void DrawModel(RigModel* other = nullptr) {
    auto* cameraObject = scene->CreateObject("camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::DrawContext context(device, *camera, engine::Affine2D{}, {-500, -500, 1000, 1000});
    (other ? other : model)->Draw(context);
  }

  TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  engine::Scene* scene = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* object = nullptr;
  RigModel* model = nullptr;
  engine::null::RecordingRenderDevice device{{1000, 1000}};
};

}  // namespace koma::rig::testing
