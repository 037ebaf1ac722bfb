// The demo game's story scene: every stage layer, camera and source the director finds, in a
// drawing order that suits a visual novel, and the stage drawn on the offscreen renderer at
// two moments compared with golden pictures: a background cross-fade at its midpoint, and a
// CG fading in over a background.
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/scene.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/picture_layer.h"
#include "engine/video/video_player.h"
#include "game/stage/camera_for_cg_ctrl.h"
#include "game/stage/camera_for_sdo_ctrl.h"
#include "game/stage/camera_move_ctrl.h"
#include "game/stage/camera_shake_ctrl.h"
#include "tests/game/stage/demo_stage.h"
#include "tests/support/golden_image.h"
#include "tests/support/temp_dir.h"

namespace koma::game::testing {
namespace {

constexpr int kWidth = 960, kHeight = 540;

class StoryScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.Load(std::filesystem::path(KOMA_BINARY_DIR) / "games/demo", nullptr, dir.path() / "data"))
        << stage.error;
  }
  engine::Scene& scene() const { return *stage.engine->scene(); }
  // Position of an object in a depth-first walk of the scene: the order drawing ties keep.
  int Order(const engine::GameObject* target) const {
    int index = 0, found = -1;
    scene().ForEachObject([&](engine::GameObject& o) {
      if (&o == target) found = index;
      ++index;
    });
    return found;
  }
  koma::testing::TempDir dir;
  DemoStage stage;
};

TEST_F(StoryScene, EveryTaggedLayerIsThereWithWhatTheDirectorDrivesOnIt) {
  struct Layer {
    const char* tag;
    bool picture;
    const char* camera;  // the layer camera that draws it
  };
  for (const Layer& l :
       {Layer{"BackGround", true, "MainCamera"}, Layer{"BgForFade", true, "MainCamera"},
        Layer{"EffBgMovePart", true, "MainCamera"}, Layer{"EffBgShade", true, "MainCamera"},
        Layer{"EffSDObj", true, "MainCamera/SDOCamera"}, Layer{"EffFgShade", true, "MainCamera/FrontCamera"},
        Layer{"EffFgMoveShade", true, "MainCamera/FrontCamera"},
        Layer{"EffFgMoveShadeColor", true, "MainCamera/FrontCamera"}, Layer{"EffCG", true, "MainCamera/CGCamera"},
        Layer{"EffCGForFade", true, "MainCamera/CGCamera"}, Layer{"EffMainViewShade", true, "MainCamera/TopCamera"},
        Layer{"EffRain", false, "MainCamera/TopCamera"}, Layer{"EffDust", false, nullptr},
        Layer{"FullScreenMov", true, "MovCamera"}}) {
    engine::GameObject* o = scene().FindWithTag(l.tag);
    ASSERT_NE(o, nullptr) << l.tag;
    EXPECT_EQ(o->GetComponent<engine::PictureLayer>() != nullptr, l.picture) << l.tag;
    if (l.camera) {
      engine::GameObject* cameraObject = scene().Find(l.camera);
      ASSERT_NE(cameraObject, nullptr) << l.camera;
      EXPECT_TRUE(cameraObject->GetComponent<engine::Camera>()->DrawsLayer(o->layer())) << l.tag << " on " << l.camera;
    }
  }
  EXPECT_NE(scene().FindWithTag("EffRain")->GetComponent<engine::ParticleEmitter>(), nullptr);
  EXPECT_NE(scene().FindWithTag("FullScreenMov")->GetComponent<engine::VideoPlayer>(), nullptr);
  engine::GameObject* main = scene().FindWithTag("MainCamera");
  EXPECT_NE(main->GetComponent<CameraMoveCtrl>(), nullptr);
  EXPECT_NE(main->GetComponent<CameraShakeCtrl>(), nullptr);
  EXPECT_NE(scene().Find("MainCamera/CGCamera")->GetComponent<CameraForCGCtrl>(), nullptr);
  EXPECT_NE(scene().Find("MainCamera/SDOCamera")->GetComponent<CameraForSDOCtrl>(), nullptr);
}

TEST_F(StoryScene, TheDirectorHasFoundItsStageAndSwitchedTheMovieCameraOff) {
  DirectorCtrl& d = *stage.director;
  const StageLayers& layers = d.stage();
  for (const auto* layer :
       {layers.backGroundRes, layers.bgForFadeRes, layers.bgMovePartRes, layers.bgShadeRes, layers.effSDObjRes,
        layers.effFgShadeRes, layers.effFgMoveShadeRes, layers.effFgMoveShadeColorRes, layers.effCGRes,
        layers.effCGForFadeRes, layers.effMainViewShadeRes})
    EXPECT_NE(layer, nullptr);
  EXPECT_NE(d.sound().soundBGMRes(), nullptr);
  EXPECT_NE(layers.effRain, nullptr);
  EXPECT_NE(layers.effDust, nullptr);
  EXPECT_EQ(layers.mainCamera, scene().FindWithTag("MainCamera"));
  ASSERT_NE(layers.movCamera, nullptr);
  EXPECT_FALSE(layers.movCamera->enabled());
  EXPECT_EQ(layers.backGroundTex->size(), (engine::IntSize{1, 1}));
  // The resource database is linked: a background of the demo decodes into the layer's texture.
  d.BackGroundDirector({0, "bg_room", false});
  EXPECT_NE(layers.backGroundTex->size(), (engine::IntSize{1, 1}));
}

