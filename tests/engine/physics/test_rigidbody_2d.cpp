// Rigidbody2D: motion only at fixed steps, gravity by its scale, velocity in world units under
// scaled and rotated parents, positions set directly taken up, MovePosition, scene fields.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

// Checks where a Rigidbody2D puts its object after a known number of fixed steps. Frames of 1/60 s
// are fed to the engine, which runs a step for each 0.02 s gathered, so frames and steps don't
// line up: one frame gives no step, two give one, and 60 give 50. Tests set velocity, gravity
// scale or a target on the body, run frames, and compare the object's local or world position with
// the sum worked out by hand.
class Rigidbody2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing::MakeEngine(dir);
    // Every step count in these tests rests on this value; changing it changes the expected
    // positions.
    engine->time.fixedDeltaTime = 0.02;
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "stage"));
  }
  Rigidbody2D* AddBody(GameObject* parent = nullptr) {
    return scene->CreateObject("Part", parent)->AddComponent<Rigidbody2D>();
  }
  void Frames(int count, double dt = 1 / 60.0) {
    for (int i = 0; i < count; ++i) engine->Frame(dt);
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
};

TEST_F(Rigidbody2DTest, MovesOnlyAtFixedStepsByVelocityTimesTheStep) {
  Rigidbody2D* body = AddBody();
  body->gravityScale = 0;
  body->velocity = {2, -1};
  body->gameObject().localPosition = {5, 5, 3};
  Frames(1);  // 1/60 s: no fixed step due yet
  EXPECT_EQ(body->gameObject().localPosition, (Vec3{5, 5, 3}));
  Frames(1);  // 1/30 s: one step of 0.02 s
  EXPECT_NEAR(body->gameObject().localPosition.x, 5.04, 1e-5);
  EXPECT_NEAR(body->gameObject().localPosition.y, 4.98, 1e-5);
  // With the two frames before, this makes 60. Fifty steps of 0.02 s at velocity (2, -1) move the
  // body from (5, 5) to (7, 4).
  Frames(58);  // 1 s: 50 steps
  EXPECT_NEAR(body->gameObject().localPosition.x, 7, 1e-4);
  EXPECT_NEAR(body->gameObject().localPosition.y, 4, 1e-4);
  EXPECT_EQ(body->gameObject().localPosition.z, 3);  // depth is left alone
  EXPECT_EQ(body->velocity, (Vec2{2, -1}));
}

TEST_F(Rigidbody2DTest, GravityPullsByItsScale) {
  for (float scale : {0.0f, 1.0f, 0.5f, -2.0f}) {
    SCOPED_TRACE(scale);
    Rigidbody2D* body = AddBody();
    body->gravityScale = scale;
    Frames(30);  // 0.5 s: 25 steps
    const double g = -9.81 * scale, h = 0.02;
    const int n = 25;
    EXPECT_NEAR(body->velocity.y, g * h * n, 1e-4);
    // Semi-implicit steps: the velocity grows first, then moves the body.
    EXPECT_NEAR(body->gameObject().localPosition.y, g * h * h * n * (n + 1) / 2, 1e-4);
    EXPECT_EQ(body->velocity.x, 0);
    // Each scale gets a new body, starting at rest from the origin.
    body->gameObject().Destroy();
  }
}

