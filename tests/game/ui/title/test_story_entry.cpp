// The load menu's way into the story: the cut hand-over and the target "gamestart", then the
// loading scene through the scene switch; a title built without the hand-over ends the run
// naming what is missing instead of opening the title again and again.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/shell/scene_switch_ctrl.h"
#include "game/ui/title/story_entry.h"
#include "tests/support/temp_dir.h"

namespace koma::game {
namespace {

constexpr double kFrame = 1.0 / 60;

class StoryEntryTest : public ::testing::Test {
 protected:
  StoryEntryTest() : engine(nullptr, engine::Paths{dir.path() / "game", dir.path() / "data"}) {
    engine.log.SetStderr(false);
    std::filesystem::create_directories(dir.path() / "game" / "scenes");
    for (const char* name : {"opentheme", "loadingscene"})
      std::ofstream(dir.path() / "game" / "scenes" / (std::string(name) + ".xml")) << "<scene/>";
  }
  // The title with its shared data object, carrying the hand-over only when asked.
  engine::GameObject* StartTitle(bool withTransfer) {
    auto scene = std::make_unique<engine::Scene>(engine, "opentheme");
    engine::GameObject* data = scene->CreateObject("DataBase");
    data->SetTag("DataBase");
    if (withTransfer) data->AddComponent<DataTransfer>();
    data->AddComponent<SceneSwitchCtrl>();
    engine.SetScene(std::move(scene));
    engine.Frame(kFrame);
    return data;
  }

  koma::testing::TempDir dir;
  engine::Engine engine;
};

TEST_F(StoryEntryTest, HandsOverTheCutAndTheStoryThenOpensTheLoadingScene) {
  engine.prefs.SetInt(pref_keys::kCutNo, 99);  // an old hand-over is replaced
  EnterStoryAt(*engine.scene(), StartTitle(true), 40, 3, "Gate");
  EXPECT_EQ(engine.scene()->name(), "opentheme");
  engine.Frame(kFrame);
  EXPECT_EQ(engine.scene()->name(), "loadingscene");
  EXPECT_EQ(engine.prefs.GetString(pref_keys::kLoadingScene), "gamestart");
  EXPECT_EQ(engine.prefs.GetInt(pref_keys::kCutNo, -1), 40);
  EXPECT_EQ(engine.prefs.GetInt(pref_keys::kSceneNo, -1), 3);
  EXPECT_EQ(engine.prefs.GetString(pref_keys::kSceneName), "Gate");
}

TEST_F(StoryEntryTest, WithoutTheHandOverTheRunEndsNamingWhatIsMissing) {
  EnterStoryAt(*engine.scene(), StartTitle(false), 0, 0, "");
  engine.Frame(kFrame);
  EXPECT_EQ(engine.error(), "the load menu in scene \"opentheme\" finds no DataTransfer on the object tagged DataBase");
  EXPECT_EQ(engine.scene()->name(), "opentheme");
}

}  // namespace
}  // namespace koma::game
