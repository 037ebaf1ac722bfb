// The demo characters' faces between the story's commands, on the built demo rigs and their
// animators (the stage of character_stage.h, nothing drawn): with open eyes a character's eyes
// close exactly when her own schedule blinks (the eye clip's own blink taken out), and an eye
// setting that shuts the eyes keeps them shut and still.
#include <filesystem>

#include "engine/core/scene.h"
#include "game/characters/director_l2d_steps.h"
#include "rig/rig_components.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/game/characters/character_stage.h"
#include "tests/game/characters/characters_test_support.h"

namespace koma::game::testing {
namespace {

namespace fs = std::filesystem;

class CharacterLifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeCharacterStage(fs::path(KOMA_BINARY_DIR) / "games/demo", dir.path() / "game");
    engine = engine::testing::MakeEngine(dir);
    rig::RegisterRigComponents(engine->registry);
    RegisterCharacterComponents(engine->registry);
    engine->registry.Register<ObjMoveCtrl>();
    ASSERT_TRUE(engine->LoadSceneNow("stage")) << engine->error();
    roots = L2DCharaRoots::Find(*engine->scene(), L2DCharaDefine{{"mori", "ruri"}});
    engine->Frame(kDt);
  }
  void ShowMori(const std::string& eye) {
    directorL2DModel c;
    c.name = "mori";
    c.pose = "miko";
    c.visible = true;
    c.scale = 1;
    c.opaValue = 1;
    c.eye = eye;
    L2DModelDirector(roots, c);
  }
  rig::RigModel* Shown() {
    return roots.RootOf(0)->GetComponent<L2DModelCtrl>()->L2DModel_OnShow->GetComponent<rig::RigModel>();
  }
  int Blinks() {
    engine::testing::RecordingVisitor report;
    roots.RootOf(0)->GetComponent<L2DModelCtrl>()->ReportState(report);
    return report.Get<int>("blinks");
  }

  TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  L2DCharaRoots roots{};
};

TEST_F(CharacterLifeTest, OpenEyesCloseOnlyWhenTheCharactersOwnScheduleBlinks) {
  ShowMori("nor");
  for (int i = 0; i < 60; ++i) engine->Frame(kDt);  // shown, the eye state blended in
  const int before = Blinks();
  int dips = 0;
  bool shut = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine->Frame(kDt);
    const bool nowShut = Shown()->FindParameter("ParamEyeLOpen")->value() < 0.5f;
    dips += nowShut && !shut ? 1 : 0;
    shut = nowShut;
  }
  const int blinked = Blinks() - before;
  ASSERT_GT(blinked, 4);
  EXPECT_NEAR(dips, blinked, 1) << "one closing per blink of her own, none of the eye clip's";
}

TEST_F(CharacterLifeTest, AnEyeSettingThatShutsTheEyesKeepsThemShutAndStill) {
  ShowMori("close");
  for (int i = 0; i < 120; ++i) engine->Frame(kDt);
  for (int frame = 0; frame < 60 * 15; ++frame) {
    engine->Frame(kDt);
    ASSERT_LT(Shown()->FindParameter("ParamEyeLOpen")->value(), 0.05f) << "frame " << frame;
    ASSERT_EQ(Shown()->FindParameter("ParamEyeBallX")->value(), 0) << "frame " << frame;
  }
}

}  // namespace
}  // namespace koma::game::testing
