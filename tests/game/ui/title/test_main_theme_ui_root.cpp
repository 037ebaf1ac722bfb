// MainThemeUIRoot on the demo's title: each button's panel page and the highlight frames'
// "Hold"/"Out" rules; the slot grid scrolled to its top by the start button; the maker's pages
// opened (and a button without an address hidden); the quit confirmation on the quit button and
// on the platform's quit request, attached once however often it is asked for, closing 0.2 s
// after its return button with the gallery's CG viewer, and quitting only through its OK.
#include <gtest/gtest.h>

#include <fstream>

#include "game/ui/ingame/ingame_ui_peers.h"
#include "game/ui/title/title_ui_peers.h"
#include "tests/game/ui/title/title_test_support.h"

namespace koma::game::testing {
namespace {

// Stand-ins for the slot grid and the gallery on the title's UI object, counting the calls.
class GridProbe : public engine::Component, public SaveGridPanel {
  KOMA_COMPONENT(GridProbe)
 public:
  void ResetScrollPaneForGirdList() override { ++resets; }
  int resets = 0;
};

class GalleryProbe : public engine::Component, public CGDisplayPanel {
  KOMA_COMPONENT(GalleryProbe)
 public:
  void CloseCGDisplayFunc() override { ++closes; }
  int closes = 0;
};

class MainThemeTest : public TitleUiTest {
 protected:
  void RegisterMore(engine::Registry& registry) override {
    registry.Register<GridProbe>();
    registry.Register<GalleryProbe>();
  }
  void SetUp() override {
    TitleUiTest::SetUp();
    RemoveSlotGrid();
    RemovePeers<CGDisplayPanel>();
    grid = ui->AddComponent<GridProbe>();
    gallery = ui->AddComponent<GalleryProbe>();
  }
  // The pointer on a button for a frame, then away on the empty top left of the title.
  void HoverAndLeave(const std::string& path) {
    PointAt(At(path));
    PointAt({20, 20});
  }
  int QuitPanelsOnTop() {
    int n = 0;
    for (const auto& child : TopBlock()->children()) n += child == title->popPanel;
    return n;
  }