TEST_F(Rigidbody2DTest, VelocityIsInWorldUnitsWhateverTheParent) {
  const struct {
    const char* name;
    Vec3 scale;
    float rotation;
    Vec2 velocity;
    Vec2 localPerSecond;
  } cases[] = {
      {"canvas at 1/72", {1 / 72.0f, 1 / 72.0f, 1}, 0, {2, 0}, {144, 0}},
      {"mirrored", {-1, 1, 1}, 0, {2, 0}, {-2, 0}},
      {"turned a quarter", {1, 1, 1}, 90, {1, 0}, {0, -1}},
      {"turned and doubled", {2, 2, 1}, 180, {0, 4}, {0, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = scene->CreateObject("Canvas");
    // The offset must have no effect: a velocity is turned and scaled into the parent's space, but
    // not shifted by its position.
    canvas->localPosition = {30, -7, 0};
    canvas->localScale = c.scale;
    canvas->localEulerAngles = {0, 0, c.rotation};
    Rigidbody2D* body = AddBody(canvas);
    body->gravityScale = 0;
    body->velocity = c.velocity;
    const Vec3 startWorld = body->gameObject().WorldPosition();
    Frames(60);  // 50 steps: 1 s
    // The local motion undoes the parent's transform. Under the half turn with scale 2, a world
    // velocity of (0, 4) turns to (0, -4) and halves to (0, -2).
    EXPECT_NEAR(body->gameObject().localPosition.x, c.localPerSecond.x, 1e-3);
    EXPECT_NEAR(body->gameObject().localPosition.y, c.localPerSecond.y, 1e-3);
    const Vec3 endWorld = body->gameObject().WorldPosition();
    EXPECT_NEAR(endWorld.x - startWorld.x, c.velocity.x, 1e-3);
    EXPECT_NEAR(endWorld.y - startWorld.y, c.velocity.y, 1e-3);
    canvas->Destroy();
  }
}

TEST_F(Rigidbody2DTest, APositionSetDirectlyIsWhereTheBodyGoesOnFrom) {
  Rigidbody2D* body = AddBody();
  body->gravityScale = 0;
  body->velocity = {100, 0};
  Frames(60);
  EXPECT_NEAR(body->gameObject().localPosition.x, 100, 1e-3);
  body->gameObject().localPosition = {-1920, 0, 0};  // a wrap-around by another component
  Frames(6);                                         // 0.1 s: 5 steps
  // Five steps of 2 units carry it from -1920 to -1910. A body that kept its own copy of the
  // position would jump back to about 110.
  EXPECT_NEAR(body->gameObject().localPosition.x, -1910, 1e-3);
}

TEST_F(Rigidbody2DTest, MovePositionPlacesTheBodyAtTheNextStepInsteadOfItsMotion) {
  GameObject* canvas = scene->CreateObject("Canvas");
  canvas->localPosition = {10, 20, 0};
  canvas->localScale = {0.5f, 0.5f, 1};
  Rigidbody2D* body = AddBody(canvas);
  body->gravityScale = 0;
  body->velocity = {1, 0};
  // The target is in world units. Under this canvas (14, 18) becomes local (4, -2) / 0.5 = (8,
  // -4).
  body->MovePosition({14, 18});
  Frames(1);
  EXPECT_EQ(body->position(), (Vec2{10, 20}));  // not yet: no step has come
  Frames(1);
  // Exactly 14: the velocity is not added in the step that places the body, or this would be
  // 14.02.
  EXPECT_NEAR(body->position().x, 14, 1e-5);
  EXPECT_NEAR(body->position().y, 18, 1e-5);
  EXPECT_NEAR(body->gameObject().localPosition.x, 8, 1e-5);
  EXPECT_NEAR(body->gameObject().localPosition.y, -4, 1e-5);
  Frames(1);  // 0.05 s: the second step moves again
  EXPECT_NEAR(body->position().x, 14.02, 1e-5);
}

TEST_F(Rigidbody2DTest, AParentSquashedFlatLeavesTheBodyWhereItIs) {
  GameObject* canvas = scene->CreateObject("Canvas");
  // A zero scale has no inverse, so no local position can produce the wanted world motion. The
  // body must keep its finite position, both when moving by velocity and after MovePosition.
  canvas->localScale = {0, 0, 1};
  Rigidbody2D* body = AddBody(canvas);
  body->velocity = {5, 5};
  body->gameObject().localPosition = {3, 4, 0};
  Frames(30);
  EXPECT_EQ(body->gameObject().localPosition, (Vec3{3, 4, 0}));
  body->MovePosition({1, 1});
  Frames(2);
  EXPECT_EQ(body->gameObject().localPosition, (Vec3{3, 4, 0}));
}

TEST(Rigidbody2DScene, FieldsComeFromTheSceneFile) {
  TempDir dir;
  dir.Write("game/scenes/stage.xml", R"(<scene>
  <object name="EffBgMovePart"><component type="Rigidbody2D" velocity="2 0" gravityScale="0"/></object>
</scene>)");
  auto engine = testing::MakeEngine(dir);
  ASSERT_TRUE(engine->LoadSceneNow("stage")) << engine->error();
  auto* body = engine->scene()->Find("EffBgMovePart")->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->velocity, (Vec2{2, 0}));
  EXPECT_EQ(body->gravityScale, 0);
  // These are names a scene file gives in a component's type attribute, so each must be registered
  // under exactly this spelling.
  for (const char* type : {"Rigidbody2D", "ParticleEmitter", "VideoPlayer"})
    EXPECT_TRUE(engine->registry.Has(type)) << type;
}

}  // namespace
}  // namespace koma::engine
