// Shared by the director core-loop tests: a story scene "gamestart" in a temporary game folder
// with the real shared data object (settings, cut cursor, pictures, player records, hand-over),
// the built demo game's in-game UI, the sound sources, three character roots with voice sources
// and a rewarded-video component whose client the test drives. The story is compiled from a
// source text given by the test; voices are WAV clips of chosen lengths. Frames run at a fixed
// 1/64 s (or the frame time the test sets before Start()) with the input the test sets for
// each frame. A story driver set before Start() is installed before the scene loads.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/render/render_pipeline.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/director/director_ctrl.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/director/loading_scene_switch.h"
#include "game/director/story_driver.h"
#include "game/director/type_writer_effect.h"
#include "game/register_game_components.h"
#include "game/shell/ads/gg_ad_ctrl.h"
#include "game/ui/ingame/director_theme_ui_root.h"
#include "services/ads/rewarded_video_client.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/game/ui/ingame/ingame_test_support.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/register_toolkit_components.h"
#include "tools/story/story_compiler.h"
#include "tools/story/story_db.h"

namespace koma::game::testing {

// A rewarded-video service the test answers by hand.
class ScriptedAdClient : public services::ads::RewardedVideoClient {
 public:
  int loads = 0, shows = 0;
  bool loaded = false;
  void Initialize(const std::string&) override {}
  void Load(const std::string&) override { ++loads; }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  void Raise(services::ads::RewardedVideoEventType type) {
    if (type == services::ads::RewardedVideoEventType::kLoaded) loaded = true;
    Emit(services::ads::RewardedVideoEvent::Of(type));
  }
};

// The scene switch of the shared data object, counting the requests for the loading scene.
class CountingLoadingSwitch : public engine::Component, public LoadingSceneSwitch {
  KOMA_COMPONENT(CountingLoadingSwitch)
 public:
  int requests = 0;
  void SelectLoadingScene() override { ++requests; }
};

class DirectorLoopTest : public ::testing::Test {
 protected:
  // The story, the voice clips (name → seconds) and the cut handed over, set before Start().
  std::string story;
  std::map<std::string, double> voices;
  int handOverCut = -1;
  double frameTime = kFrame;
  std::shared_ptr<StoryDriver> driver;  // installed as the engine's story driver when set

  fs::path game() const { return dir.path() / "game"; }

