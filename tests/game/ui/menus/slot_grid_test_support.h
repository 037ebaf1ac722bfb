// Shared by the slot grid tests: a temporary game folder with the built demo game's package
// "AVGUI" and a small story of its own, and the two scenes the grid lives in, made small: the
// title "opentheme" (its UI panel "MainThemeMain" with the load menu) and the story
// "gamestart" (the in-game UI of scenes/parts/ingame_ui.xml over a stage whose main camera
// takes screenshots), with the demo's UI texts and fonts. The player records, cut cursor and hand-over are the real
// links; a stand-in scene switch counts the loading-scene requests. Frames, clicks and screenshots are the in-game UI
// test's (InGameUiTest), whose own scene is not loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/screen_shot_path_define.h"
#include "game/data/story/data_link.h"
#include "game/director/loading_scene_switch.h"
#include "game/ui/menus/load_main_load_ctrl.h"
#include "tests/game/ui/ingame/ingame_test_support.h"
#include "toolkit/widgets/ui_list.h"
#include "tools/story/story_compiler.h"
#include "tools/story/story_db.h"

namespace koma::game::testing {

// The loading scene as the menus see it: the requests are counted, no scene is loaded.
class FakeLoadingSwitch : public engine::Component, public LoadingSceneSwitch {
  KOMA_COMPONENT(FakeLoadingSwitch)

 public:
  int loadingRequests = 0;
  void SelectLoadingScene() override { ++loadingRequests; }
};

// Five cuts: a line on each, the same in the first three languages and its own in Japanese.
inline const char* kSlotStory = R"(*
name: A
text: Line zero. | Line zero. | Line zero. | 零行目。
*
name: A
text: Line one. | Line one. | Line one. | 一行目。
*
name: A
text: Line two. | Line two. | Line two. | 二行目。
*
name: A
text: Line three. | Line three. | Line three. | 三行目。
*
name: A
text: Line four. | Line four. | Line four. | 四行目。
)";
inline constexpr int kSlotStoryLastCut = 4;

// A 1458 × 1080 JPEG of one colour, as a screenshot at 1080p is.
inline std::vector<uint8_t> ScreenShotJpeg(uint8_t shade, int width = 1458, int height = 1080) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4, shade), jpeg;
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  EXPECT_TRUE(engine::EncodeJpeg(rgba.data(), width, height, 20, jpeg, nullptr));
  return jpeg;
}

