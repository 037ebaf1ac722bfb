// The eased movers: the smoothing and bounded steps, ObjMoveCtrl, ObjMoveLinearCtrl and
// CameraMoveCtrl on objects stepped at a fixed frame time.
#include <cmath>

#include "engine/render/camera.h"
#include "game/stage/camera_move_ctrl.h"
#include "game/stage/obj_move_ctrl.h"
#include "game/stage/obj_move_linear_ctrl.h"
#include "game/stage/smoothing_step.h"
#include "tests/game/stage/stage_test_support.h"

namespace koma::game::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(SmoothingStep, ApproachesWithoutOvershootOrTurningBack) {
  struct Case {
    float from, to, smoothTime;
  };
  for (const Case c : {Case{0, 100, 1}, Case{100, -3, 0.2f}, Case{5, 5.5f, 4}, Case{-40, -41, 0}}) {
    float value = c.from, velocity = 0;
    for (int i = 0; i < 2000; ++i) {
      const float next = SmoothingStep(value, c.to, velocity, c.smoothTime, 100000, 4 * float(kDt));
      // Never past the target, never away from it.
      EXPECT_LE(std::abs(next - c.to), std::abs(value - c.to)) << c.from << " -> " << c.to;
      EXPECT_GE((next - c.to) * (c.from - c.to), 0) << c.from << " -> " << c.to << " at " << next;
      value = next;
    }
    EXPECT_NEAR(value, c.to, 1e-3) << "never came near: " << c.from << " -> " << c.to;
  }
}

TEST(SmoothingStep, SpeedLimitCapsTheDistanceStillToGo) {
  // With M = 1 and T = 1 the distance taken into account is at most 1: a target 1000 away is
  // approached as if it were 1 away, so the first step is tiny.
  float velocity = 0;
  const float limited = SmoothingStep(0, 1000, velocity, 1, 1, 0.1f);
  float free = 0;
  const float unlimited = SmoothingStep(0, 1000, free, 1, 100000, 0.1f);
  EXPECT_GT(limited, 0);
  EXPECT_LT(limited, 1);
  EXPECT_GT(unlimited, 10);
  Vec2 v{0, 0};
  const Vec2 vector = SmoothingStep(Vec2{0, 0}, Vec2{300, 400}, v, 1, 1, 0.1f);
  // The vector's distance is limited by its length (500 → 1), keeping its direction.
  EXPECT_NEAR(vector.y / vector.x, 400.0f / 300.0f, 1e-4);
  EXPECT_LT(std::hypot(vector.x, vector.y), 1);
}

TEST(BoundedStep, MovesByTheBoundAndLandsOnTheTargetWithinReach) {
  struct Case {
    Vec2 from, to;
    float bound;
    Vec2 expected;
  };
  for (const Case c :
       {Case{{0, 0}, {3, 4}, 1, {0.6f, 0.8f}}, Case{{0, 0}, {3, 4}, 5, {3, 4}}, Case{{0, 0}, {3, 4}, INFINITY, {3, 4}},
        Case{{2, 2}, {2, 2}, 0, {2, 2}}, Case{{10, 0}, {0, 0}, 2.5f, {7.5f, 0}}}) {
    const Vec2 r = BoundedStep(c.from, c.to, c.bound);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5);
  }
}

class Movers : public StageTest {};

TEST_F(Movers, ObjMoveCtrlWithTimeFactorAtOrBelowZeroIsAtItsTargetAfterOneFrame) {
  for (const float factor : {0.0f, -1.0f, 0.01f}) {
    auto* o = Object("Display");
    o->localPosition = {10, 20, 3};
    auto* mover = o->AddComponent<ObjMoveCtrl>();
    Frames(1);
    mover->StartToMove({-300, 40}, {2, 2}, factor, true);
    EXPECT_TRUE(mover->GetMovingState());
    Frames(1);
    EXPECT_FALSE(mover->GetMovingState()) << factor;
    EXPECT_EQ(o->localPosition, (Vec3{-300, 40, 3})) << factor;
    EXPECT_EQ(o->localScale, (Vec3{2, 2, 0})) << factor;
    o->Destroy();
  }
}

