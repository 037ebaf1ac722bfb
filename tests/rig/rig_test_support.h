// Shared by the rig tests: an engine with a scene, small pictures written into its game
// folder, and a drawing device that records the triangles it is given.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "rig/rig_model.h"
#include "tests/engine/engine_test_support.h"

namespace koma::rig::testing {

using engine::testing::TempDir;

// Keeps the triangles of every draw and counts texture uploads; textures are handed out and
// forgotten.
class RecordingDevice : public engine::RenderDevice {
 public:
  struct Draw {
    engine::GpuTexture texture;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
  };
  std::vector<Draw> draws;
  int uploads = 0;

  engine::GpuTexture CreateTexture(int, int, bool) override { return ++lastTexture_; }
  void UploadTexture(engine::GpuTexture, const uint8_t*, int, int) override { ++uploads; }
  void DestroyTexture(engine::GpuTexture) override {}
  engine::IntSize OutputSize() const override { return {1000, 1000}; }
  void SetTarget(engine::GpuTexture) override {}
  void SetViewport(engine::IntRect) override {}
  void Clear(engine::Color) override {}
  void DrawTriangles(engine::GpuTexture texture, const engine::Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override {
    draws.push_back({texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}});
  }
  bool ReadPixels(std::vector<uint8_t>&, engine::IntSize&) override { return false; }
  void Present() override {}

 private:
  engine::GpuTexture lastTexture_ = 0;
};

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
    engine::Texture picture(width, height);
    picture.Fill({1, 1, 1, 1});
    const auto png = picture.EncodeToPNG();
    dir.Write("game/" + path + ".png", std::string(png.begin(), png.end()));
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
  RecordingDevice device;
};

}  // namespace koma::rig::testing