// The in-game UI test's frames, clicks and screenshots over scenes of its own.
class SlotGridTest : public InGameUiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(BuiltDemoGame() / "AVGUI")) << "build the demo game first";
    fs::create_directories(game());
    for (const char* folder : {"AVGUI", "UI", "Fonts"})
      fs::copy(BuiltDemoGame() / folder, game() / folder, fs::copy_options::recursive);
    fs::create_directories(game() / "scenes" / "parts");
    fs::create_directories(dir.path() / "data");
    fs::copy(BuiltDemoGame() / "scenes" / "parts" / "ingame_ui.xml", game() / "scenes" / "parts" / "ingame_ui.xml");
    WriteStagePicture(game() / "image" / "bg" / "stage.png", 480, 270);
    WriteStory(kSlotStory);
    const std::string dataBase = std::string(R"(<object name=")") + kTestKey + R"(" tag="EffTotal"/>
  <object name="DataBase" tag="DataBase">
    <component type="SysSettingLink"/>
    <component type="DataLink"/>
    <component type="UserIOLink"/>
    <component type="DataTransfer"/>
    <component type="LangCtrl"/>
    <component type="FakeLoadingSwitch"/>
    <component type="FakeSceneSwitch"/>
  </object>
  <object name="MainCamera" tag="MainCamera" position="0 0 -10">
    <component type="Camera" orthographicSize="7.5" depth="0" layers="Default" backgroundColor="#000000"/>
    <component type="ScreenShotCtrl"/>
  </object>
  <object name="Canvas" scale="0.0138889 0.0138889 1">
    <object name="BackGround"><component type="PictureLayer" image="image/bg/stage"/></object>
  </object>)";
    dir.Write("game/scenes/opentheme.xml", "<scene>" + dataBase + R"(
  <object name="UIRoot"><component type="UIRoot"/></object>
  <object name="UIPanel">
    <component type="UIPanel" packagePath="AVGUI" componentName="MainThemeMain"/>
    <component type="LoadMainLoadCtrl"/>
  </object>
</scene>)");
    dir.Write("game/scenes/gamestart.xml", "<scene>" + dataBase + R"(
  <object name="DirectorSystem" tag="DirectorSystem"><component type="FakeDirector"/></object>
  <include file="parts/ingame_ui.xml"/>
</scene>)");
  }

  fs::path screenShotDir() const { return dir.path() / "data" / "ScreenShot"; }

  void WriteStory(const std::string& source) {
    const tools::CompileResult compiled = tools::CompileStory({{"test.story", source}});
    ASSERT_TRUE(compiled.errors.empty()) << compiled.errors.front().message;
    tools::WriteStoryDatabase(compiled.story, game() / "gamedata.db", kTestKey);
  }

  // Loads the scene and runs its first frame.
  void RegisterMore(engine::Registry& registry) override { registry.Register<FakeLoadingSwitch>(); }

  void Open(const char* sceneName) {
    ASSERT_NO_FATAL_FAILURE(StartEngine(sceneName));
    engine::GameObject* data = engine->scene()->FindWithTag("DataBase");
    records = data->GetComponent<UserIOLink>();
    cutCursor = data->GetComponent<DataLink>();
    transfer = data->GetComponent<DataTransfer>();
    loading = data->GetComponent<FakeLoadingSwitch>();
    engine::GameObject* ui = engine->scene()->Find("UIPanel");
    grid = ui->GetComponent<LoadMainLoadCtrl>();
    main = UIPanelRootOf(*ui);
    ASSERT_TRUE(records && cutCursor && transfer && loading && grid && main && grid->girdList);
  }
  // The title's load tab shown, as the title's buttons leave it.
  void ShowTitleLoadTab() {
    toolkit::UIObject* menu = main->GetChild("LoadMainPanel");
    ASSERT_NE(menu, nullptr);
    menu->SetVisible(true);
    dynamic_cast<toolkit::UIComponent*>(menu)->GetController("loadMainCtrl")->SetSelectedPage("Load");
    Frame();
  }
  // The story with its save panel opened from the bar.
  void OpenStorySavePanel() {
    Open("gamestart");
    Click("BtnDirectorBtm/BtnSave");
    Wait(0.4);
  }

  // A slot written straight into the player database, with a screenshot file of `shade`
  // (none when negative); answers its id.
  int StoreSlot(int cutNo, int shade = 128, const std::string& storedText = "stored text") {
    PlayerQueries& player = records->dataService()->player();
    const int id = player.AddSaveInfo(cutNo, 1, "scene", storedText);
    if (shade >= 0) {
      const std::string name = ScreenShotPathDefine::FileName(ScreenShotPathDefine::screenShotNamePrefix, id);
      dir.Write("data/ScreenShot/" + name, ScreenShotJpeg(uint8_t(shade)));
      player.UpdateSaveInfoScreenShot(id, name);
    }
    return id;
  }

  // The grid's path from the UI root and the cells in grid order.
  std::string GridPath() const {
    return grid->panelOnDisp && grid->panelOnDisp->name == "Load" ? "LoadMainPanel/Load/LoadGrid"
                                                                  : "SaveMainPanel/Save/LoadGrid";
  }
  std::string CellPath(int slotId) const { return GridPath() + "/Slot" + std::to_string(slotId); }
  toolkit::UIObject* Cell(size_t i) const { return grid->girdList->GetItem(i); }
  std::string CellText(size_t i, const char* field) const {
    toolkit::UIObject* o = Cell(i) ? Cell(i)->FindChild(field) : nullptr;
    return o ? o->text() : "(none)";
  }
  std::shared_ptr<engine::Texture> CellPreview(size_t i) const {
    auto* loader = Cell(i) ? dynamic_cast<toolkit::UILoader*>(Cell(i)->FindChild("LoadPrev/ScreenPrev")) : nullptr;
    return loader ? loader->texture() : nullptr;
  }
  std::vector<int> CellIds() const {
    std::vector<int> ids;
    for (size_t i = 0; i < grid->girdList->numItems(); ++i) ids.push_back(std::stoi(Cell(i)->data));
    return ids;
  }
  std::string PopPage(const std::shared_ptr<toolkit::UIComponent>& pop) const {
    auto* c = pop ? pop->GetController("PopCtrl") : nullptr;
    return c ? c->selectedPage() : "(none)";
  }
  bool OnGrid(const std::shared_ptr<toolkit::UIComponent>& pop) const {
    return pop && pop->parent() == grid->panelOnDisp;
  }

  DataLink* cutCursor = nullptr;
  DataTransfer* transfer = nullptr;
  FakeLoadingSwitch* loading = nullptr;
  LoadMainLoadCtrl* grid = nullptr;
};

}  // namespace koma::game::testing