TEST_F(Movers, ObjMoveCtrlEasesKeepingDepthAndArrivesExactly) {
  auto* o = Object("Display");
  o->localPosition = {0, 0, -2};
  auto* mover = o->AddComponent<ObjMoveCtrl>();
  Frames(1);
  mover->StartToMove({500, -100}, {1, 1}, 0.5f, true);
  o->localPosition.z = 7;  // a later change of depth is not what the move keeps
  float lastX = 0;
  int frames = 0;
  while (mover->GetMovingState() && frames < 600) {
    Frames(1);
    ++frames;
    EXPECT_EQ(o->localPosition.z, -2);
    EXPECT_EQ(o->localScale.z, 0);
    EXPECT_GE(o->localPosition.x, lastX);  // never back, never past
    EXPECT_LE(o->localPosition.x, 500);
    lastX = o->localPosition.x;
  }
  EXPECT_FALSE(mover->GetMovingState());
  EXPECT_EQ(o->localPosition, (Vec3{500, -100, -2}));
  // A tf of 0.5 behaves like 0.125 s of smoothing: the move takes well under two seconds.
  EXPECT_GT(frames, 5);
  EXPECT_LT(frames, 128);
}

TEST_F(Movers, ObjMoveCtrlEasesAZoomAllTheWayToItsEnd) {
  // A character zooming from its natural size to one and a half: the move ends on the target,
  // and its last frame jumps no further than the frames before it moved, give or take a
  // thousandth of the size: no snap at the end.
  struct Case {
    Vec2 fromScale, toScale;
    float smoothTime;
  };
  for (const Case c : {Case{{1, 1}, {1.5f, 1.5f}, 1}, Case{{2, 2}, {1, 1}, 3}, Case{{1, 1}, {1.2f, 1.2f}, 0.5f}}) {
    auto* o = Object("Display");
    o->localScale = {c.fromScale.x, c.fromScale.y, 0};
    auto* mover = o->AddComponent<ObjMoveCtrl>();
    Frames(1);
    mover->StartToMove({0, 0}, c.toScale, c.smoothTime, true);
    float previous = 0, last = 0;
    int frames = 0;
    while (mover->GetMovingState() && frames < 4000) {
      const float before = o->localScale.x;
      Frames(1);
      ++frames;
      previous = last;
      last = std::abs(o->localScale.x - before);
    }
    ASSERT_FALSE(mover->GetMovingState()) << c.smoothTime;
    EXPECT_EQ(o->localScale.x, c.toScale.x);
    EXPECT_LE(last, previous + 0.001f) << "the zoom snapped to its end, tf " << c.smoothTime;
    o->Destroy();
  }
}

TEST_F(Movers, StartToMoveWithMovingDisabledStopsWhereTheObjectIs) {
  auto* smooth = Object("Smooth");
  auto* linear = Object("Linear");
  auto* s = smooth->AddComponent<ObjMoveCtrl>();
  auto* l = linear->AddComponent<ObjMoveLinearCtrl>();
  Frames(1);
  s->StartToMove({1000, 0}, {1, 1}, 2, true);
  l->StartToMove({1000, 0}, {1, 1}, 60, true);
  Frames(10);
  const Vec3 sAt = smooth->localPosition, lAt = linear->localPosition;
  ASSERT_GT(sAt.x, 0);
  ASSERT_GT(lAt.x, 0);
  s->StartToMove({-5, -5}, {3, 3}, 1, false);
  l->StartToMove({-5, -5}, {3, 3}, 1, false);
  Frames(10);
  EXPECT_EQ(smooth->localPosition, sAt);
  EXPECT_EQ(linear->localPosition, lAt);
  EXPECT_FALSE(s->GetMovingState());
  EXPECT_FALSE(l->GetMovingState());
  // The old targets stay: nothing of the refused call was taken.
  EXPECT_EQ(s->endLocPos, (Vec2{1000, 0}));
  EXPECT_EQ(l->endLocPos, (Vec2{1000, 0}));
}

TEST_F(Movers, ObjMoveLinearCtrlRunsAtTheSpeedOfItsTimeFactor) {
  struct Case {
    float timeFactor;
    float unitsPerSecond;
  };
  for (const Case c : {Case{2, 2934}, Case{1, 5868}, Case{5868, 1}}) {
    auto* o = Object("Shade");
    o->localPosition = {0, 0, 4};
    auto* mover = o->AddComponent<ObjMoveLinearCtrl>();
    Frames(1);
    mover->StartToMove({100000, 0}, {1, 1}, c.timeFactor, true);
    Frames(32);  // half a second
    EXPECT_NEAR(o->localPosition.x, c.unitsPerSecond * 0.5f, c.unitsPerSecond * 1e-4) << c.timeFactor;
    EXPECT_EQ(o->localPosition.z, 0);  // the linear mover does not keep depth
    o->Destroy();
  }
}

