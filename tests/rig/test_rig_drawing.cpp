// Drawing a rigged model through its display object, and the frame order with an animator:
// animation in Update, overrides in LateUpdate, drawing from the final values.
#include <gtest/gtest.h>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_components.h"
#include "rig/rig_components.h"
#include "tests/rig/rig_test_support.h"

namespace koma::rig {
namespace {

using testing::RigTest;

// Two parts on one picture; the body's centre is the object's origin, the head's top-left
// corner is at (-0.25, 1) units.
constexpr const char* kModel = R"({
  "canvas": {"width": 200, "height": 200},
  "parameters": [{"id": "Move", "min": -1, "max": 1}, {"id": "Turn", "min": -90, "max": 90}],
  "parts": [
    {"id": "body", "texture": "tex/atlas", "rect": [50, 50, 100, 100], "pivot": [100, 150], "opacity": 0.5},
    {"id": "head", "texture": "tex/atlas", "rect": [75, 0, 50, 50], "parent": "body"}
  ],
  "bindings": [
    {"parameter": "Move", "part": "body", "property": "translation", "keys": [[-1, [-100, 0]], [1, [100, 0]]]},
    {"parameter": "Turn", "part": "head", "property": "rotation", "keys": [[-90, -90], [90, 90]]}
  ]
})";

class RigDrawingTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    WritePicture("tex/atlas", 4, 4);
    Load(kModel);
    displayObject = scene->CreateObject("display", root);
    displayObject->localPosition = {2, 0, 0};
    displayObject->localScale = {2, 2, 1};
    renderer = displayObject->AddComponent<engine::MeshRenderer>();
    model->display = "display";
  }
  engine::Vec2 HeadTopLeft() const {
    const auto& v = device.draws().at(0).vertices.at(4);
    return {v.x, v.y};
  }
  engine::GameObject* displayObject = nullptr;
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(RigDrawingTest, DrawsOneMeshPerTextureRunThroughTheDisplayTransformAndColour) {
  renderer->materialColor = {0.5f, 1, 1, 1};
  DrawModel();
  ASSERT_EQ(device.draws().size(), 1u);
  const auto& draw = device.draws()[0];
  ASSERT_EQ(draw.vertices.size(), 8u);
  EXPECT_NE(draw.texture, 0u);
  EXPECT_NEAR(HeadTopLeft().x, 2 - 0.5f, 1e-4f);
  EXPECT_NEAR(HeadTopLeft().y, 2, 1e-4f);
  EXPECT_EQ(draw.vertices[0].r, 128);  // the material's red
  EXPECT_EQ(draw.vertices[0].a, 128);  // the part's opacity 0.5
  EXPECT_EQ(draw.vertices[4].a, 128);  // the head inherits the body's opacity
  EXPECT_EQ(device.counts().targets, 0) << "an opaque model draws straight onto the target";
}

