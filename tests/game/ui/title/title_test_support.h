// Shared by the title UI tests: the built demo game's title scene (scenes/opentheme.xml with its
// UI package, story and picture databases) in a temporary game folder with the settings of its
// game.ini, run frame by frame on a platform whose input each test sets per frame. The player
// records are the real ones; tests write them straight into userinfo.db and start the title
// again, as every return to the title does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/core/ini_file.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/user_io_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/register_game_components.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "game/ui/title/main_theme_ui_root.h"
#include "tests/support/privacy_consent.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/register_toolkit_components.h"

namespace koma::game::testing {

namespace fs = std::filesystem;
using engine::Input;

inline fs::path BuiltDemoGame() { return fs::path(KOMA_BINARY_DIR) / "games" / "demo"; }

class TitleUiTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 64;
  static constexpr int kEnglish = 2;

  // Called after the game folder is made and before the scene loads.
  virtual void PrepareGame() {}
  // Called after the engine is made and before the scene loads: components a test adds.
  virtual void RegisterMore(engine::Registry&) {}

  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(BuiltDemoGame() / "AVGUI")) << "build the demo game first";
    fs::create_directories(game());
    fs::create_directories(data());
    koma::testing::AcceptPrivacyPolicy(data());  // the title itself, not its first-start notice
    for (const char* part : {"AVGUI", "UI", "scenes"})
      fs::copy(BuiltDemoGame() / part, game() / part, fs::copy_options::recursive);
    for (const char* file : {"game.ini", "gamedata.db", "rsinfo.db", "image/bg/title.png", "Sound/BGM/title.ogg"}) {
      fs::create_directories((game() / file).parent_path());
      fs::copy(BuiltDemoGame() / file, game() / file);
    }
    PrepareGame();
    platform = std::make_unique<engine::null::ScriptedPlatform>();
    platform->SetFrameTime(kFrame);
    engine = std::make_unique<engine::Engine>(platform.get(), engine::Paths{game(), data()});
    engine->log.SetStderr(false);
    toolkit::RegisterToolkitComponents(engine->registry);
    RegisterGameComponents(engine->registry);
    RegisterMore(engine->registry);
    engine::IniFile ini;
    std::string error;
    ASSERT_TRUE(ini.Load(game() / "game.ini", error)) << error;
    for (const std::string& section : ini.Sections())
      for (const std::string& key : ini.Keys(section)) engine->settings[section + "." + key] = *ini.Get(section, key);
    engine->settings[pref_keys::kRunLang] = std::to_string(kEnglish);
    StartTitle();
  }

  fs::path game() const { return dir.path() / "game"; }
  fs::path data() const { return dir.path() / "data"; }

  // Loads the title scene again and runs its first frame.
  void StartTitle() {
    ASSERT_TRUE(engine->LoadSceneNow("opentheme")) << engine->error();
    Frame();
    ASSERT_TRUE(engine->error().empty()) << engine->error();
    ui = engine->scene()->Find("UIPanel");
    ASSERT_NE(ui, nullptr);
    main = UIPanelRootOf(*ui);
    title = ui->GetComponent<MainThemeUIRoot>();
    records = engine->scene()->FindWithTag("DataBase")->GetComponent<UserIOLink>();
    ASSERT_TRUE(main && title && records);
  }
  PlayerQueries& playerDb() { return records->dataService()->player(); }
  // Takes the title's own components of an interface away (the slot grid, the gallery), so
  // that a test's stand-in is the one found.
  template <class Interface>
  void RemovePeers() {
    for (const auto& component : ui->components())
      if (dynamic_cast<Interface*>(component.get())) component->Destroy();
  }
  void RemoveSlotGrid() { RemovePeers<SaveGridPanel>(); }

  void Frame(const std::function<void(Input&)>& input = nullptr) {
    platform->SetInputFeed(input);
    engine->Frame(kFrame);
    platform->SetInputFeed(nullptr);
  }
  void Wait(double seconds) {
    for (int i = 0, n = static_cast<int>(std::ceil(seconds / kFrame - 1e-9)); i < n; ++i) Frame();
  }

  toolkit::UIRoot* root() { return toolkit::UIRoot::Of(*engine->scene()); }
  engine::Vec2 At(const std::string& path) {
    auto at = root()->Locate(path);
    EXPECT_TRUE(at.has_value()) << "no shown UI object " << path;
    return at.value_or(engine::Vec2{});
  }
  // The pointer rests on a point for a frame.
  void PointAt(engine::Vec2 p) {
    Frame([&](Input& in) { in.Pointer(p); });
  }
  // A click by path from the panel's component: pressed in one frame, released in the next.
  void Click(const std::string& path) {
    const engine::Vec2 p = At(path);
    Frame([&](Input& in) {
      in.Pointer(p);
      in.MouseDown(engine::MouseButton::kLeft);
    });
    Frame([&](Input& in) {
      in.Pointer(p);
      in.MouseUp(engine::MouseButton::kLeft);
    });
  }
  bool Shown(const std::string& path) { return root()->FindByPath(path) != nullptr; }

  std::string Page(const toolkit::UIObject* component, const char* controller) {
    auto* c = dynamic_cast<const toolkit::UIComponent*>(component);
    auto* ctrl = c ? c->GetController(controller) : nullptr;
    return ctrl ? ctrl->selectedPage() : std::string("(none)");
  }
  std::string MainPage() { return Page(main, "mainCtrl"); }
  // The highlight frame of a title button.
  std::string FramePage(const char* button) {
    return Page(main->FindDescendant(button)->FindChild("MainThemeBtnFrame"), "button");
  }
  std::string Text(const std::string& path) {
    toolkit::UIObject* o = main->FindChild(path);
    return o ? o->text() : std::string("(no such element)");
  }
  toolkit::UIObject* TopBlock() { return main->GetChild("TopBlock"); }
  std::string Transferred(const char* key) { return engine->prefs.GetString(key, "(none)"); }

  koma::testing::TempDir dir;
  std::unique_ptr<engine::null::ScriptedPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  engine::GameObject* ui = nullptr;
  toolkit::UIComponent* main = nullptr;
  MainThemeUIRoot* title = nullptr;
  UserIOLink* records = nullptr;
};

}  // namespace koma::game::testing
