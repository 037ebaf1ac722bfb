// Display fitting: the 16:9 letterbox of every camera not named for the stage or the
// characters, the stage camera's place through the fittings, re-fitting on a resize,
// and the frame policy.
#include "engine/render/camera.h"
#include "game/stage/quality_ctrl.h"
#include "game/stage/resolution_defines.h"
#include "game/stage/screen_fixed_aspect_ratio.h"
#include "tests/game/stage/stage_test_support.h"

namespace koma::game::testing {
namespace {

using engine::Rect;

void ExpectViewport(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-4) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-4) << what;
}

TEST(FittedViewport, LetterboxesToTheLargestCentred16By9Rectangle) {
  struct Case {
    int width, height;
    Rect viewport;
  };
  // Worked out for 16:9: 2560x1080 fits a picture 1920 wide, 1920 / 2560 = 0.75, with 0.125 left
  // on either side; 1080x1920 fits one 1080 * 9 / 16 = 607.5 high, 607.5 / 1920 = 0.31640625. A
  // screen of 0x0 has no ratio to work with and gives the whole viewport.
  for (const Case c : {Case{1920, 1080, {0, 0, 1, 1}}, Case{1280, 720, {0, 0, 1, 1}},
                       Case{2560, 1080, {0.125f, 0, 0.75f, 1}}, Case{1024, 768, {0, 0.125f, 1, 0.75f}},
                       Case{1080, 1920, {0, (1 - 0.31640625f) / 2, 1, 0.31640625f}}, Case{0, 0, {0, 0, 1, 1}}})
    ExpectViewport(ScreenFixedAspectRatio::FittedViewport(c.width, c.height), c.viewport,
                   std::to_string(c.width) + "x" + std::to_string(c.height));
}

class DisplayFitting : public StageTest {
 protected:
  engine::Camera* CameraNamed(const std::string& name, engine::Vec3 position = {0, 0, -10}) {
    auto* o = Object(name);
    o->localPosition = position;
    auto* camera = o->AddComponent<engine::Camera>();
    camera->viewport = {0.1f, 0.2f, 0.3f, 0.4f};  // anything but the fitted one
    return camera;
  }
  // Adding the component fits the cameras at once, without a frame, so the cameras must be in the
  // scene before this is called.
  void Fit() { Object("Display")->AddComponent<ScreenFixedAspectRatio>(); }
};

TEST_F(DisplayFitting, TheThreeScreensAndTheCamerasThatKeepTheirViewport) {
  struct Case {
    engine::IntSize screen;
    Rect fitted;
  };
  for (const Case c : {Case{{1920, 1080}, {0, 0, 1, 1}}, Case{{2560, 1080}, {0.125f, 0, 0.75f, 1}},
                       Case{{1024, 768}, {0, 0.125f, 1, 0.75f}}}) {
    const std::string what = std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height);
    platform.SetScreenSize(c.screen);
    // A fresh scene for each screen, as the cameras of the last one are already fitted; `scene`
    // follows it, so that Object() builds in the new one.
    scene = &engine->SetScene(std::make_unique<engine::Scene>(*engine, "fit"));
    auto* main = CameraNamed("MainCamera");
    main->gameObject().SetTag("MainCamera");
    auto* ui = CameraNamed("UICamera");
    // "L2D" here and "Stage" in the next name stand in the middle, so a match on the start of the
    // name or on the whole of it would not spare these cameras.
    auto* characters = CameraNamed("CameraL2DFront");
    auto* stage = CameraNamed("TheStageCamera", {0, 0, 0});
    Fit();
    ExpectViewport(main->viewport, c.fitted, what + " main");
    ExpectViewport(ui->viewport, c.fitted, what + " ui");
    ExpectViewport(characters->viewport, {0.1f, 0.2f, 0.3f, 0.4f}, what + " L2D");
    ExpectViewport(stage->viewport, {0.1f, 0.2f, 0.3f, 0.4f}, what + " Stage");
  }
}

TEST_F(DisplayFitting, TheStageCameraKeepsItsDesignedPlaceThroughEveryResize) {
  platform.SetScreenSize({2560, 1080});
  auto* main = CameraNamed("MainCamera");
  main->gameObject().SetTag("MainCamera");
  // Placed off centre, so that a shift or a scaling of x and y would both show; the depth of -10
  // does not last, the fitting sets it to 0.
  auto* stage = CameraNamed("StageCamera", {2, 1, -10});
  Fit();
  // Each size is fitted once, at the end of its first frame: the letterbox changes, the stage
  // camera's place in the design frame does not, however often the window changes.
  for (const engine::IntSize screen :
       {engine::IntSize{2560, 1080}, engine::IntSize{1920, 1080}, engine::IntSize{1280, 1024},
        engine::IntSize{2560, 1080}, engine::IntSize{1023, 768}, engine::IntSize{1920, 1080}}) {
    const std::string what = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    // The first size is the one already fitted, later ones bring back earlier sizes, and 1023x768
    // divides unevenly: a place recomputed from the last fitting would gather error, which the
    // exact comparison below would catch.
    platform.SetScreenSize(screen);
    Frames(2);
    ExpectViewport(main->viewport, ScreenFixedAspectRatio::FittedViewport(screen.width, screen.height), what);
    EXPECT_EQ(stage->gameObject().localPosition, (engine::Vec3{2, 1, 0})) << what;
  }
}

TEST_F(DisplayFitting, OnlyTheFirstTwentyCamerasAreFitted) {
  platform.SetScreenSize({2560, 1080});
  std::vector<engine::Camera*> cameras;
  for (int i = 0; i < 22; ++i) cameras.push_back(CameraNamed("Camera" + std::to_string(i)));
  Fit();
  // Cameras 0 to 19 are letterboxed, while 20 and 21 keep the viewport CameraNamed gave them; the
  // limit counts them in the order they were created here.
  for (int i = 0; i < 22; ++i)
    ExpectViewport(cameras[size_t(i)]->viewport, i < 20 ? Rect{0.125f, 0, 0.75f, 1} : Rect{0.1f, 0.2f, 0.3f, 0.4f},
                   "camera " + std::to_string(i));
}

TEST_F(DisplayFitting, ASceneWithoutStageOrMainCameraIsFittedAllTheSame) {
  platform.SetScreenSize({1024, 768});
  auto* only = CameraNamed("Overlay");
  Fit();
  Frames(2);
  ExpectViewport(only->viewport, {0, 0.125f, 1, 0.75f}, "overlay");
}

TEST_F(DisplayFitting, QualityPolicyIsSixtyFramesWithoutVsyncOrSleep) {
  // Set to other values first, so that the checks below see the component's writes and not
  // defaults; they happen as it is added, before any frame.
  engine->time.vSyncCount = 1;
  engine->time.targetFrameRate = 30;
  Object("Quality")->AddComponent<QualityCtrl>();
  EXPECT_EQ(engine->time.vSyncCount, 0);
  EXPECT_EQ(engine->time.targetFrameRate, 60);
  EXPECT_TRUE(engine->time.neverSleep);
  EXPECT_EQ(defaultAspectRatioDefine::aspectRatio, 1.7777778f);
  EXPECT_EQ(defaultResolutionDefine::width / defaultResolutionDefine::height, UIResolutionDefine::width / 1080.0f);
}

}  // namespace
}  // namespace koma::game::testing
