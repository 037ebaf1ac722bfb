// A rigged model's atlases: loaded at its first visible draw rather than with the model file,
// shared with every other model on the same atlas, and let go with the last model using them.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture_cache.h"
#include "tests/rig/rig_test_support.h"

namespace koma::rig {
namespace {

using testing::RigTest;

// Two parts on one atlas and one on another.
constexpr const char* kModel = R"({
  "canvas": {"width": 100, "height": 100},
  "parts": [
    {"id": "body", "texture": "tex/atlas", "rect": [0, 0, 50, 50], "order": 1},
    {"id": "head", "texture": "tex/atlas", "rect": [50, 0, 50, 50], "order": 2},
    {"id": "tail", "texture": "tex/tail", "rect": [0, 50, 50, 50], "order": 3}
  ]
})";

class RigTexturesTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    WritePicture("tex/atlas", 8, 4);
    WritePicture("tex/tail", 2, 2);
  }
  // A second model (another pose of the same character) beside the first.
  RigModel* SecondModel() {
    auto* second = scene->CreateObject("model2", root)->AddComponent<RigModel>();
    std::string error;
    EXPECT_TRUE(second->LoadModel(kModel, "model2.json", &error)) << error;
    return second;
  }
  // Pictures the test's engine holds now (its cache began empty).
  size_t NewTextures() const { return engine->assets().textureCache().liveCount(); }
};

TEST_F(RigTexturesTest, AtlasesAreLoadedAtTheFirstVisibleDrawNotWithTheModel) {
  Load(kModel);
  EXPECT_EQ(NewTextures(), 0u);

  auto* display = scene->CreateObject("display", root);
  auto* renderer = display->AddComponent<engine::MeshRenderer>();
  model->display = "display";
  renderer->materialColor = {1, 1, 1, 0};  // on the stage but not shown yet
  DrawModel();
  EXPECT_EQ(NewTextures(), 0u);
  EXPECT_TRUE(device.draws().empty());

  renderer->materialColor = {1, 1, 1, 1};
  DrawModel();
  EXPECT_EQ(NewTextures(), 2u);
  EXPECT_EQ(device.draws().size(), 2u);  // the body and head share a batch, the tail has its own
  EXPECT_EQ(device.counts().uploads, 2);
}

TEST_F(RigTexturesTest, ModelsOnOneAtlasShareItsTextureAndItsGpuCopy) {
  Load(kModel);
  RigModel* second = SecondModel();
  ASSERT_EQ(model->textures().size(), 2u);
  EXPECT_EQ(second->textures(), model->textures());
  EXPECT_EQ(NewTextures(), 2u);

  DrawModel();
  DrawModel(second);
  ASSERT_EQ(device.draws().size(), 4u);
  EXPECT_EQ(device.draws()[2].texture, device.draws()[0].texture);
  EXPECT_EQ(device.draws()[3].texture, device.draws()[1].texture);
  EXPECT_EQ(device.counts().uploads, 2);             // each atlas went to the GPU once
  EXPECT_FALSE(model->textures()[0]->pixelsHeld());  // and keeps its pixels there only
}

TEST_F(RigTexturesTest, AnAtlasGoesWithTheLastModelUsingIt) {
  Load(kModel);
  RigModel* second = SecondModel();
  model->textures();
  std::weak_ptr<engine::Texture> atlas = second->textures()[0];
  Load(R"({"canvas": {"width": 10, "height": 10},
           "parts": [{"id": "a", "texture": "tex/tail", "rect": [0, 0, 2, 2]}]})");
  model->textures();
  EXPECT_FALSE(atlas.expired());  // the second model still draws with it
  second->gameObject().Destroy();
  engine->Frame(1.0 / 60);  // objects marked for removal go at the end of the frame
  EXPECT_TRUE(atlas.expired());
  EXPECT_EQ(NewTextures(), 1u);  // the tail, still used by the first model
}

}  // namespace
}  // namespace koma::rig
