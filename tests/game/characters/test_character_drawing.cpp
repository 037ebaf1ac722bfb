// The demo characters as the story scene holds them (the scene part content/demo/scenes/parts/
// characters.xml in the stage canvas, on the built demo game's rigs), shown side by side by
// model commands and drawn by the stage camera on the offscreen renderer, compared with
// golden pictures (tolerance and updating: tests/support/golden_image.h).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "game/characters/director_l2d_steps.h"
#include "rig/rig_components.h"
#include "tests/game/characters/character_stage.h"
#include "tests/game/characters/characters_test_support.h"
#include "tests/support/golden_image.h"

namespace koma::game::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 960, kHeight = 540;

class CharacterDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = engine::CreateSdlRenderDevice({}, &error);
    if (!device) GTEST_SKIP() << "no offscreen renderer: " << error;
    MakeCharacterStage(fs::path(KOMA_BINARY_DIR) / "games/demo", dir.path() / "game");
    engine = engine::testing::MakeEngine(dir);
    rig::RegisterRigComponents(engine->registry);
    RegisterCharacterComponents(engine->registry);
    engine->registry.Register<ObjMoveCtrl>();
    ASSERT_TRUE(engine->LoadSceneNow("stage")) << engine->error();
    camera = engine->scene()->Find("StageCamera")->GetComponent<engine::Camera>();
    roots = L2DCharaRoots::Find(*engine->scene(), L2DCharaDefine{{"mori", "ruri"}});
    engine->Frame(kDt);  // everything starts
  }

  // Both characters at once, side by side, in `pose`, then `seconds` of animation.
  void ShowBoth(const std::string& pose, double seconds) {
    for (const auto& [name, x] : {std::pair{"mori", -380.0f}, std::pair{"ruri", 380.0f}}) {
      directorL2DModel c;
      c.name = name;
      c.pose = pose;
      c.visible = true;
      c.posX = x;
      c.scale = 1;
      c.opaValue = 1;
      c.fintime = 0;
      L2DModelDirector(roots, c);
    }
    for (int i = 0; i < int(seconds / kDt); ++i) engine->Frame(kDt);
  }

  std::vector<uint8_t> Draw() {
    auto target = engine::RenderTexture::Create(kWidth, kHeight);
    camera->SetTargetTexture(target);
    engine::RenderCamera(*device, *camera);
    EXPECT_TRUE(target->ReadPixels());
    return target->GetPixels();
  }

  engine::testing::TempDir dir;
  std::unique_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Engine> engine;
  engine::Camera* camera = nullptr;
  L2DCharaRoots roots{};
};

TEST_F(CharacterDrawing, SceneHoldsBothCharactersHidden) {
  for (auto* root : roots.roots) {
    ASSERT_NE(root, nullptr);
    auto* ctrl = root->GetComponent<L2DModelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_NE(root->GetComponent<engine::AudioSource>(), nullptr) << "the character's voice";
    ASSERT_EQ(ctrl->L2DModel_List.size(), 2u);
    EXPECT_EQ(ctrl->L2DModel_OnShow->name(), root->name().substr(5) + "_miko") << "the default pose first";
    for (auto* model : ctrl->L2DModel_List) {
      EXPECT_FALSE(model->activeSelf());
      EXPECT_TRUE(model->GetComponent<rig::RigModel>()->loaded()) << model->name();
      EXPECT_TRUE(model->GetComponent<engine::Animator>()->hasAsset()) << model->name();
    }
  }
}

TEST_F(CharacterDrawing, BothCharactersInTheShrinePose) {
  ShowBoth("miko", 1.0);
  ExpectLikeGolden(Draw(), kWidth, kHeight, "game/characters", "characters_miko");
}

TEST_F(CharacterDrawing, BothCharactersInTheEverydayPose) {
  ShowBoth("casual", 1.0);
  ExpectLikeGolden(Draw(), kWidth, kHeight, "game/characters", "characters_casual");
}

// A character at half opacity is her opaque picture laid at half strength over what is behind
// her: were her parts blended one by one, the back hair would show through the face, the body
// through the arms, and those pixels would come out far from that.
TEST_F(CharacterDrawing, AtHalfOpacityEachCharacterFadesWholeWithNoPartShowingThroughAnother) {
  ShowBoth("miko", 1.0);
  const std::vector<uint8_t> opaque = Draw();
  for (auto* root : roots.roots) root->GetComponentInChildren<L2DFadeCtrl>()->SetMaterialAlpha(0.5f);
  const std::vector<uint8_t> faded = Draw();
  const engine::Color background = camera->backgroundColor;
  const float backgroundLevels[3] = {background.r * 255, background.g * 255, background.b * 255};
  double total = 0;
  int far = 0, covered = 0;
  for (size_t pixel = 0; pixel < opaque.size() / 4; ++pixel) {
    bool differs = false;
    for (int c = 0; c < 3; ++c) {
      const size_t at = pixel * 4 + c;
      const double expected = (opaque[at] + backgroundLevels[c]) / 2;
      const double off = std::abs(faded[at] - expected);
      total += off;
      far += off > 12 ? 1 : 0;
      differs = differs || std::abs(opaque[at] - backgroundLevels[c]) > 2;
    }
    covered += differs ? 1 : 0;
  }
  ASSERT_GT(covered, kWidth * kHeight / 20) << "both characters are drawn";
  EXPECT_LT(total / (opaque.size() / 4 * 3), 1.0);
  EXPECT_LT(far, covered / 100) << "channels far from the opaque picture at half strength";
  ExpectLikeGolden(faded, kWidth, kHeight, "game/characters", "characters_half_opacity");
}

// Nearly halfway through a pose change both poses are drawn, each whole: the one under holds full
// strength, the one coming in is laid over it at its share.
TEST_F(CharacterDrawing, HalfwayThroughAPoseChangeEachPoseIsDrawnWhole) {
  ShowBoth("miko", 1.0);
  for (const std::string name : {"mori", "ruri"}) {
    directorL2DModel c;
    c.name = name;
    c.pose = "casual";
    c.visible = true;
    c.posX = name == "mori" ? -380.0f : 380.0f;
    c.scale = 1;
    c.opaValue = 1;
    L2DModelDirector(roots, c);
  }
  const float half = roots.RootOf(0)->GetComponent<L2DModelCtrl>()->poseChangeTime / 2;
  for (int i = 0; i < int(half / kDt) - 1; ++i) engine->Frame(kDt);
  for (auto* root : roots.roots) {
    int fading = 0;
    for (auto* model : root->GetComponent<L2DModelCtrl>()->L2DModel_List)
      fading += model->activeSelf() && model->GetComponent<rig::RigModel>()->opacity < 1 ? 1 : 0;
    ASSERT_EQ(fading, 1) << root->name() << ": the pose coming in, drawn over the one going";
  }
  ExpectLikeGolden(Draw(), kWidth, kHeight, "game/characters", "characters_mid_pose_change");
}

}  // namespace
}  // namespace koma::game::testing
