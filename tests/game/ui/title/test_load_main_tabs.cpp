// The title's load menu on the demo: the tabs (continue first, every choice through "Clear",
// the load tab scrolling the slot grid); the continue tab with no position recorded, with one
// (scene title and dialogue of its cut from the story, the short date, the screenshot decoded
// no larger than shown; a missing or damaged file leaves the designed preview) and its two ways
// into the story; the scene replay grid (one cell per scene reached, ascending, with the
// scene's picture when the resource database has it), its start button and the wheel.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "game/ui/title/load_main_scene_ctrl.h"
#include "tests/e2e/demo_story.h"
#include "tests/game/ui/title/title_test_support.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::game::testing {
namespace {

class GridProbe : public engine::Component, public SaveGridPanel {
  KOMA_COMPONENT(GridProbe)
 public:
  void ResetScrollPaneForGirdList() override { ++resets; }
  int resets = 0;
};

// A screenshot as the story writes it on a 1080-pixel-high screen.
void WriteScreenShot(const fs::path& file) {
  const int w = 1458, h = 1080;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 180);
  std::vector<uint8_t> jpeg;
  std::string error;
  ASSERT_TRUE(engine::EncodeJpeg(rgba.data(), w, h, 20, jpeg, &error)) << error;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
}

class LoadMenuTest : public TitleUiTest {
 protected:
  void RegisterMore(engine::Registry& registry) override { registry.Register<GridProbe>(); }
  void OpenLoadMenu() {
    Click("Menu/BtnStart");
    Wait(0.4);
  }
  toolkit::UILoader* Loader(const std::string& path) { return dynamic_cast<toolkit::UILoader*>(main->FindChild(path)); }
  // The next scene load's hand-over, once the frame has switched to the loading scene.
  void ExpectStoryEnteredAt(int cut, int sceneNo, const std::string& sceneName) {
    Frame();
    EXPECT_EQ(engine->scene()->name(), "loadingscene");
    EXPECT_EQ(engine->prefs.GetString(pref_keys::kLoadingScene), "gamestart");
    EXPECT_EQ(engine->prefs.GetInt(pref_keys::kCutNo, -1), cut);
    EXPECT_EQ(engine->prefs.GetInt(pref_keys::kSceneNo, -1), sceneNo);
    EXPECT_EQ(engine->prefs.GetString(pref_keys::kSceneName, "(none)"), sceneName);
  }

  const e2e::StoryOutline story = e2e::ReadStoryOutline();
};

TEST_F(LoadMenuTest, TheContinueTabIsFirstAndEveryChoicePassesThroughClear) {
  std::vector<std::string> pages;
  auto* panel = dynamic_cast<toolkit::UIComponent*>(main->GetChild("LoadMainPanel"));
  toolkit::Controller* tabs = panel->GetController("loadMainCtrl");
  EXPECT_EQ(tabs->selectedPage(), "Con");
  tabs->onChanged.Add(toolkit::HandlerKey(this, "pages"),
                      [&](toolkit::UIEvent&) { pages.push_back(tabs->selectedPage()); });
  RemoveSlotGrid();
  auto* grid = ui->AddComponent<GridProbe>();
  OpenLoadMenu();
  const int resetsByStart = grid->resets;
  Click("LoadMainPanel/BtnScene");
  Click("LoadMainPanel/BtnScene");
  Click("LoadMainPanel/BtnLoad");
  Click("LoadMainPanel/BtnCon");
  EXPECT_EQ(pages, (std::vector<std::string>{"Clear", "Scene", "Clear", "Scene", "Clear", "Load", "Clear", "Con"}));
  EXPECT_EQ(grid->resets - resetsByStart, 1);
}

