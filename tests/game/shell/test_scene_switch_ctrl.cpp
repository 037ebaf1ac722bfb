// SceneSwitchCtrl on the shared data object: the scene each operation loads, the delayed switch,
// quitting, and the restart through the loading scene with its hand-over (the target, and in the
// story the cut), applying the UI language first.
#include <fstream>

#include "engine/core/engine.h"
#include "game/data/player/data_transfer.h"
#include "game/data/story/data_link.h"
#include "game/director/loading_scene_switch.h"
#include "game/shell/scene_switch_ctrl.h"
#include "tests/game/data/data_test_support.h"

namespace koma::game {
namespace {

constexpr double kFrame = 1.0 / 60;

// Counts the calls a restart makes to the language component of its object.
class LanguageProbe : public engine::Component, public UILanguage {
  KOMA_COMPONENT(LanguageProbe)
 public:
  void ResetLang() override { ++resets; }
  int resets = 0;
};

// Each test calls Start first: the object pointers stay null until then and belong to the scene it
// builds, so they, and the controller it returns, must be read before a frame that loads another
// scene.
class SceneSwitchCtrlTest : public ::testing::Test {
 protected:
  SceneSwitchCtrlTest() : engine(nullptr, engine::Paths{f.gameDir(), f.dataDir()}) {
    engine.log.SetStderr(false);
    std::filesystem::create_directories(f.gameDir() / "scenes");
    for (const char* name : {"opentheme", "loadingscene", "gamestart"})
      std::ofstream(f.gameDir() / "scenes" / (std::string(name) + ".xml")) << "<scene/>";
  }

  // The scene `name` built in code with the key holder and the shared data object, started by
  // one frame; the story scene also gets the cut cursor on a story of ten cuts.
  SceneSwitchCtrl& Start(const std::string& name) {
    auto scene = std::make_unique<engine::Scene>(engine, name);
    scene->CreateObject(testing::kTestKey)->SetTag("EffTotal");
    data = scene->CreateObject("DataBase");
    data->SetTag("DataBase");
    transfer = data->AddComponent<DataTransfer>();
    // Only the story gets a DataLink, so `cursor` stays null elsewhere and RestartScene finds no
    // cut to hand over there. The story is written before the component is added, so that it is
    // there when the scene's first frame runs.
    if (name == "gamestart") {
      testing::WriteStory(f, 10);
      cursor = data->AddComponent<DataLink>();
    }
    auto* ctrl = data->AddComponent<SceneSwitchCtrl>();
    engine.SetScene(std::move(scene));
    engine.Frame(kFrame);
    return *ctrl;
  }

  std::string SceneAfterFrame() {
    engine.Frame(kFrame);
    return engine.scene()->name();
  }