  void Start() {
    ASSERT_TRUE(fs::is_directory(BuiltDemoGame() / "AVGUI")) << "build the demo game first";
    fs::create_directories(game() / "scenes" / "parts");
    fs::create_directories(dir.path() / "data");
    fs::copy(BuiltDemoGame() / "AVGUI", game() / "AVGUI", fs::copy_options::recursive);
    fs::copy(BuiltDemoGame() / "scenes" / "parts" / "ingame_ui.xml", game() / "scenes" / "parts" / "ingame_ui.xml");
    WriteStagePicture(dir.path() / "pictures" / "bg" / "scene01.png", 64, 36);
    WriteStagePicture(dir.path() / "pictures" / "bg" / "fin.png", 64, 36);
    WriteStagePicture(dir.path() / "pictures" / "bg" / "bg_a.png", 32, 18);
    WriteStagePicture(dir.path() / "pictures" / "bg" / "bg_b.png", 48, 27);
    ASSERT_TRUE(tools::PackPictures(dir.path() / "pictures", game() / "rsinfo.db", kTestKey).errors.empty());
    const tools::CompileResult compiled = tools::CompileStory({{"test.story", story}});
    ASSERT_TRUE(compiled.errors.empty()) << compiled.errors.front().ToString();
    tools::WriteStoryDatabase(compiled.story, game() / "gamedata.db", kTestKey);
    for (const auto& [name, seconds] : voices)
      dir.Write("game/Sound/Voice/" + name + ".wav", engine::testing::WavBytes(seconds));
    dir.Write("game/Sound/BGM/theme.wav", engine::testing::WavBytes(30));
    dir.Write("game/Sound/SE/knock.wav", engine::testing::WavBytes(0.5));
    dir.Write("game/scenes/gamestart.xml", std::string(R"(<scene>
  <object name=")") + kTestKey + R"(" tag="EffTotal"/>
  <object name="DataBase" tag="DataBase">
    <component type="SysSettingLink"/>
    <component type="DataTransfer"/>
    <component type="DataLink"/>
    <component type="DBRsLoadLink"/>
    <component type="UserIOLink"/>
    <component type="CountingLoadingSwitch"/>
  </object>
  <object name="ExtraSystem" tag="ExtraSystem"><component type="GGAdCtrl"/></object>
  <object name="BGM" tag="BGM"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="SE" tag="SE"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="SE2" tag="SE2"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="CharaVoice" tag="CharaVoice"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="L2DM_mori" tag="L2DM_mori"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="L2DM_ruri" tag="L2DM_ruri"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="L2DM_kai" tag="L2DM_kai"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="StageCamera" position="0 0 -10">
    <component type="Camera" orthographicSize="7.5" depth="0" layers="Default" backgroundColor="#000000"/>
  </object>
  <object name="DirectorSystem" tag="DirectorSystem"><component type="DirectorCtrl"/></object>
  <include file="parts/ingame_ui.xml"/>
</scene>)");

    platform = std::make_unique<engine::null::ScriptedPlatform>();
    platform->SetFrameTime(frameTime);
    engine = std::make_unique<engine::Engine>(platform.get(), engine::Paths{game(), dir.path() / "data"});
    engine::InstallRenderPipeline(*engine);
    toolkit::RegisterToolkitComponents(engine->registry);
    RegisterGameComponents(engine->registry);
    engine->registry.Register<CountingLoadingSwitch>();
    if (driver) engine->SetService<StoryDriver>(driver);
    engine->settings[std::string(L2DCharaDefine::kSetting)] = "mori, ruri, kai";  // the roots above
    ASSERT_TRUE(engine->LoadSceneNow("gamestart")) << engine->error();
    engine::GameObject* db = engine->scene()->FindWithTag("DataBase");
    if (handOverCut >= 0) db->GetComponent<DataTransfer>()->SetCutInfoForTransfer(handOverCut, 1, "Dawn");
    ads = std::make_shared<ScriptedAdClient>();
    engine->scene()->FindWithTag("ExtraSystem")->GetComponent<GGAdCtrl>()->rewardBasedVideo = ads;
    Frame();
    ASSERT_TRUE(engine->error().empty()) << engine->error();
    director = engine->scene()->FindWithTag("DirectorSystem")->GetComponent<DirectorCtrl>();
    cursor = db->GetComponent<DataLink>();
    records = db->GetComponent<UserIOLink>();
    loadingSwitch = db->GetComponent<CountingLoadingSwitch>();
    engine::GameObject* ui = engine->scene()->Find("UIPanel");
    typewriter = ui->GetComponent<TypeWriterEffect>();
    uiRoot = ui->GetComponent<DirectorThemeUIRoot>();
    textField = TextBoardField(UIPanelRootOf(*ui), "Text");
    ASSERT_TRUE(director && cursor && records && loadingSwitch && typewriter && uiRoot && textField);
    Wait(0.15);  // the restore runs 0.1 s after the start
  }

  void Frame(const std::function<void(engine::Input&)>& input = nullptr) {
    platform->SetInputFeed(input);
    engine->Frame(frameTime);
    platform->SetInputFeed(nullptr);
  }
  void Frames(int count, const std::function<void(engine::Input&)>& input = nullptr) {
    for (int i = 0; i < count; ++i) Frame(input);
  }
  void Wait(double seconds) { Frames(static_cast<int>(std::ceil(seconds / frameTime - 1e-9))); }
  // Frames until `done` holds after a frame, at most `limit`; the count, or -1.
  int FramesUntil(const std::function<bool()>& done, int limit = 4000,
                  const std::function<void(engine::Input&)>& input = nullptr) {
    for (int i = 1; i <= limit; ++i) {
      Frame(input);
      if (done()) return i;
    }
    return -1;
  }
  // Waits until the typewriter is idle and the board is the only thing up.
  void UntilIdle() {
    ASSERT_GE(FramesUntil([&] { return !typewriter->isEnable() && !director->gate().sceneInfoIn(); }), 0);
  }
  // The advance request of a click on the board, once the line is typed.
  void ClickWhenIdle() {
    UntilIdle();
    director->onClickForRefresh();
    Frame();
  }
  std::string Text() const { return textField->text(); }
  engine::AudioSource* Source(const char* tag) const {
    return engine->scene()->FindWithTag(tag)->GetComponent<engine::AudioSource>();
  }
  static void Wheel(engine::Input& in, float dy) { in.Wheel(dy); }

  static constexpr double kFrame = 1.0 / 64;
  ::koma::testing::TempDir dir;
  std::unique_ptr<engine::null::ScriptedPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<ScriptedAdClient> ads;
  DirectorCtrl* director = nullptr;
  DataLink* cursor = nullptr;
  UserIOLink* records = nullptr;
  CountingLoadingSwitch* loadingSwitch = nullptr;
  TypeWriterEffect* typewriter = nullptr;
  DirectorThemeUIRoot* uiRoot = nullptr;
  toolkit::UIText* textField = nullptr;
};

}  // namespace koma::game::testing