TEST_F(LoadMenuTest, WithoutARecordedPositionTheTabShowsItsDesignAndNoDateAndBothButtonsStartANewGame) {
  EXPECT_EQ(Text("LoadMainPanel/Con/ContinueTitleText"), "Nothing to continue yet");  // as designed, in English
  for (const char* field : {"ContinueContentsText", "ContinueDate"})
    EXPECT_EQ(Text(std::string("LoadMainPanel/Con/") + field), "") << field;
  EXPECT_EQ(Loader("LoadMainPanel/Con/ContinuePrev/ScreenPrev")->texture(), nullptr);
  for (const char* button : {"BtnLoadIn", "BtnRestart"}) {
    OpenLoadMenu();
    Click(std::string("LoadMainPanel/Con/") + button);
    ExpectStoryEnteredAt(0, 0, "");
    StartTitle();
  }
}

TEST_F(LoadMenuTest, ARecordedPositionShowsItsSceneItsLineItsDateAndItsScreenShotAndResumesThere) {
  const int sceneCut = story.NextSceneCut(story.NextSceneCut(-1));  // the second scene's marker
  const int cut = story.Find(sceneCut, [](const e2e::StoryCut& c) { return !c.text().empty(); });
  ASSERT_GT(cut, 0);
  const e2e::StoryCut& scene = story.at(sceneCut);
  playerDb().UpdateCurrAchievedInfo(cut, scene.sceneNo, scene.sceneName, "a line stored long ago",
                                    "ScreenShot0000.jpg");
  WriteScreenShot(data() / "ScreenShot0000.jpg");
  const AchievedInfo recorded = *playerDb().GetCurrAchievedInfo();
  StartTitle();

  EXPECT_EQ(Text("LoadMainPanel/Con/ContinueTitleText"), scene.sceneName);
  EXPECT_EQ(Text("LoadMainPanel/Con/ContinueContentsText"), story.at(cut).text());
  EXPECT_EQ(Text("LoadMainPanel/Con/ContinueDate"), recorded.TimeStamp.ToShortText(kEnglish));
  toolkit::UILoader* preview = Loader("LoadMainPanel/Con/ContinuePrev/ScreenPrev");
  ASSERT_NE(preview->texture(), nullptr);
  // Decoded at a scale that still has a pixel for each one shown (the screen is 1080 high).
  const int shown = static_cast<int>(preview->width() * preview->parent()->scale().x);
  EXPECT_GE(preview->texture()->width(), shown);
  EXPECT_TRUE(preview->texture()->width() == 1458 || preview->texture()->width() / 2 < shown);

  OpenLoadMenu();
  Click("LoadMainPanel/Con/BtnLoadIn");
  ExpectStoryEnteredAt(cut, scene.sceneNo, scene.sceneName);
}