TEST_F(RigDrawingTest, AFadingModelIsDrawnOpaqueIntoATargetOfItsOwnSizeThatIsBlendedAtItsAlpha) {
  renderer->materialColor = {0.5f, 1, 1, 0.5f};
  model->opacity = 0.8f;
  DrawModel();
  // The model covers x 1..3 and y -1..2 in target pixels (body 2 x 2 about (2, 0), head above).
  ASSERT_EQ(device.draws().size(), 2u);
  const auto& parts = device.draws()[0];
  const auto& picture = device.draws()[1];
  const auto& created = device.textures().at(picture.texture);
  EXPECT_TRUE(created.renderTarget);
  EXPECT_EQ(created.size, (engine::IntSize{2, 3})) << "the size the model covers, not the screen's";
  EXPECT_EQ(parts.vertices[0].r, 128) << "tinted in the target";
  EXPECT_EQ(parts.vertices[0].a, 128) << "only the part's own opacity in the target";
  // The parts land in the target's own pixels, the picture where the model stands.
  EXPECT_NEAR(parts.vertices[4].x, 1.5f - 1, 1e-4f);
  EXPECT_NEAR(parts.vertices[4].y, 2 + 1, 1e-4f);
  ASSERT_EQ(picture.vertices.size(), 4u);
  for (const auto& corner : picture.vertices) {
    EXPECT_EQ(corner.a, 102) << "material 0.5 x model 0.8";
    EXPECT_EQ(corner.r, 255) << "the tint is in the picture already";
  }
  EXPECT_FLOAT_EQ(std::min(picture.vertices[0].x, picture.vertices[2].x), 1);
  EXPECT_FLOAT_EQ(std::max(picture.vertices[0].y, picture.vertices[2].y), 2);
  // The device is handed back to the target it was drawing into.
  const auto lines = device.CallLines();
  std::vector<std::string> targets;
  for (const auto& line : lines)
    if (line.rfind("target ", 0) == 0) targets.push_back(line);
  ASSERT_GE(targets.size(), 2u);
  EXPECT_EQ(targets.front(), "target " + std::to_string(picture.texture));
  EXPECT_EQ(targets.back(), "target 0");

  // A second fading model, larger, takes its turn in the same target, grown to its size (the
  // first moves to the grown one at its next draw).
  auto* other = scene->CreateObject("other", root)->AddComponent<RigModel>();
  std::string error;
  ASSERT_TRUE(other->LoadModel(kModel, "other.json", &error)) << error;
  other->gameObject().localScale = {3, 3, 1};
  other->opacity = 0.5f;
  for (int frame = 0; frame < 2; ++frame) {
    DrawModel();
    DrawModel(other);
  }
  int madeTargets = 0;
  for (const auto& [handle, texture] : device.textures()) madeTargets += texture.renderTarget ? 1 : 0;
  EXPECT_EQ(madeTargets, 1) << "one target for all the fading models";
  EXPECT_EQ(device.draws().back().texture, device.draws()[device.draws().size() - 3].texture);

  renderer->materialColor = {1, 1, 1, 1};
  model->opacity = 1;
  other->opacity = 1;
  DrawModel();
  DrawModel(other);
  for (const auto& [handle, texture] : device.textures())
    EXPECT_FALSE(texture.renderTarget) << "opaque models let the target go";
}

// A model that grows a little every frame while it fades (a character coming closer) does not
// make a new target every frame: the shared target grows by half at least when it must grow.
TEST_F(RigDrawingTest, AFadingModelThatGrowsEveryFrameMakesAFewTargetsNotOneAFrame) {
  renderer->materialColor = {1, 1, 1, 0.5f};
  for (int frame = 0; frame < 40; ++frame) {
    displayObject->localScale = {2 + 0.25f * frame, 2 + 0.25f * frame, 1};
    DrawModel();
  }
  EXPECT_LE(device.counts().creates, 8) << "targets made over 40 frames of growth";
  const auto& picture = device.draws().back();
  const auto& target = device.textures().at(picture.texture);
  EXPECT_GE(target.size.width, 12) << "the last target still holds the whole model (12 x 18 pixels)";
  EXPECT_GE(target.size.height, 18);
}

TEST_F(RigDrawingTest, ATurnAboutTheVerticalAxisMirrorsAndAQuarterTurnShowsItEdgeOn) {
  struct Case {
    float yAngle;
    float x;
  };
  for (const Case& c : {Case{180, 2 + 0.5f}, Case{90, 2}, Case{0, 2 - 0.5f}}) {
    SCOPED_TRACE(c.yAngle);
    device.ClearCalls();
    displayObject->localEulerAngles = {0, c.yAngle, 0};
    DrawModel();
    EXPECT_NEAR(HeadTopLeft().x, c.x, 1e-4f);
    EXPECT_NEAR(HeadTopLeft().y, 2, 1e-4f);
  }
}

TEST_F(RigDrawingTest, TheModelsOwnTransformAppliesInsideTheDisplays) {
  object->localPosition = {0.5f, 0, 0};
  DrawModel();
  EXPECT_NEAR(HeadTopLeft().x, 2 + 2 * (0.5f - 0.25f), 1e-4f);
}