TEST_F(StoryScene, DrawingOrderPutsTheBackAtTheBackAndTheMovieAboveAll) {
  // Within the main camera, scene order: background, its copy, the cloud band, its shade, then
  // the characters.
  const char* back[] = {"BackGround", "BgForFade", "EffBgMovePart", "EffBgShade", "L2DM_mori", "L2DM_ruri"};
  for (size_t i = 1; i < std::size(back); ++i)
    EXPECT_LT(Order(scene().FindWithTag(back[i - 1])), Order(scene().FindWithTag(back[i]))) << back[i];
  // The layer cameras after it, by depth: object, foreground shades, CG, top, movie.
  const char* cameras[] = {"MainCamera",          "MainCamera/SDOCamera", "MainCamera/FrontCamera",
                           "MainCamera/CGCamera", "MainCamera/TopCamera", "MovCamera"};
  for (size_t i = 1; i < std::size(cameras); ++i)
    EXPECT_LT(scene().Find(cameras[i - 1])->GetComponent<engine::Camera>()->depth,
              scene().Find(cameras[i])->GetComponent<engine::Camera>()->depth)
        << cameras[i];
  EXPECT_LT(Order(scene().FindWithTag("EffMainViewShade")), Order(scene().FindWithTag("EffRain")));
}

TEST_F(StoryScene, BackgroundsAndCgsOfTheDemoAreInTheResourceDatabase) {
  DirectorCtrl& d = *stage.director;
  // Backgrounds bleed 5 % beyond the frame on every side, so camera moves never show an edge.
  for (const char* name : {"bg_sky_day", "bg_dusk", "bg_room", "bg_street_night", "fin"}) {
    d.BackGroundDirector({0, name, false});
    EXPECT_EQ(d.stage().backGroundTex->size(), (engine::IntSize{2016, 1134})) << name;
  }
  for (const char* name : {"shade_dusk", "shade_night"}) {
    d.EffBGShadeDirector(true, {0, true, name, 1, 1, 0});
    EXPECT_EQ(d.stage().bgShadeTex->size(), (engine::IntSize{1920, 1080})) << name;
  }
  d.EffBGMovePartDirector(true, {0, true, "part_clouds", true, 2});
  EXPECT_EQ(d.stage().bgMovePartTex->size(), (engine::IntSize{5760, 360}));
  for (const char* name : {"ev_0a", "ev_0b", "ev_1a"}) {
    d.EffCGDirector(true, {0, true, name, false});
    EXPECT_EQ(d.stage().effCGTex->size(), (engine::IntSize{1920, 1080})) << name;
  }
}

class StageDrawing : public StoryScene {
 protected:
  void SetUp() override {
    std::string error;
    engine::SdlRenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    device = engine::CreateSdlRenderDevice(options, &error);
    if (!device) GTEST_SKIP() << "no offscreen renderer: " << error;
    StoryScene::SetUp();
    // No rain in the pictures: its streaks are random.
    scene().FindWithTag("EffRain")->GetComponent<engine::ParticleEmitter>()->Stop();
    scene().FindWithTag("EffRain")->GetComponent<engine::ParticleEmitter>()->Clear();
  }
  void TearDown() override {
    stage.engine.reset();  // textures go before the device
    device.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) stage.engine->Frame(1.0 / 64);
  }
  std::vector<uint8_t> Draw() {
    auto target = engine::RenderTexture::Create(kWidth, kHeight);
    stage.Draw(*device, target);
    EXPECT_TRUE(target->ReadPixels());
    return target->GetPixels();
  }
  std::unique_ptr<engine::RenderDevice> device;
};

TEST_F(StageDrawing, BackgroundCrossFadeAtItsMidpoint) {
  stage.director->BackGroundDirector({0, "bg_street_night", false});
  Frames(2);
  stage.director->BackGroundDirector({0, "bg_dusk", true});
  Frames(23);  // 24 of the 48 steps of 0.75 s
  ASSERT_FLOAT_EQ(stage.director->stage().bgForFadeRes->fadeColor.a, 0.5f);
  ExpectLikeGolden(Draw(), kWidth, kHeight, "game/stage", "stage_crossfade_midpoint");
}

TEST_F(StageDrawing, CgFadingInOverABackground) {
  stage.director->BackGroundDirector({0, "bg_room", false});
  Frames(2);
  stage.director->EffCGDirector(true, {0, true, "ev_1a", true});
  Frames(15);  // 16 of the 32 steps of 0.5 s
  ASSERT_FLOAT_EQ(stage.director->stage().effCGRes->fadeColor.a, 0.5f);
  ExpectLikeGolden(Draw(), kWidth, kHeight, "game/stage", "stage_cg_over_background");
}

}  // namespace
}  // namespace koma::game::testing
