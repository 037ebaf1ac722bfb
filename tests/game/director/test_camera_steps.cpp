// The camera, shake and particle steps, and a table of records that no story should hold but
// some will (missing names, zero, negative and huge times and sizes): every step takes them
// without failing and the stage stays usable.
#include <cmath>
#include <limits>

#include "game/stage/camera_move_ctrl.h"
#include "game/stage/camera_shake_ctrl.h"
#include "tests/game/director/director_test_support.h"

namespace koma::game::testing {
namespace {

directorCamera CameraRecord(bool isEnable, float x, float y, float size, float fintime) {
  directorCamera r;
  r.isEnable = isEnable;
  r.posX = x;
  r.posY = y;
  r.size = size;
  r.fintime = fintime;
  return r;
}

class CameraSteps : public DirectorTest {
 protected:
  engine::GameObject* main() const { return scene->FindWithTag("MainCamera"); }
  engine::Camera* mainCamera() const { return main()->GetComponent<engine::Camera>(); }
  engine::Camera* cgCamera() const { return scene->Find("MainCamera/CGCamera")->GetComponent<engine::Camera>(); }
};

TEST_F(CameraSteps, AnEnabledCameraRecordMovesToItsPlaceWhateverTheViewportAndChildCamerasFollow) {
  mainCamera()->viewport = {0, 0.1f, 1, 0.8f};
  director->CameraDirector(true, CameraRecord(true, 1, 1, 5, 0.5f));
  auto* mover = main()->GetComponent<CameraMoveCtrl>();
  EXPECT_TRUE(mover->GetMovingState());
  EXPECT_EQ(mover->tf, 0.5f);
  Seconds(3);
  EXPECT_FALSE(mover->GetMovingState());
  EXPECT_EQ(main()->localPosition, (engine::Vec3{1, 1, -10}));
  EXPECT_EQ(mainCamera()->orthographicSize, 5);
  EXPECT_EQ(cgCamera()->orthographicSize, 5);
}

TEST_F(CameraSteps, ADisabledCameraRecordPlacesAtOnceWithTheLayerCamerasIgnoringTime) {
  mainCamera()->viewport = {0, 0.1f, 1, 0.8f};
  director->CameraDirector(true, CameraRecord(true, -3, -3, 2, 10));  // a long move under way
  Frames(2);
  director->CameraDirector(false, CameraRecord(false, 2, 1, 6, 100));
  EXPECT_EQ(main()->localPosition, (engine::Vec3{2, 1, -10}));
  EXPECT_EQ(mainCamera()->orthographicSize, 6);
  EXPECT_EQ(cgCamera()->orthographicSize, 6) << "a layer camera left at the old size shows its layer zoomed";
  EXPECT_FALSE(main()->GetComponent<CameraMoveCtrl>()->GetMovingState());
  Frames(10);  // the earlier move no longer carries it off
  EXPECT_EQ(main()->localPosition, (engine::Vec3{2, 1, -10}));
  EXPECT_EQ(mainCamera()->orthographicSize, 6);
  EXPECT_EQ(cgCamera()->orthographicSize, 6);
}

TEST_F(CameraSteps, ShakeRunsItsDurationAndAStopPutsTheCameraBack) {
  directorShake shake;
  shake.isEnable = true;
  shake.durationSet = 2;
  shake.amplitudeSet = 0.3f;
  shake.decFactor = 2;
  director->ShakeDirector(true, shake);
  Frames(10);
  EXPECT_NE(main()->localPosition, (engine::Vec3{0, 0, -10}));
  EXPECT_EQ(main()->localPosition.z, -10);
  director->ShakeDirector(false, shake);
  EXPECT_EQ(main()->localPosition, (engine::Vec3{0, 0, -10}));
  EXPECT_FALSE(main()->GetComponent<CameraShakeCtrl>()->camShakeEn);
}

TEST_F(CameraSteps, TheParticleStepStartsTheRainWhenEnabledAndStopsItOtherwise) {
  auto* rain = scene->FindWithTag("EffRain")->GetComponent<engine::ParticleEmitter>();
  struct Case {
    bool emittingBefore, isEnable;
    const char* particleType;
  };
  for (const Case c :
       {Case{false, true, "rain"}, Case{true, true, ""}, Case{true, false, "rain"}, Case{false, false, ""}}) {
    if (c.emittingBefore) rain->Play();
    else rain->Stop();
    Frames(5);
    director->EffParticleDirector(c.isEnable, c.particleType);
    Frames(5);
    EXPECT_EQ(rain->isEmitting(), c.isEnable) << c.emittingBefore << " " << c.isEnable << " " << c.particleType;
  }
}

// Every step with one kind of unreasonable record, then a second of frames: nothing fails and
// the steps of a later, sound record still work.
TEST_F(CameraSteps, UnreasonableRecordsAreTakenAndTheStoryGoesOn) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Values {
    const char* name;
    std::string image;
    float time, amount;
  };
  for (const Values& v :
       {Values{"missing names", "no_such_picture", 1, 1}, Values{"empty names", "", 1, 1},
        Values{"paths leaving the game", "../../../etc/passwd", 1, 1}, Values{"zero times", "bg_a", 0, 0},
        Values{"negative times", "ev_0a", -5, -3}, Values{"huge values", "bg_b", 1e30f, 1e30f},
        Values{"infinite values", "vignette", inf, inf}}) {
    SCOPED_TRACE(v.name);
    directorBackGround bg{0, v.image, true};
    directorEffBGMovePart part{0, true, v.image, true, v.amount};
    directorEffBGShade bgShade{0, true, v.image, v.amount, -v.amount, v.time};
    directorEffFGShade fgShade{0, true, v.image, v.amount, v.amount, v.amount, v.time};
    directorEffFGMoveShade moveShade{0, true, v.image, v.amount, -v.amount, v.amount, v.amount, v.time, true};
    directorEffMainViewShade mainView{0, true, v.image, v.amount, v.amount, v.time};
    directorEffSDObj object{0, true, v.image, -v.amount, v.amount, v.amount, -v.amount, v.time, false};
    directorEffCG cg{0, true, v.image, true};
    directorFullScreenMov movie{0, true, v.image, true, true};
    directorCamera camera{0, true, v.amount, v.amount, v.amount, v.time};
    directorShake shake{0, true, v.time, v.amount, v.amount};
    director->BackGroundDirector(bg);
    director->EffBGMovePartDirector(true, part);
    director->EffBGShadeDirector(true, bgShade);
    director->EffFGShadeDirector(true, fgShade);
    director->EffFGMoveShadeDirector(true, moveShade);
    director->EffMainViewShadeDirector(true, mainView);
    director->EffSDObjDirector(true, object);
    director->EffCGDirector(true, cg);
    director->FullScreenMovDirector(true, movie);
    director->EffParticleDirector(true, v.image);
    director->CameraDirector(true, camera);
    director->ShakeDirector(true, shake);
    director->EffAnimeDirector(true, directorEffAnime{});
    director->EffMovDirector(true, directorEffMov{});
    Seconds(1);
    EXPECT_FALSE(director->isPlayingOP());  // no such movie: finished, not waited for
    // Disabled records of every kind, then a sound background and camera: all as usual.
    director->EffBGMovePartDirector(false, part);
    director->EffBGShadeDirector(false, bgShade);
    director->EffFGShadeDirector(false, fgShade);
    director->EffFGMoveShadeDirector(false, moveShade);
    director->EffMainViewShadeDirector(false, mainView);
    director->EffSDObjDirector(false, object);
    director->EffCGDirector(false, cg);
    director->CameraDirector(false, CameraRecord(false, 0, 0, 7.5f, 0));
    director->ShakeDirector(false, shake);
    director->BackGroundDirector({0, "bg_a", false});
    Frames(2);
    EXPECT_EQ(ColorOf(Layer("BackGround")), (Rgb{200, 40, 40}));
    EXPECT_EQ(main()->localPosition, (engine::Vec3{0, 0, -10}));
    EXPECT_EQ(mainCamera()->orthographicSize, 7.5f);
    EXPECT_EQ(Alpha("EffCGForFade"), 0);
  }
}

}  // namespace
}  // namespace koma::game::testing
