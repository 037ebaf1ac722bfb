// Shared by the in-game UI tests: the story scene's UI part (the built demo game's package
// "AVGUI" and scenes/parts/ingame_ui.xml) in a temporary game folder, over a small stage, run
// frame by frame on a platform whose input each test sets per frame and which draws offscreen
// when asked. Stand-ins for the director and the scene switch record what
// the UI asks of them; the settings, player-record and picture links are the real ones (the
// resource database holds the scene title picture "scene01").
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/offscreen_render_device.h"
#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "game/data/player/sys_setting_link.h"
#include "game/data/player/user_io_link.h"
#include "game/director/director_text_ctrl.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/director/type_writer_effect.h"
#include "game/register_game_components.h"
#include "game/ui/ingame/director_theme_ui_root.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_panel.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/register_toolkit_components.h"
#include "tools/story/picture_packer.h"

namespace koma::game::testing {

namespace fs = std::filesystem;
using engine::Input;
using engine::Key;

inline const char* kTestKey = "koma-ingame-test-key";
inline fs::path BuiltDemoGame() { return fs::path(KOMA_BINARY_DIR) / "games" / "demo"; }

// The director as the UI sees it: it counts the requests and, like the director's advance,
// refuses an advance while the typewriter is busy and otherwise puts the next line of `lines`
// on the board.
class FakeDirector : public engine::Component, public DirectorRequests {
  KOMA_COMPONENT(FakeDirector)

 public:
  std::vector<std::pair<std::string, std::string>> lines;  // name, line
  size_t nextLine = 0;
  int clicks = 0, advances = 0, adsRequests = 0, quickSaves = 0, quickLoads = 0;
  bool autoMode = false, intoNewCut = false;
  int lastCut = 0;

  void onClickForRefresh() override {
    ++clicks;
    auto* ui = scene().Find("UIPanel");
    auto* typewriter = ui ? ui->GetComponent<TypeWriterEffect>() : nullptr;
    if ((typewriter && typewriter->isEnable()) || nextLine >= lines.size()) return;
    ++advances;
    ui->GetComponent<DirectorTextCtrl>()->DirectorTextInput(lines[nextLine].first, lines[nextLine].second);
    ++nextLine;
  }
  void SetAutoMode(bool on) override { autoMode = on; }
  void ToShowAds() override { ++adsRequests; }
  bool isIntoNewCut() const override { return intoNewCut; }
  int GetLastCut() const override { return lastCut; }
  void SetSkipMode(bool on) override { skipMode = on; }
  bool GetSkipMode() const override { return skipMode; }
  bool SkipStoppedAtUnread() const override { return skipStopped; }
  bool isStoryPaused() const override { return paused; }
  void QuickSave() override { ++quickSaves; }
  void QuickLoad() override { ++quickLoads; }
  bool skipMode = false, paused = false, skipStopped = false;
};

class FakeSceneSwitch : public engine::Component, public OpThemeSceneSwitch {
  KOMA_COMPONENT(FakeSceneSwitch)

 public:
  int titleRequests = 0;
  void SelectOpThemeScene() override { ++titleRequests; }
};

// A stage picture of a dusk sky over a dark hill, so screenshots show the UI over a scene.
inline void WriteStagePicture(const fs::path& file, int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float t = float(y) / h;
      const bool hill = y > h * (0.62f + 0.07f * std::sin(x * 8.6f / w));
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = hill ? 28 : uint8_t(70 + 150 * t);
      p[1] = hill ? 30 : uint8_t(80 + 60 * t);
      p[2] = hill ? 48 : uint8_t(150 - 40 * t);
      p[3] = 255;
    }
  koma::testing::WritePng(file, rgba, w, h);
}