class DamagedScreenShot : public LoadMenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedScreenShot, LeavesTheDesignedPreview) {
  playerDb().UpdateCurrAchievedInfo(story.NextSceneCut(-1), 1, "Dusk", "text", GetParam());
  std::ofstream(data() / "ScreenShot0000.jpg") << "not a picture";
  StartTitle();
  EXPECT_NE(Text("LoadMainPanel/Con/ContinueDate"), "");
  EXPECT_EQ(Loader("LoadMainPanel/Con/ContinuePrev/ScreenPrev")->texture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedScreenShot,
                         ::testing::Values("ScreenShot0000.jpg", "ScreenShot0001.jpg", "../ScreenShot0000.jpg", ""));

class SceneGridTest : public LoadMenuTest {
 protected:
  toolkit::UIList* Grid() { return dynamic_cast<toolkit::UIList*>(main->FindChild("LoadMainPanel/Scene/SceneGrid")); }
  // The scene rows of the first scene markers, numbered `numbers` (in that order of writing),
  // each with the picture its marker names.
  void Reach(const std::vector<int>& numbers) {
    for (int n : numbers) {
      int marker = -1;
      for (int i = 0; i < n; ++i) marker = story.NextSceneCut(marker);
      ASSERT_GE(marker, 0) << "the demo has fewer than " << n << " scenes";
      playerDb().AddAchievedInfo(marker, n, story.at(marker).sceneName, "", story.at(marker).scenePicture);
    }
    StartTitle();
    Wait(0.1);  // the pictures come one a frame
  }
};

TEST_F(SceneGridTest, ScenesReachedGiveOneCellEachInAscendingOrder) {
  const int scenes = [&] {
    int n = 0;
    for (int c = story.NextSceneCut(-1); c >= 0; c = story.NextSceneCut(c)) ++n;
    return n;
  }();
  ASSERT_GE(scenes, 2);
  // Scenes 1, 2 and the last written out of order; the last reached again replaces its row.
  Reach({scenes, 1, 2, scenes});
  toolkit::UIList* grid = Grid();
  ASSERT_EQ(grid->numItems(), 3u);
  const int expected[] = {1, 2, scenes};
  for (size_t i = 0; i < 3; ++i) {
    toolkit::UIObject* cell = grid->GetItem(i);
    int marker = -1;
    for (int k = 0; k < expected[i]; ++k) marker = story.NextSceneCut(marker);
    EXPECT_EQ(cell->data, std::to_string(expected[i]));
    EXPECT_EQ(cell->FindChild("SceneIdx")->text(), std::to_string(expected[i]));
    EXPECT_EQ(cell->FindChild("SceneName")->text(), story.at(marker).sceneName);
    auto* picture = dynamic_cast<toolkit::UILoader*>(cell->FindChild("ScenePrev/ScreenPrev"));
    ASSERT_NE(picture->texture(), nullptr) << "the picture of scene " << expected[i];
    EXPECT_GT(picture->texture()->width(), 1);
  }
}

TEST_F(SceneGridTest, APictureTheResourceDatabaseLacksLeavesTheDesignedPreview) {
  playerDb().AddAchievedInfo(story.NextSceneCut(-1), 1, "Dusk", "", "no_such_picture");
  StartTitle();
  Wait(0.1);
  ASSERT_EQ(Grid()->numItems(), 1u);
  EXPECT_EQ(dynamic_cast<toolkit::UILoader*>(Grid()->GetItem(0)->FindChild("ScenePrev/ScreenPrev"))->texture(),
            nullptr);
}

TEST_F(SceneGridTest, ACellsButtonOpensTheStoryWhereItsSceneWasReached) {
  Reach({1, 2});
  OpenLoadMenu();
  Click("LoadMainPanel/BtnScene");
  Wait(0.2);
  Click("LoadMainPanel/Scene/SceneGrid/Scene2/BtnLoad");
  const int marker = story.NextSceneCut(story.NextSceneCut(-1));
  ExpectStoryEnteredAt(marker, 2, story.at(marker).sceneName);
}

TEST_F(SceneGridTest, TheWheelScrollsTheGridByStepsWhetherOrNotTheTabIsShown) {
  std::vector<int> many;
  for (int n = 1; n <= 12; ++n) many.push_back(n);
  for (int n : many) playerDb().AddAchievedInfo(0, n, "", "", "");
  StartTitle();
  toolkit::UIList* grid = Grid();
  ASSERT_EQ(grid->numItems(), 12u);
  ASSERT_GT(grid->maxScroll(), 2 * LoadMainSceneCtrl::kScrollStep);
  auto wheel = [&](float dy) { Frame([&](Input& in) { in.Wheel(dy); }); };
  wheel(-1);
  EXPECT_FLOAT_EQ(grid->scrollPosition(), LoadMainSceneCtrl::kScrollStep);
  wheel(-0.05f);  // below the threshold
  EXPECT_FLOAT_EQ(grid->scrollPosition(), LoadMainSceneCtrl::kScrollStep);
  wheel(-1);
  wheel(1);
  EXPECT_FLOAT_EQ(grid->scrollPosition(), LoadMainSceneCtrl::kScrollStep);
  wheel(1);
  wheel(1);
  EXPECT_FLOAT_EQ(grid->scrollPosition(), 0);
}

}  // namespace
}  // namespace koma::game::testing