TEST_F(Movers, ObjMoveLinearCtrlWithZeroOrNegativeTimeIsAtItsTargetAfterOneFrame) {
  for (const float factor : {0.0f, -3.0f, 1e30f}) {
    auto* o = Object("Shade");
    o->localPosition = {-1500, 300, 2};
    o->localScale = {1, 1, 1};
    auto* mover = o->AddComponent<ObjMoveLinearCtrl>();
    Frames(1);
    mover->StartToMove({800, -200}, {1, 1}, factor, true);
    Frames(1);
    EXPECT_FALSE(mover->GetMovingState()) << factor;
    EXPECT_EQ(o->localPosition, (Vec3{800, -200, 0})) << factor;
    EXPECT_EQ(o->localScale, (Vec3{1, 1, 0})) << factor;  // the scale's depth is written as 0
    o->Destroy();
  }
}

class CameraMoves : public StageTest {
 protected:
  void SetUp() override {
    cameraObject = Object("MainCamera");
    cameraObject->localPosition = {0, 0, -10};
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 7.5f;
    mover = cameraObject->AddComponent<CameraMoveCtrl>();
    for (const char* name : {"CGCamera", "SDOCamera"})
      children.push_back(Object(name, cameraObject)->AddComponent<engine::Camera>());
    Frames(1);
  }
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  CameraMoveCtrl* mover = nullptr;
  std::vector<engine::Camera*> children;
};

TEST_F(CameraMoves, TheTargetIsTheDesignedPlaceWhateverTheLetterbox) {
  // The viewports of 1920 x 1080, 2560 x 1080 and 1280 x 1024.
  for (const engine::Rect viewport :
       {engine::Rect{0, 0, 1, 1}, engine::Rect{0.125f, 0, 0.75f, 1}, engine::Rect{0, 0.1484375f, 1, 0.703125f}}) {
    camera->viewport = viewport;
    mover->StartToMove({40, 100}, 5, 1, true);
    EXPECT_EQ(mover->endLocPos, (Vec2{40, 100})) << viewport.width << " x " << viewport.height;
  }
}

TEST_F(CameraMoves, PlacingAtOnceStopsTheMoveAndSizesTheLayerCameras) {
  mover->StartToMove({3, -2}, 4, 2, true);
  Frames(20);
  ASSERT_LT(children.front()->orthographicSize, 7.5f);
  PlaceCameraAt(*cameraObject, {0, 0}, 7.5f);
  EXPECT_FALSE(mover->GetMovingState());
  Frames(5);
  EXPECT_EQ(cameraObject->localPosition, (Vec3{0, 0, -10}));
  EXPECT_EQ(camera->orthographicSize, 7.5f);
  for (const auto* child : children) EXPECT_EQ(child->orthographicSize, 7.5f);
}

TEST_F(CameraMoves, ArrivesExactlyWithChildSizesFollowingEveryFrame) {
  mover->StartToMove({0.5f, 0.8f}, 5, 1, true);
  int frames = 0;
  while (mover->GetMovingState() && frames < 2000) {
    Frames(1);
    ++frames;
    for (const auto* child : children) ASSERT_EQ(child->orthographicSize, camera->orthographicSize) << frames;
    EXPECT_EQ(cameraObject->localPosition.z, -10);
  }
  EXPECT_FALSE(mover->GetMovingState());
  EXPECT_EQ(cameraObject->localPosition, (Vec3{0.5f, 0.8f, -10}));
  EXPECT_EQ(camera->orthographicSize, 5);
  for (const auto* child : children) EXPECT_EQ(child->orthographicSize, 5);
}

TEST_F(CameraMoves, TimeFactorZeroSnapsAtTheNextFrame) {
  mover->StartToMove({3, -2}, 6, 0, true);
  Frames(1);
  EXPECT_FALSE(mover->GetMovingState());
  EXPECT_EQ(cameraObject->localPosition, (Vec3{3, -2, -10}));
  EXPECT_EQ(camera->orthographicSize, 6);
  for (const auto* child : children) EXPECT_EQ(child->orthographicSize, 6);
}

}  // namespace
}  // namespace koma::game::testing
