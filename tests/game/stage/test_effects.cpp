// Shakes, the endless swing, the scrolling part's wrap, the frame animations, the layer
// cameras and the picture fades, stepped at 1/64 s a frame.
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/stage/bg_move_part_moving_ctrl.h"
#include "game/stage/camera_for_cg_ctrl.h"
#include "game/stage/camera_for_sdo_ctrl.h"
#include "game/stage/camera_shake_ctrl.h"
#include "game/stage/eff_anime_ctrl.h"
#include "game/stage/layer_primitives.h"
#include "game/stage/loading_animation_ctrl.h"
#include "game/stage/picture_fader.h"
#include "game/stage/set_camera_swing.h"
#include "tests/game/stage/stage_test_support.h"

namespace koma::game::testing {
namespace {

using engine::Vec3;

// The tests start from a camera at rest at (1, 2, -10), away from the origin so that a return to
// zero is not taken for a return to rest. The frame in SetUp starts the component before the first
// CameraShake call.
class Shakes : public StageTest {
 protected:
  void SetUp() override {
    camera = Object("MainCamera");
    camera->localPosition = {1, 2, -10};
    shake = camera->AddComponent<CameraShakeCtrl>();
    Frames(1);
  }
  engine::GameObject* camera = nullptr;
  CameraShakeCtrl* shake = nullptr;
};

TEST_F(Shakes, DurationOverFactorIsHowLongItLastsAndTheCameraEndsExactlyWhereItWas) {
  struct Case {
    float duration, amplitude, factor;
    int framesShaking;  // duration / factor at 64 frames a second
  };
  // The remaining duration drops by factor / 64 a frame: 2 at factor 2 loses 1/32 and is gone
  // after 64 frames, 0.5 at factor 0.25 loses 1/256 and takes 128. These amounts are exact in
  // binary, so the frame it ends in does not depend on rounding.
  for (const Case c : {Case{2, 0.5f, 2, 64}, Case{1, 0, 1, 64}, Case{0.5f, 3, 0.25f, 128}}) {
    shake->CameraShake(true, c.duration, c.amplitude, c.factor);
    for (int i = 0; i < c.framesShaking; ++i) {
      Frames(1);
      ASSERT_TRUE(shake->camShakeEn) << c.duration << " / " << c.factor << " ended at frame " << i;
      const Vec3& p = camera->localPosition;
      EXPECT_LE(std::hypot(p.x - 1, p.y - 2), c.amplitude + 1e-5);
      EXPECT_EQ(p.z, -10);  // only x and y jitter
      if (c.amplitude == 0) {
        EXPECT_EQ(p, (Vec3{1, 2, -10}));
      }
    }
    // The duration has just reached zero with the shake still on; it takes one frame more to
    // switch it off and put the camera back.
    Frames(1);
    EXPECT_FALSE(shake->camShakeEn);
    EXPECT_EQ(camera->localPosition, (Vec3{1, 2, -10}));
  }
}

TEST_F(Shakes, StoppingPutsTheCameraBackUnlessItHasBeenPlacedSince) {
  shake->CameraShake(true, 100, 1, 1);
  Frames(3);
  ASSERT_NE(camera->localPosition, (Vec3{1, 2, -10}));
  shake->CameraShake(false, 0, 0, 0);
  EXPECT_EQ(camera->localPosition, (Vec3{1, 2, -10}));
  EXPECT_EQ(shake->shakeDuration, 0);

  shake->CameraShake(true, 100, 1, 1);
  Frames(3);
  camera->localPosition = {5, 5, -10};  // a camera record placed it
  // The camera no longer stands where the shake put it, so the stop drops its own rest position
  // instead of restoring it, which would undo the placing.
  shake->CameraShake(false, 0, 0, 0);
  EXPECT_EQ(camera->localPosition, (Vec3{5, 5, -10}));
  shake->CameraShake(false, 0, 0, 0);  // stopping when nothing shakes changes nothing
  EXPECT_EQ(camera->localPosition, (Vec3{5, 5, -10}));
  Frames(2);
  EXPECT_EQ(camera->localPosition, (Vec3{5, 5, -10}));
}

TEST_F(Shakes, AFactorOfZeroNeverEndsAndARestartReBasesOnTheShakenPosition) {
  // A factor of 0 takes nothing off the duration, so the one second asked for is still left after
  // five.
  shake->CameraShake(true, 1, 0.5f, 0);
  Seconds(5);
  EXPECT_TRUE(shake->camShakeEn);
  const Vec3 shaken = camera->localPosition;
  // Started while the first shake is on and without a stop: the displaced position becomes the new
  // rest, and the true one, (1, 2, -10), is not returned to. A caller who wants it back stops the
  // shake first.
  shake->CameraShake(true, 1, 0.5f, 1);
  EXPECT_EQ(shake->originalPos, shaken);
  Seconds(1.1);
  EXPECT_EQ(camera->localPosition, shaken);
}

TEST_F(Shakes, TheShakenViewShowsNothingBeyondTheRestingViewAndDiesAway) {
  // The stage's main camera with one layer camera under it, showing the 16:9 frame at rest.
  auto* view = camera->AddComponent<engine::Camera>();
  view->orthographicSize = 7.5f;
  auto* layer = Object("CGCamera", camera)->AddComponent<engine::Camera>();
  layer->orthographicSize = 7.5f;
  // The zoom that hides a shift of 0.7 is 7.5 / (7.5 - 0.7), about 1.103: the view then reaches
  // 6.8 up and down, and 6.8 + 0.7 = 7.5. Width has room to spare, 12.09 + 0.7 against 13.33, so
  // the height decides.
  constexpr float kHalfHeight = 7.5f, kHalfWidth = 7.5f * 16 / 9, kAmplitude = 0.7f;
  shake->CameraShake(true, 2, kAmplitude, 1);  // two seconds, the last one dying away
  float lastZoom = 0;
  for (int frame = 0; frame < 128; ++frame) {
    const float remaining = shake->shakeDuration;  // before this frame's run-down
    Frames(1);
    ASSERT_TRUE(shake->camShakeEn) << frame;
    const float dx = std::abs(camera->localPosition.x - 1), dy = std::abs(camera->localPosition.y - 2);
    const float zoom = view->zoom;
    EXPECT_EQ(layer->zoom, zoom) << "the layer cameras are magnified alike";
    // The magnified, shifted view stays inside the resting one: no edge of the stage shows.
    EXPECT_LE(dy + kHalfHeight / zoom, kHalfHeight + 1e-4) << frame;
    EXPECT_LE(dx + kHalfWidth / zoom, kHalfWidth + 1e-4) << frame;
    // Full strength over the first second, then dying away with the time left.
    const float envelope = kAmplitude * std::min(1.0f, remaining / 1);
    EXPECT_LE(std::hypot(dx, dy), envelope + 1e-5) << frame;
    // Frame 64 begins with exactly one second left and is still at full strength, so the dying
    // away shows from frame 65 on. At frame 96 half a second is left and the envelope is 0.35.
    if (frame > 64) {
      EXPECT_LT(zoom, lastZoom) << "the zoom settles with the amplitude, frame " << frame;
    } else {
      EXPECT_NEAR(zoom, kHalfHeight / (kHalfHeight - kAmplitude), 1e-5) << frame;
    }
    lastZoom = zoom;
  }
  EXPECT_LT(lastZoom, 1.01f) << "nearly at rest when it ends";
  Frames(1);
  EXPECT_FALSE(shake->camShakeEn);
  EXPECT_EQ(camera->localPosition, (Vec3{1, 2, -10}));
  EXPECT_EQ(view->zoom, 1);
  EXPECT_EQ(layer->zoom, 1);

  shake->CameraShake(true, 100, kAmplitude, 1);
  Frames(3);
  ASSERT_GT(view->zoom, 1);
  shake->CameraShake(false, 0, 0, 0);
  EXPECT_EQ(view->zoom, 1) << "a stop ends the magnification too";
  EXPECT_EQ(layer->zoom, 1);
}

TEST_F(Shakes, TheSwingRestartsAnEndlessShakeOnItsFirstFrameAndEveryTwentySeconds) {
  auto* swing = camera->AddComponent<SetCameraSwing>();
  swing->swingDuration = 1;  // one second instead of twenty, same rule
  Frames(1);                 // the swing starts
  Frames(1);
  EXPECT_TRUE(shake->camShakeEn);
  EXPECT_EQ(shake->decreaseFactor, 0);
  EXPECT_EQ(shake->shakeAmplitude, 0.1f);
  EXPECT_EQ(shake->originalPos, (Vec3{1, 2, -10}));
  shake->originalPos = {9, 9, -10};  // the next restart re-bases it on where the camera is
  // This is 70 frames, past the one second interval. The restart is seen by its overwriting the
  // false rest position set above, as the shake is endless and stays on either way.
  Seconds(1.1);
  EXPECT_NE(shake->originalPos, (Vec3{9, 9, -10}));
  EXPECT_TRUE(shake->camShakeEn);
}

class ScrollingPart : public StageTest {
 protected:
  void SetUp() override {
    auto* canvas = Object("Canvas");
    // With this scale a body speed of 1 world unit a second moves the part 72 design units a
    // second, the factor used in the bounds of these tests.
    canvas->localScale = {1 / 72.0f, 1 / 72.0f, 1};
    part = Object("EffBgMovePart", canvas);
    body = part->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0;
    mover = part->AddComponent<BGMovePartMovingCtrl>();
    Frames(1);
  }
  engine::GameObject* part = nullptr;
  engine::Rigidbody2D* body = nullptr;
  BGMovePartMovingCtrl* mover = nullptr;
};

TEST_F(ScrollingPart, WrapsFromBeyondOneBorderToTheOther) {
  struct Case {
    bool right;
    float velo;
  };
  for (const Case c : {Case{true, 2}, Case{false, 2}, Case{true, 40}, Case{false, 0.5f}}) {
    mover->SetBGMovePart(true, c.right, c.velo);
    EXPECT_EQ(part->localPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(body->velocity.x, c.right ? c.velo : -c.velo);
    // Five units short of the border at 1920, with y and depth off zero so that their reset at the
    // wrap can be seen. The slowest case, 0.5 * 72 = 36 units a second, gets there in about ten
    // frames, well within the 2000.
    part->localPosition = {c.right ? 1915.0f : -1915.0f, 30, 4};
    bool wrapped = false;
    for (int i = 0; i < 2000 && !wrapped; ++i) {
      Frames(1);
      const float x = part->localPosition.x;
      wrapped = c.right ? x < 0 : x > 0;
      if (!wrapped) {
        // The bound takes 50 fixed steps a second, so the part may pass the border by one step of
        // movement: at 40 world units a second that is 40 * 72 / 50 = 57.6 design units.
        ASSERT_LE(std::abs(x), 1920 + c.velo * 72 / 50 + 0.01f);  // at most one fixed step past the border
      }
    }
    ASSERT_TRUE(wrapped) << c.right << " " << c.velo;
    // Jumped to the far border, y and depth reset; the body goes on from there.
    EXPECT_NEAR(part->localPosition.x, c.right ? -1920 : 1920, c.velo * 72 / 50 + 0.01f);
    EXPECT_NEAR(part->localPosition.y, 0, 1e-3);
    EXPECT_EQ(part->localPosition.z, 0);
  }
  // Stopping also puts the part back at the origin and takes its speed away; the second that
  // follows shows that neither the body nor the mover carries it on.
  mover->SetBGMovePart(false, true, 5);
  EXPECT_EQ(body->velocity.x, 0);
  EXPECT_FALSE(mover->isPlay);
  Seconds(1);
  EXPECT_EQ(part->localPosition, (Vec3{0, 0, 0}));
}

TEST_F(ScrollingPart, ASlowScrollIsMarkedAsSlowIdleMotionAndAFastOneIsNot) {
  auto* picture = part->AddComponent<engine::PictureLayer>();
  struct Case {
    float velo;  // world units a second: 72 design units each
    bool slow;
  };
  for (const Case c : {Case{0.25f, true}, Case{0.66f, true}, Case{0.7f, false}, Case{2, false}}) {
    mover->SetBGMovePart(true, c.velo > 0.5f, c.velo);
    Frames(1);
    EXPECT_EQ(picture->slowIdleMotion, c.slow) << c.velo;
  }
}

class FrameAnimations : public StageTest {
 protected:
  void WriteFrames(const std::string& folder, int count) {
    for (int i = 0; i < count; ++i)
      WritePicture(folder + "/f" + std::to_string(i), 10 + i, 5, static_cast<uint8_t>(50 * (i + 1)), 0, 0);
  }
  // Which frame the layer shows, by its picture's width (10 + index); -1 for none.
  static int Shown(const engine::PictureLayer& layer) { return layer.texture() ? layer.texture()->width() - 10 : -1; }
};

TEST_F(FrameAnimations, EachPictureIsHeldForTheIntervalAndTheLastForOneStepMore) {
  WriteFrames("image/loadingAnime", 3);
  auto* o = Object("Loading");
  auto* layer = o->AddComponent<engine::PictureLayer>();
  auto* anim = o->AddComponent<LoadingAnimationCtrl>();
  engine->time.fixedDeltaTime = kDt;  // one fixed step per frame
  Frames(1);                          // starts (showing the first picture) and takes its first step
  ASSERT_EQ(anim->texAll.size(), 3u);
  std::vector<int> shown = {Shown(*layer)};
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    shown.push_back(Shown(*layer));
  }
  // One round is 4 + 4 + 5 = 13 steps, so the 26 samples, one after the start and 25 in the loop,
  // cover two whole rounds and the return to the first picture between them.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
}

TEST_F(FrameAnimations, AnEmptyFolderOrIntervalShowsNothingAndDoesNotFail) {
  auto* o = Object("Loading");
  auto* layer = o->AddComponent<engine::PictureLayer>();
  auto* anim = o->AddComponent<LoadingAnimationCtrl>();
  anim->gifPath = "image/none/";
  Frames(5);
  EXPECT_EQ(layer->texture(), nullptr);
  WriteFrames("image/two", 2);
  auto* other = Object("Other");
  other->AddComponent<engine::PictureLayer>();
  auto* zero = other->AddComponent<LoadingAnimationCtrl>();
  zero->gifPath = "image/two";
  zero->playInteval = 0;
  Frames(5);
  EXPECT_EQ(zero->frameIdx, 0);
}

TEST_F(FrameAnimations, EffAnimeShowsItsFirstPictureOnAQuadSizedToItAndHidesWhenStopped) {
  WriteFrames("image/EffAnime/sparkle", 2);
  auto* o = Object("EffAnime");
  auto* mesh = o->AddComponent<engine::MeshRenderer>();
  auto* anim = o->AddComponent<EffAnimeCtrl>();
  Frames(1);
  EXPECT_EQ(o->localScale, (Vec3{0, 0, 0}));
  anim->SetEffAnimeToPlay(true, "sparkle", 6);
  EXPECT_EQ(anim->gifPath, "image/EffAnime/sparkle");
  EXPECT_EQ(anim->frameInteval, 6);
  ASSERT_EQ(anim->texAll.size(), 2u);
  EXPECT_EQ(mesh->mainTexture(), anim->texAll[0]);
  // The first picture is 10 x 5: its width goes into x and its height into z, each times 0.15,
  // giving 1.5 and 0.75.
  EXPECT_FLOAT_EQ(o->localScale.x, 10 * 0.15f);
  EXPECT_FLOAT_EQ(o->localScale.y, 1.5f);
  EXPECT_FLOAT_EQ(o->localScale.z, 5 * 0.15f);
  Frames(10);
  EXPECT_EQ(mesh->mainTexture(), anim->texAll[0]);  // frames are never advanced
  anim->SetEffAnimeToPlay(false, "sparkle", 6);
  EXPECT_EQ(o->localScale, (Vec3{0, 0, 0}));
}

class LayerCameras : public StageTest {
 protected:
  engine::PictureLayer* Watched(const char* tag) {
    auto* o = Object(tag);
    o->SetTag(tag);
    auto* layer = o->AddComponent<engine::PictureLayer>();
    layer->fadeColor.a = 0;
    return layer;
  }
  engine::Camera* LayerCamera(const char* name) { return Object(name)->AddComponent<engine::Camera>(); }
};

TEST_F(LayerCameras, TheCgCameraFollowsTheCgLayersAlpha) {
  auto* cg = Watched("EffCG");
  auto* camera = LayerCamera("CGCamera");
  camera->gameObject().AddComponent<CameraForCGCtrl>();
  // An alpha of 0.00001 itself counts as visible and 0.000009 does not. The list goes back to 0
  // and up again, so the camera has to follow in both directions and not just latch on.
  for (const auto& [alpha, on] : std::vector<std::pair<float, bool>>{
           {0, false}, {0.000009f, false}, {0.00001f, true}, {1, true}, {0, false}, {0.3f, true}}) {
    cg->fadeColor.a = alpha;
    Frames(1);
    EXPECT_EQ(camera->enabled(), on) << alpha;
  }
}

TEST_F(LayerCameras, TheDecorativeObjectCameraIsOffOnlyOnceNoPartOfTheObjectIsInView) {
  // The story scene's arrangement: the decorative object's camera under the main camera, which
  // shows the whole 1920 x 1080 stage canvas (scale 1/72) at size 7.5; a 200 x 100 object.
  auto* main = Object("MainCamera");
  main->localPosition = {0, 0, -10};
  auto* camera = Object("SDOCamera", main)->AddComponent<engine::Camera>();
  camera->orthographicSize = 7.5f;
  camera->gameObject().AddComponent<CameraForSDOCtrl>();
  auto* canvas = Object("Stage");
  canvas->localScale = {1 / 72.0f, 1 / 72.0f, 1};
  auto* object = Object("EffSDObj", canvas);
  object->SetTag("EffSDObj");
  auto* layer = object->AddComponent<engine::PictureLayer>();
  layer->SetTexture(std::make_shared<engine::Texture>(200, 100));
  struct Case {
    float x, y, alpha;
    bool on;
  };
  // The view reaches 7.5 * 16 / 9 * 72 = 960 units sideways and 540 up. The object adds half its
  // size, so it is gone beyond 960 + 100 = 1060 and 540 + 50 = 590; the border cases stand five
  // units to either side of these. In the last case it is in view, but its alpha of 0 turns the
  // camera off all the same.
  for (const Case c : {Case{0, 0, 1, true}, Case{1000, 0, 1, true}, Case{1055, 0, 1, true}, Case{-1055, 0, 1, true},
                       Case{1065, 0, 1, false}, Case{-1065, 0, 1, false}, Case{0, 585, 1, true},
                       Case{0, -595, 1, false}, Case{1055, 585, 1, true}, Case{0, 0, 0, false}}) {
    object->localPosition = {c.x, c.y, 0};
    layer->fadeColor.a = c.alpha;
    Frames(1);
    EXPECT_EQ(camera->enabled(), c.on) << c.x << ", " << c.y << " alpha " << c.alpha;
  }
  // A camera moved towards the object brings it into view again.
  object->localPosition = {1200, 0, 0};
  layer->fadeColor.a = 1;
  Frames(1);
  ASSERT_FALSE(camera->enabled());
  // The object's left edge is at 1200 - 100 = 1100, beyond the 960 of the resting view; moved by
  // 216 the view reaches 1176 and takes it in. The test must go by where the camera stands, not by
  // the object's position alone.
  main->localPosition = {3, 0, -10};  // 216 design pixels to the right
  Frames(1);
  EXPECT_TRUE(camera->enabled());
}

class PictureFades : public StageTest {
 protected:
  void SetUp() override {
    layer = Object("Layer")->AddComponent<engine::PictureLayer>();
    // A fade takes its first step inside the call, with the time of the last frame, so one frame
    // must have run before the first Fade.
    Frames(1);
  }
  engine::PictureLayer* layer = nullptr;
};

TEST_F(PictureFades, AFadeStepsAtOnceThenOncePerFrameAndANewOneStartsFromWhereItIs) {
  Fade(layer, 0, 1);  // 64 steps
  EXPECT_FLOAT_EQ(layer->fadeColor.a, 1 - 1.0f / 64);
  // One step was taken in the call, so 31 frames make it 32 of 64 and the alpha half.
  Frames(31);
  EXPECT_FLOAT_EQ(layer->fadeColor.a, 0.5f);
  Fade(layer, 1, 0.5f);  // from 0.5 to 1 in 32 steps
  EXPECT_FLOAT_EQ(layer->fadeColor.a, 0.5f + 0.5f / 32);
  Frames(31);
  EXPECT_EQ(layer->fadeColor.a, 1);
  EXPECT_FALSE(layer->gameObject().GetComponent<PictureFader>()->alphaFading());
  Fade(layer, 0.25f, kAtOnce, true);
  EXPECT_EQ(layer->fadeColor.a, 0.25f);
  Fade(layer, 1, 2);
  Fade(layer, 0.75f, -1);  // at once, and the fade under way is over
  Frames(5);
  EXPECT_EQ(layer->fadeColor.a, 0.75f);
}

TEST_F(PictureFades, ColourFadesLeaveAlphaAloneAndOneToTheSameColourOnlyStops) {
  layer->fadeColor = {0, 0, 0, 0.5f};
  TintFade(layer, 1, 1, 1, 0.5f);
  Frames(15);
  EXPECT_FLOAT_EQ(layer->fadeColor.g, 0.5f);
  EXPECT_EQ(layer->fadeColor.a, 0.5f);
  // The first fade is at step 16 of 32. Left running, it would reach step 26 in the ten frames
  // below and red would be about 0.81.
  TintFade(layer, 0.5f, 0.5f, 0.5f, 3);  // the colour it has: the fade stops there
  Frames(10);
  EXPECT_FLOAT_EQ(layer->fadeColor.r, 0.5f);
  TintFade(layer, 0.2f, 0.4f, 0.6f, kAtOnce);
  EXPECT_EQ(layer->fadeColor, (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
  Tint(layer, 0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(layer->tintColor, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(PictureFades, RealTimeFadesCountUnscaledTime) {
  engine->time.timeScale = 0.5;
  Frames(1);  // a frame at that scale: the fades' first steps take its time
  Fade(layer, 0, 1, true);
  Fade(Object("Other")->AddComponent<engine::PictureLayer>(), 0, 1, false);
  // This makes 32 steps with the one in the call: unscaled, each is 1/64 and brings alpha to 0.5;
  // at half the time scale each counts 1/128 and only a quarter is gone.
  Frames(31);
  EXPECT_FLOAT_EQ(layer->fadeColor.a, 0.5f);
  EXPECT_FLOAT_EQ(scene->Find("Other")->GetComponent<engine::PictureLayer>()->fadeColor.a, 0.75f);
}

TEST_F(PictureFades, AssetsAreLookedUpInsideTheGameFolderOnly) {
  WritePicture("image/FrontShade/soft", 6, 4);
  // Lies next to the game folder, where both climbing paths below lead, so they name a file that
  // exists.
  dir.Write("outside.png", std::vector<uint8_t>{1, 2, 3});
  EXPECT_TRUE(LoadAsset(layer, engine->assets(), "image/FrontShade/soft"));
  const auto shown = layer->texture();
  EXPECT_EQ(shown->size(), (engine::IntSize{6, 4}));
  for (const char* path :
       {"image/FrontShade/none", "../outside", "/etc/passwd", "image/FrontShade/../../../outside", ""})
    EXPECT_FALSE(LoadAsset(layer, engine->assets(), path)) << path;
  EXPECT_EQ(layer->texture(), shown);
  EXPECT_TRUE(LoadAsset(layer, engine->assets(), "image/FrontShade/soft"));
  EXPECT_EQ(layer->texture(), shown);  // the picture shown is reused, not read again
}

}  // namespace
}  // namespace koma::game::testing