// The story scene's UI in a temporary game folder; `SetUp` loads it and runs its first frame.
class InGameUiTest : public ::testing::Test {
 protected:
  virtual engine::IntSize window() const { return {1920, 1080}; }
  virtual double frameTime() const { return 1.0 / 64; }
  // Called after the game folder is made and before the scene loads. The stage picture is
  // drawn at its own size: 240 × 135 unless replaced here.
  virtual void PrepareGame() {}
  // More components of the object tagged "DataBase", as scene-file lines.
  virtual std::string MoreDataBaseComponents() const { return ""; }
  // Components of a test's own that its scenes name.
  virtual void RegisterMore(engine::Registry&) {}

  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(BuiltDemoGame() / "AVGUI")) << "build the demo game first";
    fs::create_directories(game());
    fs::create_directories(dir.path() / "data");
    fs::copy(BuiltDemoGame() / "AVGUI", game() / "AVGUI", fs::copy_options::recursive);
    fs::create_directories(game() / "scenes" / "parts");
    fs::copy(BuiltDemoGame() / "scenes" / "parts" / "ingame_ui.xml", game() / "scenes" / "parts" / "ingame_ui.xml");
    WriteStagePicture(game() / "image" / "bg" / "stage.png", 240, 135);
    WriteStagePicture(dir.path() / "pictures" / "bg" / "scene01.png", 320, 180);
    const tools::PackResult packed = tools::PackPictures(dir.path() / "pictures", game() / "rsinfo.db", kTestKey);
    ASSERT_TRUE(packed.errors.empty());
    dir.Write("game/scenes/story.xml", std::string(R"(<scene>
  <object name=")") + kTestKey + R"(" tag="EffTotal"/>
  <object name="DataBase" tag="DataBase">
    <component type="SysSettingLink"/>
    <component type="DBRsLoadLink"/>
    <component type="UserIOLink"/>
    <component type="DataTransfer"/>
    <component type="LangCtrl"/>
    <component type="FakeSceneSwitch"/>)" + MoreDataBaseComponents() +
                                           R"(
  </object>
  <object name="DirectorSystem" tag="DirectorSystem"><component type="FakeDirector"/></object>
  <object name="StageCamera" position="0 0 -10">
    <component type="Camera" orthographicSize="7.5" depth="0" layers="Default" backgroundColor="#000000"/>
  </object>
  <object name="Canvas" scale="0.0138889 0.0138889 1">
    <object name="BackGround"><component type="PictureLayer" image="image/bg/stage"/></object>
  </object>
  <include file="parts/ingame_ui.xml"/>