  // Declared before `engine`, whose constructor takes its folders; being destroyed in reverse
  // order, the engine goes first and the folders after it.
  testing::DataFixture f;
  engine::Engine engine;
  engine::GameObject* data = nullptr;
  DataTransfer* transfer = nullptr;
  DataLink* cursor = nullptr;
};

struct SelectCase {
  const char* name;
  void (SceneSwitchCtrl::*select)();
  const char* scene;
};

class Select : public SceneSwitchCtrlTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(Select, RemembersAndLoadsItsSceneAtTheEndOfTheFrame) {
  auto& ctrl = Start("gamestart");
  (ctrl.*GetParam().select)();
  // The name is remembered in the call itself, while the load waits for the end of the frame:
  // `ctrl` can still be read here, but no longer after the next line.
  EXPECT_EQ(ctrl.sceneSwitched, GetParam().scene);
  EXPECT_EQ(SceneAfterFrame(), GetParam().scene);
  EXPECT_EQ(engine.error(), "");
}

INSTANTIATE_TEST_SUITE_P(SceneSwitchCtrl, Select,
                         ::testing::Values(SelectCase{"OpTheme", &SceneSwitchCtrl::SelectOpThemeScene, "opentheme"},
                                           SelectCase{"Playing", &SceneSwitchCtrl::SelectPlayingScene, "gamestart"},
                                           SelectCase{"Loading", &SceneSwitchCtrl::SelectLoadingScene, "loadingscene"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SceneSwitchCtrlTest, TheDirectorsWayOutReachesTheComponentOfTheDataObject) {
  auto& ctrl = Start("gamestart");
  SelectLoadingScene(*engine.scene(), data);
  EXPECT_EQ(ctrl.sceneSwitched, "loadingscene");
  EXPECT_EQ(SceneAfterFrame(), "loadingscene");
}

struct SwitchCase {
  const char* asked;
  const char* loaded;  // after a switch asked for the title before
};

class Switch : public SceneSwitchCtrlTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switch, TakesOnlyTheTitleOrTheStoryAndLoadsAfterThreeTenthsOfASecond) {
  auto& ctrl = Start("loadingscene");
  // A known earlier choice. A target that is not accepted leaves it standing and the switch still
  // runs, so asking for "nowhere" loads the title.
  ctrl.sceneSwitched = "opentheme";
  ctrl.SwitchScene(GetParam().asked);
  EXPECT_EQ(ctrl.sceneSwitched, GetParam().loaded);
  // One long frame stops two sixtieths of a second short of the delay; the next, of three
  // sixtieths, ends one sixtieth past it. The switch is thus pinned to that window without
  // stepping through the whole wait.
  engine.Frame(SceneSwitchCtrl::kSwitchDelaySeconds - 2 * kFrame);
  EXPECT_EQ(engine.scene()->name(), "loadingscene");
  engine.Frame(3 * kFrame);
  EXPECT_EQ(engine.scene()->name(), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(SceneSwitchCtrl, Switch,
                         ::testing::Values(SwitchCase{"gamestart", "gamestart"}, SwitchCase{"opentheme", "opentheme"},
                                           SwitchCase{"loadingscene", "opentheme"},
                                           SwitchCase{"nowhere", "opentheme"}));

TEST_F(SceneSwitchCtrlTest, QuitsOnlyOnAClick) {
  auto& ctrl = Start("opentheme");
  // The false case comes first, since the quitting flag would already be set after the true one.
  ctrl.QuitGame(false);
  EXPECT_FALSE(engine.app.quitting());
  ctrl.QuitGame(true);
  EXPECT_TRUE(engine.app.quitting());
}

TEST_F(SceneSwitchCtrlTest, RestartInTheTitleAppliesTheLanguageAndComesBackThroughTheLoadingScene) {
  auto& ctrl = Start("opentheme");
  auto* language = data->AddComponent<LanguageProbe>();
  // Values left from an earlier hand-over: with no DataLink in the title, the restart must leave
  // cut 7 as it is and still write the target scene.
  transfer->SetCutInfoForTransfer(7, 2, "Gate");
  ctrl.RestartScene();
  EXPECT_EQ(language->resets, 1);
  EXPECT_EQ(transfer->GetLoadingSceneTransfered(), "opentheme");
  EXPECT_EQ(transfer->GetCutNoTransfered(), 7) << "the title hands over no cut of its own";
  EXPECT_EQ(SceneAfterFrame(), "loadingscene");
}

TEST_F(SceneSwitchCtrlTest, RestartInTheStoryHandsOverTheCurrentCutAndWorksWithoutALanguageComponent) {
  auto& ctrl = Start("gamestart");
  // Cut 6 lies within the ten cuts Start wrote. Nothing else here fills the transfer, so the cut,
  // scene number and name read back below have come from the cursor through RestartScene.
  cursor->SetCutNo(6);
  cursor->SetSceneInfo(2, "Gate");
  ctrl.RestartScene();
  EXPECT_EQ(transfer->GetLoadingSceneTransfered(), "gamestart");
  EXPECT_EQ(transfer->GetCutNoTransfered(), 6);
  EXPECT_EQ(transfer->GetSceneNoTransfered(), 2);
  EXPECT_EQ(transfer->GetSceneNameTransfered(), "Gate");
  EXPECT_EQ(SceneAfterFrame(), "loadingscene");
}

}  // namespace
}  // namespace koma::game
