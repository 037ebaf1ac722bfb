// CGMainUICtrl on the demo's title with a prepared collection: three groups of 3, 2 and 4
// pages with pages c and a of group 0 (c first) and b of group 2 unlocked, and one CG of a
// group the catalogue lacks. The cells' counts and previews, "CGNumInfo", the pages in
// unlocking order, paging across groups (wrapping, skipping an empty group on the next press,
// once per 0.1 s), the zoom modes kept across openings, the wheel's step, the grid scrolled
// only while the viewer is closed, the previews decoded only in sight, the neighbours decoded
// ahead, and closing by button, right button, Escape and the title's quit confirmation.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/ini_file.h"
#include "game/ui/gallery/cg_main_ui_ctrl.h"
#include "tests/game/ui/gallery/gallery_test_support.h"
#include "tests/game/ui/title/title_test_support.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::game::testing {
namespace {

constexpr const char* kGrid = "CGMainPanel/CGGrid/";
constexpr const char* kViewer = "TopBlockForCG/CGViewer/";

std::string Cell(int group) { return std::string(kGrid) + "CG" + std::to_string(group); }

class GalleryTest : public TitleUiTest {
 protected:
  virtual GallerySetup Gallery() const { return {{3, 2, 4}, {"ev_0c", "ev_0a", "ev_7a", "ev_2b"}}; }

  void PrepareGame() override {
    engine::IniFile ini;
    std::string error;
    ASSERT_TRUE(ini.Load(game() / "game.ini", error)) << error;
    PrepareGallery(game(), data(), ini.Get("game", "db_key").value_or(""), Gallery());
  }
  void SetUp() override {
    TitleUiTest::SetUp();
    gallery = ui->GetComponent<CGMainUICtrl>();
    ASSERT_NE(gallery, nullptr);
  }

  void OpenPanel() {
    Click("Menu/BtnCG");
    Wait(0.4);
  }
  // Opens the group's viewer from its cell and waits out the page interval.
  void Open(int group) {
    Click(Cell(group) + "/openCGBtn");
    Wait(0.15);
  }
  void Press(const char* viewerButton) {
    Click(std::string(kViewer) + viewerButton);
    Wait(0.15);
  }
  void WheelFrame(float delta) {
    Frame([&](Input& in) { in.Wheel(delta); });
  }
  toolkit::UILoader* Preview(int group) {
    return dynamic_cast<toolkit::UILoader*>(main->FindChild(Cell(group) + "/openCGBtn/CGPrev"));
  }
  bool ViewerAttached() { return gallery->CGViewer && gallery->CGViewer->parent() == main->GetChild("TopBlockForCG"); }