</scene>)");
    PrepareGame();
    ASSERT_NO_FATAL_FAILURE(StartEngine("story"));
    FindComponents();
  }

  // Makes the engine on an offscreen device with the game's components and the stand-ins
  // (and a test's own, RegisterMore), loads the scene `sceneName` and runs its first frame.
  void StartEngine(const char* sceneName) {
    offscreen = std::make_unique<engine::headless::OffscreenRenderDevice>(window());
    platform = std::make_unique<engine::null::ScriptedPlatform>(window());
    platform->SetFrameTime(frameTime());
    platform->DrawOn(*offscreen);
    engine = std::make_unique<engine::Engine>(platform.get(), engine::Paths{game(), dir.path() / "data"});
    engine::InstallRenderPipeline(*engine);
    toolkit::RegisterToolkitComponents(engine->registry);
    RegisterGameComponents(engine->registry);
    engine->registry.Register<FakeDirector>();
    engine->registry.Register<FakeSceneSwitch>();
    RegisterMore(engine->registry);
    ASSERT_TRUE(engine->LoadSceneNow(sceneName)) << engine->error();
    Frame();
    ASSERT_TRUE(engine->error().empty()) << engine->error();
  }

  fs::path game() const { return dir.path() / "game"; }

  void FindComponents() {
    engine::GameObject* ui = engine->scene()->Find("UIPanel");
    ASSERT_NE(ui, nullptr);
    typewriter = ui->GetComponent<TypeWriterEffect>();
    board = ui->GetComponent<DirectorTextCtrl>();
    uiRoot = ui->GetComponent<DirectorThemeUIRoot>();
    main = UIPanelRootOf(*ui);
    director = engine->scene()->FindWithTag("DirectorSystem")->GetComponent<FakeDirector>();
    records = engine->scene()->FindWithTag("DataBase")->GetComponent<UserIOLink>();
    sceneSwitch = engine->scene()->FindWithTag("DataBase")->GetComponent<FakeSceneSwitch>();
    settings = engine->scene()->FindWithTag("DataBase")->GetComponent<SysSettingLink>();
    ASSERT_TRUE(typewriter && board && uiRoot && main && director && records && sceneSwitch && settings);
  }

  // One frame with the given input.
  void Frame(const std::function<void(Input&)>& input = nullptr) {
    platform->SetInputFeed(input);
    engine->Frame(frameTime());
    platform->SetInputFeed(nullptr);
  }
  void Frames(int count, const std::function<void(Input&)>& input = nullptr) {
    for (int i = 0; i < count; ++i) Frame(input);
  }
  void Wait(double seconds) { Frames(static_cast<int>(std::ceil(seconds / frameTime() - 1e-9))); }
  // Frames run until `done` holds (checked after each frame), at most `limit`; -1 if never.
  int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (done()) return i;
    }
    return -1;
  }

  // A click on a UI object by its path from the panel's component: pressed in one frame,
  // released in the next, as the headless input script does.
  void Click(const std::string& path, engine::MouseButton button = engine::MouseButton::kLeft) {
    auto* root = toolkit::UIRoot::Of(*engine->scene());
    ASSERT_NE(root, nullptr);
    auto at = root->Locate(path);
    ASSERT_TRUE(at.has_value()) << "no shown UI object " << path;
    const engine::Vec2 p = *at;
    Frame([&](Input& in) {
      in.Pointer(p);
      in.MouseDown(button);
    });
    Frame([&](Input& in) {
      in.Pointer(p);
      in.MouseUp(button);
    });
  }
  bool Shown(const std::string& path) {
    auto* root = toolkit::UIRoot::Of(*engine->scene());
    return root && root->FindByPath(path) != nullptr;
  }

  toolkit::UIText* TextField(const char* name) { return TextBoardField(main, name); }
  std::string Page(toolkit::UIComponent* component, const char* controller) {
    auto* c = component ? component->GetController(controller) : nullptr;
    return c ? c->selectedPage() : std::string("(none)");
  }
  std::string MainPage() { return Page(main, "mainCtrl"); }

  // The next frame is drawn offscreen and kept.
  void CaptureNextFrame() {
    offscreen->ArmCapture();
    platform->DrawNextFrame();
  }
  // The frame as drawn: the next frame is drawn offscreen and written to `file` as PNG.
  bool Screenshot(const fs::path& file, std::string& error) {
    CaptureNextFrame();
    Frame();
    std::vector<uint8_t> rgba;
    engine::IntSize size;
    if (!offscreen->TakeCapture(rgba, size)) {
      error = "no frame was drawn: " + offscreen->startError();
      return false;
    }
    return koma::testing::WritePng(file, rgba, size.width, size.height, &error);
  }

  koma::testing::TempDir dir;
  // Input set by the test for each frame; a frame asked for is drawn offscreen and kept.
  std::unique_ptr<engine::headless::OffscreenRenderDevice> offscreen;
  std::unique_ptr<engine::null::ScriptedPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  TypeWriterEffect* typewriter = nullptr;
  DirectorTextCtrl* board = nullptr;
  DirectorThemeUIRoot* uiRoot = nullptr;
  toolkit::UIComponent* main = nullptr;
  FakeDirector* director = nullptr;
  UserIOLink* records = nullptr;
  FakeSceneSwitch* sceneSwitch = nullptr;
  SysSettingLink* settings = nullptr;
};

}  // namespace koma::game::testing