TEST_F(RigDrawingTest, NothingIsDrawnWhileTheDisplayColourIsTransparent) {
  renderer->materialColor = {1, 1, 1, 0};
  DrawModel();
  EXPECT_TRUE(device.draws().empty());
}

TEST_F(RigDrawingTest, WithoutItsDisplayObjectTheModelDrawsAtItsOwnObjectUntinted) {
  model->display = "elsewhere";
  DrawModel();
  ASSERT_EQ(device.draws().size(), 1u);
  EXPECT_NEAR(HeadTopLeft().x, -0.25f, 1e-4f);
  EXPECT_EQ(device.draws()[0].vertices[4].a, 128);
}

TEST_F(RigDrawingTest, PartsWhosePictureIsMissingAreNotDrawn) {
  Load(R"({"canvas": {"width": 10, "height": 10},
           "parts": [{"id": "a", "texture": "tex/missing", "rect": [0, 0, 5, 5]},
                     {"id": "b", "texture": "tex/atlas", "rect": [0, 0, 5, 5]}]})");
  DrawModel();
  ASSERT_EQ(device.draws().size(), 1u);
  EXPECT_EQ(device.draws()[0].vertices.size(), 4u);
}

// Sets parameters after the frame's animation, as a game component does.
class LateSetter : public engine::Component {
  KOMA_COMPONENT(LateSetter)
 public:
  RigModel* model = nullptr;
  void LateUpdate() override {
    model->FindParameter("Move")->SetValue(-1);
    model->FindParameter("Turn")->SetValue(30);
  }
};

TEST_F(RigDrawingTest, AnOverrideAfterTheAnimationIsWhatTheFrameDraws) {
  auto* animator = object->AddComponent<engine::Animator>();
  std::string error;
  ASSERT_TRUE(animator->LoadAsset(R"({"clips": {"c": {"length": 1, "curves": {"Move": [[0, 0.5]]}}},
                                      "layers": [{"name": "base", "states": [{"name": "s", "clip": "c"}]}]})",
                                  "a.json", &error))
      << error;
  engine->Frame(0.1);
  EXPECT_FLOAT_EQ(model->FindParameter("Move")->value(), 0.5f);  // the animator found the model itself
  auto* setter = object->AddComponent<LateSetter>();
  setter->model = model;
  engine->Frame(0.1);
  DrawModel();
  EXPECT_FLOAT_EQ(model->pose()->parts()[0].translation.x, -100.0f);
  EXPECT_FLOAT_EQ(model->pose()->parts()[1].rotation, 30.0f);
}

TEST(RigSceneTest, ModelAndAnimatorLoadFromASceneFileAndWorkTogether) {
  engine::testing::TempDir dir;
  auto engine = engine::testing::MakeEngine(dir);
  engine::RegisterRenderComponents(engine->registry);
  engine::RegisterAnimComponents(engine->registry);
  RegisterRigComponents(engine->registry);
  dir.Write("game/rig/chara.json", kModel);
  dir.Write("game/rig/chara_anim.json", R"({"clips": {"c": {"length": 2, "curves": {"Turn": [[0, 0], [2, 90]]}}},
      "layers": [{"name": "base", "states": [{"name": "s", "clip": "c"}]}]})");
  dir.Write("game/scenes/stage.xml", R"(<scene>
  <object name="chara">
    <object name="display"><component type="MeshRenderer"/></object>
    <object name="pose_a"><component type="RigModel" model="rig/chara" display="display"/>
      <component type="Animator" asset="rig/chara_anim"/></object>
  </object>
</scene>)");
  ASSERT_TRUE(engine->LoadSceneNow("stage")) << engine->error();
  engine->Frame(1);
  auto* model = engine->scene()->Find("chara/pose_a")->GetComponent<RigModel>();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->loaded());
  EXPECT_NEAR(model->FindParameter("Turn")->value(), 45.0f, 1e-3f);
}

}  // namespace
}  // namespace koma::rig