  GridProbe* grid = nullptr;
  GalleryProbe* gallery = nullptr;
};

struct PanelCase {
  const char* button;  // its path from the title's panel
  const char* frame;   // the button's name
  const char* pages;   // "LoadMain": pages "LoadMainIn"/"LoadMainOut"
  const char* returnButton;
};

class EachPanel : public MainThemeTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EachPanel, TheButtonsFrameHoldsWhileItsPanelIsOpenAndGoesOutWithIt) {
  const PanelCase& c = GetParam();
  EXPECT_EQ(FramePage(c.frame), "Out");
  Click(c.button);
  EXPECT_EQ(MainPage(), std::string(c.pages) + "In");
  EXPECT_EQ(FramePage(c.frame), "Hold");
  HoverAndLeave(c.button);  // leaving it while its panel is open changes nothing
  EXPECT_EQ(FramePage(c.frame), "Hold");
  Wait(0.4);
  Click(c.returnButton);
  EXPECT_EQ(MainPage(), std::string(c.pages) + "Out");
  EXPECT_EQ(FramePage(c.frame), "Out");
  Wait(0.4);
  // The frame, set to "Hold" by other means while the panel is closed, goes out on leaving.
  MainThemeUIRoot::SetFrame(dynamic_cast<toolkit::UIButton*>(main->FindDescendant(c.frame)), "Hold");
  HoverAndLeave(c.button);
  EXPECT_EQ(FramePage(c.frame), "Out");
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EachPanel,
    ::testing::Values(PanelCase{"Menu/BtnStart", "BtnStart", "LoadMain", "LoadMainPanel/BtnReturn"},
                      PanelCase{"Menu/BtnConfig", "BtnConfig", "ConfigMain", "ConfigMainPanel/BtnReturn"},
                      PanelCase{"Menu/BtnCG", "BtnCG", "CGMain", "CGMainPanel/BtnReturn"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.frame); });

TEST_F(MainThemeTest, StartScrollsTheSlotGridToItsTopEachTime) {
  Click("Menu/BtnStart");
  EXPECT_EQ(grid->resets, 1);
  Wait(0.4);
  Click("LoadMainPanel/BtnReturn");
  Wait(0.4);
  Click("Menu/BtnStart");
  EXPECT_EQ(grid->resets, 2);
}

TEST_F(MainThemeTest, TheMakerPagesOpenTheirAddressesAndLeavingThemTakesTheQuitFrameAway) {
  Click("BtnMakerPage1");
  Click("BtnMakerPage2");
  Click("BtnMakerPage1");
  EXPECT_EQ(platform->openedUrls(), (std::vector<std::string>{engine->settings.at(pref_keys::kGameMakerPage1),
                                                              engine->settings.at(pref_keys::kGameMakerPage2),
                                                              engine->settings.at(pref_keys::kGameMakerPage1)}));
  for (const char* page : {"BtnMakerPage1", "BtnMakerPage2"}) {
    MainThemeUIRoot::SetFrame(title->btnExit, "Hold");
    HoverAndLeave(page);
    EXPECT_EQ(FramePage("BtnExit"), "Out") << page;
  }
  EXPECT_EQ(MainPage(), "Start");
}

class WithoutAddress : public MainThemeTest {
 protected:
  void PrepareGame() override {
    std::string error;
    engine::IniFile ini;
    ASSERT_TRUE(ini.Load(game() / "game.ini", error));
    // The demo names both pages; a copy without the second, and an empty first.
    std::ofstream(game() / "game.ini") << "[game]\nid = title-test\ndb_key = " << *ini.Get("game", "db_key")
                                       << "\nmaker_page_1 =\n";
  }
};

TEST_F(WithoutAddress, AButtonWithoutAnAddressIsHiddenAndOpensNothing) {
  EXPECT_FALSE(Shown("BtnMakerPage1"));
  EXPECT_FALSE(Shown("BtnMakerPage2"));
  EXPECT_TRUE(Shown("Menu/BtnStart"));
  EXPECT_TRUE(platform->openedUrls().empty());
}

TEST_F(MainThemeTest, TheQuitButtonAsksAndItsReturnClosesTheQuestionAndTheCgViewer) {
  Click("Menu/BtnExit");
  EXPECT_EQ(QuitPanelsOnTop(), 1);
  EXPECT_EQ(Page(title->popPanel.get(), "PopCtrl"), "In");
  Wait(0.3);
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnReturn");
  EXPECT_EQ(Page(title->popPanel.get(), "PopCtrl"), "Out");
  EXPECT_EQ(QuitPanelsOnTop(), 1);
  EXPECT_EQ(gallery->closes, 0);
  Wait(0.2);
  EXPECT_EQ(QuitPanelsOnTop(), 0);
  EXPECT_EQ(gallery->closes, 1);
  EXPECT_FALSE(engine->app.quitting());
  EXPECT_FALSE(title->reallyQuit);
}

TEST_F(MainThemeTest, PressingQuitTwiceAttachesTheQuestionOnceAndItsButtonsActOnce) {
  Click("Menu/BtnExit");
  Click("Menu/BtnExit");
  EXPECT_EQ(QuitPanelsOnTop(), 1);
  EXPECT_EQ(title->btnPopPanelOk->onClick.size(), 1u);
  EXPECT_EQ(title->btnPopPanelReturn->onClick.size(), 1u);
  Wait(0.3);
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnReturn");
  Wait(0.3);
  EXPECT_EQ(gallery->closes, 1);  // one close for one click
  EXPECT_EQ(QuitPanelsOnTop(), 0);
}

TEST_F(MainThemeTest, AQuitRequestIsAnsweredWithTheQuestionAndOnlyOkQuits) {
  EXPECT_FALSE(engine->app.RequestQuit());
  EXPECT_EQ(QuitPanelsOnTop(), 1);
  platform->RequestQuit();  // the window closed again while it is asked
  Frame();
  EXPECT_FALSE(engine->app.quitting());
  EXPECT_EQ(QuitPanelsOnTop(), 1);
  Wait(0.3);
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnOk");
  EXPECT_TRUE(title->reallyQuit);
  EXPECT_TRUE(engine->app.quitting());
}

TEST_F(MainThemeTest, TheTitleLeftBehindNoLongerAnswersQuitRequests) {
  ASSERT_TRUE(engine->LoadSceneNow("loadingscene")) << engine->error();
  EXPECT_TRUE(engine->app.RequestQuit());
}

}  // namespace
}  // namespace koma::game::testing