  CGMainUICtrl* gallery = nullptr;
};

TEST_F(GalleryTest, CellsCountTheirGroupsPagesAndTheTotalLeavesOutUnknownGroups) {
  EXPECT_EQ(gallery->CGNumInIdx, 3);
  EXPECT_EQ(Text(Cell(0) + "/CGCollNum"), "2/3");
  EXPECT_EQ(Text(Cell(1) + "/CGCollNum"), "");
  EXPECT_EQ(Text(Cell(2) + "/CGCollNum"), "1/4");
  EXPECT_EQ(Text("CGMainPanel/CGNumInfo"), "3/9");
  EXPECT_EQ(Preview(0)->data, "2_c_a_");
  EXPECT_EQ(Preview(1)->data, "");
  EXPECT_EQ(Text(Cell(0) + "/openCGBtn/CGPath"), "ev_0c");
}

TEST_F(GalleryTest, PreviewsShowTheFirstUnlockedPageOnceThePanelIsOpen) {
  EXPECT_EQ(Preview(0)->texture(), nullptr) << "nothing is decoded while the panel is closed";
  OpenPanel();
  EXPECT_TRUE(Shows(Preview(0)->texture().get(), "ev_0c"));
  EXPECT_EQ(Preview(1)->texture(), nullptr);
  EXPECT_TRUE(Shows(Preview(2)->texture().get(), "ev_2b"));
  EXPECT_EQ(Preview(0)->fill(), toolkit::FillMode::kScaleMatchHeight) << "a wide preview fills the height";
}

struct Step {
  const char* button;  // a viewer button, or null for the opening
  const char* shown;   // the CG shown after it
  int group;           // CGIdx after it
};

void PrintTo(const Step& step, std::ostream* out) {
  *out << (step.button ? step.button : "open") << " -> " << step.shown << " (group " << step.group << ")";
}

std::string RouteName(const ::testing::TestParamInfo<std::vector<Step>>& route) {
  const char* routes[] = {"Forwards", "Backwards", "BackFromAnEmptyGroup"};
  return routes[route.index];
}

class GalleryPaging : public GalleryTest, public ::testing::WithParamInterface<std::vector<Step>> {};

TEST_P(GalleryPaging, PagesFollowTheUnlockingOrderAcrossGroups) {
  OpenPanel();
  const std::vector<Step>& steps = GetParam();
  Open(steps.front().group);
  for (const Step& step : steps) {
    if (step.button) Press(step.button);
    SCOPED_TRACE(std::string("after ") + (step.button ? step.button : "opening") + ", expecting " + step.shown);
    EXPECT_EQ(gallery->CGfile, step.shown);
    EXPECT_EQ(gallery->CGIdx, step.group);
    EXPECT_TRUE(Shows(gallery->CGTexture.get(), step.shown));
    EXPECT_TRUE(gallery->isCGOn);
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, GalleryPaging,
                         ::testing::Values(
                             // Forwards: c then a, over the empty group (the picture stays), then wrapping to group 0.
                             std::vector<Step>{{nullptr, "ev_0c", 0},
                                               {"CGNextPageBtn", "ev_0a", 0},
                                               {"CGNextPageBtn", "ev_0a", 1},
                                               {"CGNextPageBtn", "ev_2b", 2},
                                               {"CGNextPageBtn", "ev_0c", 0}},
                             // Backwards from group 0's first page: the last group at its last page, then over the
                             // empty group to group 0's last page.
                             std::vector<Step>{{nullptr, "ev_0c", 0},
                                               {"CGPrevPageBtn", "ev_2b", 2},
                                               {"CGPrevPageBtn", "ev_2b", 1},
                                               {"CGPrevPageBtn", "ev_0a", 0},
                                               {"CGPrevPageBtn", "ev_0c", 0}},
                             // Turning back from the empty group returns to the group shown, so that paging on
                             // backwards leaves it for the last group rather than opening it again.
                             std::vector<Step>{{nullptr, "ev_0c", 0},
                                               {"CGNextPageBtn", "ev_0a", 0},
                                               {"CGNextPageBtn", "ev_0a", 1},
                                               {"CGPrevPageBtn", "ev_0a", 0},
                                               {"CGPrevPageBtn", "ev_0c", 0},
                                               {"CGPrevPageBtn", "ev_2b", 2}}),
                         RouteName);

TEST_F(GalleryTest, TwoPressesWithinATenthOfASecondTurnOnePage) {
  OpenPanel();
  Open(0);
  Click(std::string(kViewer) + "CGNextPageBtn");
  Click(std::string(kViewer) + "CGNextPageBtn");  // two frames later
  EXPECT_EQ(gallery->CGfile, "ev_0a");
  EXPECT_EQ(gallery->CGIdx, 0);
  Wait(0.15);
  Click(std::string(kViewer) + "CGNextPageBtn");
  EXPECT_EQ(gallery->CGIdx, 1);
}

TEST_F(GalleryTest, TheNeighbouringPagesAreDecodedAheadUntilTheViewerCloses) {
  OpenPanel();
  Open(0);
  EXPECT_TRUE(gallery->pagesAhead().IsAhead("ev_0a"));  // next in the group
  EXPECT_TRUE(gallery->pagesAhead().IsAhead("ev_2b"));  // the last page of the group before, wrapping
  Press("CGNextPageBtn");
  EXPECT_TRUE(gallery->pagesAhead().IsAhead("ev_0c"));
  EXPECT_FALSE(gallery->pagesAhead().IsAhead("ev_2b")) << "no longer one turn away";
  Press("CGPicCtrlBar/CGPicCtrlClose");
  Wait(0.2);
  EXPECT_EQ(gallery->pagesAhead().pagesAhead(), 0u);
}

TEST_F(GalleryTest, OneWheelStepUpOnAFullHdPictureGivesElevenTenthsAndTheScaleIsKept) {
  OpenPanel();
  Open(0);
  EXPECT_EQ(gallery->CGLoader->size(), (engine::Vec2{1920, 1080}));
  WheelFrame(1);
  EXPECT_EQ(gallery->CGLoader->size(), (engine::Vec2{2112, 1188}));
  EXPECT_FLOAT_EQ(gallery->scaleDeploy, 1.1f);
  EXPECT_EQ(gallery->zoomModeUsing, ZoomMode::ZoomScroll);
  Press("CGPicCtrlBar/CGPicCtrlClose");
  Wait(0.2);
  ASSERT_FALSE(gallery->isCGOn);
  Open(2);
  EXPECT_EQ(gallery->CGLoader->size(), (engine::Vec2{2112, 1188})) << "the next picture opens at the wheel's scale";
}

TEST_F(GalleryTest, TheViewerClosesByButtonRightButtonAndEscapeAndEachTimeLeavesItsLayer) {
  OpenPanel();
  Open(0);
  ASSERT_TRUE(ViewerAttached());
  Press("CGPicCtrlBar/CGPicCtrlClose");
  EXPECT_TRUE(gallery->isCGOn) << "the picture fades first";
  Wait(0.1);
  EXPECT_FALSE(gallery->isCGOn);
  EXPECT_FALSE(ViewerAttached());
  EXPECT_EQ(gallery->pageIdx, 1);

  Open(2);
  Frame([](Input& in) { in.MouseDown(engine::MouseButton::kRight); });
  Frame([](Input& in) { in.MouseUp(engine::MouseButton::kRight); });
  EXPECT_TRUE(gallery->isCGOn) << "the picture fades first";
  Wait(0.25);
  EXPECT_FALSE(gallery->isCGOn);
  EXPECT_FALSE(ViewerAttached());

  Open(0);
  Frame([](Input& in) { in.KeyDown(engine::Key::kEscape); });
  Frame([](Input& in) { in.KeyUp(engine::Key::kEscape); });
  Wait(0.25);
  EXPECT_FALSE(gallery->isCGOn);
  EXPECT_EQ(MainPage(), "CGMainIn") << "Escape closed the viewer, not the panel beneath it";
  Frame([](Input& in) { in.KeyDown(engine::Key::kEscape); });
  Frame([](Input& in) { in.KeyUp(engine::Key::kEscape); });
  EXPECT_EQ(MainPage(), "CGMainOut");
}

// The right button held over many frames asks to close on each; a viewer opened again after
// the first close stays open.
TEST_F(GalleryTest, AViewerOpenedAgainIsNotClosedByAnEarlierRequest) {
  OpenPanel();
  Open(0);
  Frame([](Input& in) { in.MouseDown(engine::MouseButton::kRight); });
  Wait(0.3);
  Frame([](Input& in) { in.MouseUp(engine::MouseButton::kRight); });
  ASSERT_FALSE(gallery->isCGOn);
  Open(2);
  Wait(0.3);
  EXPECT_TRUE(gallery->isCGOn);
  EXPECT_EQ(gallery->CGfile, "ev_2b");
}

TEST_F(GalleryTest, TheTitlesQuitConfirmationClosesTheViewerWhenItCloses) {
  OpenPanel();
  Open(0);
  EXPECT_FALSE(engine->app.RequestQuit());  // answered with the confirmation
  auto* back = dynamic_cast<toolkit::UIButton*>(title->popPanel->FindChild("PanelStruct/BtnReturn"));
  ASSERT_NE(back, nullptr);
  Wait(0.3);
  ASSERT_TRUE(back->shownInHierarchy());
  Frame([](Input& in) { in.KeyDown(engine::Key::kEscape); });  // the confirmation takes Escape
  Frame([](Input& in) { in.KeyUp(engine::Key::kEscape); });
  Wait(0.3);
  EXPECT_FALSE(gallery->isCGOn);
  EXPECT_FALSE(ViewerAttached());
  EXPECT_EQ(MainPage(), "CGMainIn");
}

TEST_F(GalleryTest, HandlersAddedAtEachOpeningRunOncePerClick) {
  OpenPanel();
  for (int i = 0; i < 3; ++i) {
    Open(0);
    Press("CGPicCtrlBar/CGPicCtrlClose");
    Wait(0.2);
  }
  Open(0);
  EXPECT_EQ(gallery->CGNextPageBtn->onClick.size(), 1u);
  EXPECT_EQ(gallery->CGPicCtrlZoomWidth->onClick.size(), 1u);
}

// Pictures of 4:3, so that each zoom mode gives the element a size of its own.
class GalleryZoom : public GalleryTest {
 protected:
  GallerySetup Gallery() const override {
    GallerySetup setup = GalleryTest::Gallery();
    setup.picture = {1280, 960};
    return setup;
  }
};

TEST_F(GalleryZoom, EachButtonSizesThePictureAndTheModeStaysForTheNextOpening) {
  OpenPanel();
  Open(0);
  EXPECT_EQ(gallery->CGLoader->size(), (engine::Vec2{1920, 1080})) << "fitted into the UI before any mode";
  struct Case {
    const char* button;
    engine::Vec2 size;
    toolkit::FillMode fill;
    ZoomMode mode;
  };
  for (const Case& c :
       {Case{"CGPicCtrlZoomWidth", {1920, 1440}, toolkit::FillMode::kScaleMatchWidth, ZoomMode::ZoomWidth},
        Case{"CGPicCtrlZoomOut", {1280, 960}, toolkit::FillMode::kScale, ZoomMode::ZoomOut},
        Case{"CGPicCtrlZoomHeight", {1920, 1080}, toolkit::FillMode::kScaleMatchHeight, ZoomMode::ZoomHeight},
        Case{"CGPicCtrlZoomWidth", {1920, 1440}, toolkit::FillMode::kScaleMatchWidth, ZoomMode::ZoomWidth}}) {
    SCOPED_TRACE(c.button);
    Press((std::string("CGPicCtrlBar/") + c.button).c_str());
    EXPECT_EQ(gallery->CGLoader->size(), c.size);
    EXPECT_EQ(gallery->CGLoader->fill(), c.fill);
    EXPECT_EQ(gallery->CGLoader->position(), (engine::Vec2{0, 0}));
    EXPECT_EQ(gallery->zoomModeUsing, c.mode);
  }
  Press("CGPicCtrlBar/CGPicCtrlClose");
  Wait(0.2);
  Open(2);
  EXPECT_EQ(gallery->zoomModeUsing, ZoomMode::ZoomWidth);
  EXPECT_EQ(gallery->CGLoader->size(), (engine::Vec2{1920, 1440}));
  EXPECT_EQ(gallery->CGLoader->fill(), toolkit::FillMode::kScaleMatchWidth);
}

// Fifteen groups of one page each, all unlocked: five rows of three, two in sight at a time.
class LongGallery : public GalleryTest {
 protected:
  GallerySetup Gallery() const override {
    GallerySetup setup{std::vector<int>(15, 1), {}};
    for (int g = 0; g < 15; ++g) setup.unlocked.push_back(CGName(g, 'a'));
    setup.preview = {160, 90};
    return setup;
  }
};

TEST_F(LongGallery, OnlyCellsInSightHoldPreviewsAndTheWheelScrollsWhileTheViewerIsClosed) {
  OpenPanel();
  toolkit::UIList* grid = gallery->girdList;
  EXPECT_NE(Preview(0)->texture(), nullptr);
  EXPECT_EQ(Preview(14)->texture(), nullptr) << "the last row is out of sight";
  Open(0);
  WheelFrame(-1);
  EXPECT_EQ(grid->scrollPosition(), 0) << "the wheel zooms the picture while the viewer is open";
  Press("CGPicCtrlBar/CGPicCtrlClose");
  Wait(0.2);
  WheelFrame(-1);
  EXPECT_EQ(grid->scrollPosition(), 200);
  while (grid->scrollPosition() < grid->maxScroll()) WheelFrame(-1);
  Frame();
  EXPECT_TRUE(Shows(Preview(14)->texture().get(), "ev_14a"));
  EXPECT_EQ(Preview(0)->texture(), nullptr) << "the first row went out of sight";
}

// A game folder that lacks a preview and a picture of the collection.
class GalleryWithGaps : public GalleryTest {
 protected:
  void PrepareGame() override {
    GalleryTest::PrepareGame();
    fs::remove(game() / "image/CG/prev/prev_ev_2b.png");
    engine::IniFile ini;
    std::string error;
    ASSERT_TRUE(ini.Load(game() / "game.ini", error)) << error;
    ChangePackaged(game(), ini.Get("game", "db_key").value_or(""), "rsinfo.db", [](DataService& pictures) {
      pictures.connection().Execute("delete from RsCGInfo where name = 'ev_0a'");
    });
  }
};

TEST_F(GalleryWithGaps, AMissingPreviewKeepsThePlateAndAMissingPictureKeepsThePageShown) {
  OpenPanel();
  EXPECT_EQ(Preview(2)->texture(), nullptr);
  EXPECT_EQ(Text(Cell(2) + "/CGCollNum"), "1/4");
  Open(0);
  Press("CGNextPageBtn");
  EXPECT_EQ(gallery->CGfile, "ev_0a");
  EXPECT_TRUE(Shows(gallery->CGTexture.get(), "ev_0c"));
  EXPECT_TRUE(gallery->isCGOn);
}

}  // namespace
}  // namespace koma::game::testing
