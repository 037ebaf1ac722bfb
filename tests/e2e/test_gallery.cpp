// End-to-end runs of the title's CG gallery with `koma play --headless`. With a prepared
// collection (three groups of 3, 2 and 4 pages; pages c then a of group 0 and b of group 2
// unlocked) the grid reads 2/3, empty, 1/4 and 3/9, and the viewer pages c, a, over the empty
// group to b, wraps to group 0, opens the last group backwards, turns once for two quick
// presses, keeps the zoom-width mode across a close, and zooms one wheel step to 2112 × 1188.
// With the demo's own CGs, some unlocked, screenshots of the grid and of the viewer in each
// zoom mode at 1920 × 1080 (English) and 1280 × 720 (Japanese) are left in
// build/test-output/gallery for a look.
#include <string>
#include <vector>

#include "game/data/player/player_queries.h"
#include "game/data/story/story_queries.h"
#include "game/data/table_queries.h"
#include "tests/e2e/demo_story.h"
#include "tests/game/ui/gallery/gallery_test_support.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

constexpr const char* kGrid = "CGMainPanel/CGGrid/";
constexpr const char* kViewer = "TopBlockForCG/CGViewer/";

std::string Open(int group) { return std::string(kGrid) + "CG" + std::to_string(group) + "/openCGBtn"; }
std::string Viewer(const std::string& button) { return kViewer + button; }

const json& Gallery(const json& report, const std::string& field) {
  return Field(report, "UIPanel", "CGMainUICtrl", field);
}
const json& TitleUi(const json& report, const std::string& entry) {
  return Field(report, "UIRoot", "UIRoot", "MainThemeMain/" + entry);
}

std::string DbKey(const DemoFixture& fx) {
  tools::PlayConfig config;
  std::string error;
  if (!tools::PlayConfig::Load(fx.game(), config, error)) throw std::runtime_error(error);
  return config.dbKey;
}

Playthrough OpenGallery() { return Playthrough().UntilScene("opentheme", 30).Wait(0.5).Click("Menu/BtnCG").Wait(0.5); }

class GalleryE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    game::testing::PrepareGallery(fx.game(), fx.data(), DbKey(fx), {{3, 2, 4}, {"ev_0c", "ev_0a", "ev_2b"}});
  }
  DemoFixture fx;
};

TEST_F(GalleryE2E, TheGridCountsAndTheViewerPagesAcrossGroups) {
  Playthrough p = OpenGallery().Report("grid").Click(Open(0)).Wait(0.2).Report("c");
  const char* steps[] = {"a", "empty", "b", "wrapped"};
  for (const char* step : steps) p.Click(Viewer("CGNextPageBtn")).Wait(0.15).Report(step);
  p.Click(Viewer("CGPrevPageBtn")).Wait(0.15).Report("backwards");
  p.Click(Viewer("CGNextPageBtn")).Click(Viewer("CGNextPageBtn")).Wait(0.15).Report("twice");
  const PlaythroughResult r = fx.Run(p, {"--scene", "opentheme"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);

  const json& grid = r.Report("grid");
  EXPECT_EQ(TitleUi(grid, std::string(kGrid) + "CG0/CGCollNum.text"), "2/3");
  EXPECT_EQ(TitleUi(grid, std::string(kGrid) + "CG1/CGCollNum.text"), "");
  EXPECT_EQ(TitleUi(grid, std::string(kGrid) + "CG2/CGCollNum.text"), "1/4");
  EXPECT_EQ(TitleUi(grid, "CGMainPanel/CGNumInfo.text"), "3/9");
  EXPECT_EQ(Gallery(grid, "isCGOn"), false);

  struct Expected {
    const char* report;
    const char* shown;
    int group;
  };
  for (const Expected& e :
       {Expected{"c", "ev_0c", 0}, Expected{"a", "ev_0a", 0}, Expected{"empty", "ev_0a", 1}, Expected{"b", "ev_2b", 2},
        Expected{"wrapped", "ev_0c", 0}, Expected{"backwards", "ev_2b", 2}, Expected{"twice", "ev_0c", 0}}) {
    SCOPED_TRACE(e.report);
    EXPECT_EQ(Gallery(r.Report(e.report), "CGfile"), e.shown);
    EXPECT_EQ(Gallery(r.Report(e.report), "CGIdx"), e.group);
    EXPECT_EQ(Gallery(r.Report(e.report), "isCGOn"), true);
  }
  EXPECT_EQ(Gallery(r.Report("backwards"), "isPageUp"), true);
}

TEST_F(GalleryE2E, TheZoomModeOutlivesACloseAndTheWheelStepsByATenth) {
  const PlaythroughResult r = fx.Run(OpenGallery()
                                         .Click(Open(2))
                                         .Wait(0.2)
                                         .Click(Viewer("CGPicCtrlBar/CGPicCtrlZoomWidth"))
                                         .Click(Viewer("CGPicCtrlBar/CGPicCtrlClose"))
                                         .Wait(0.3)
                                         .Report("closed")
                                         .Click(Open(0))
                                         .Wait(0.2)
                                         .Report("reopened")
                                         .Wheel(1)
                                         .Frames(1)
                                         .Report("wheel"),
                                     {"--scene", "opentheme"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Gallery(r.Report("closed"), "isCGOn"), false);
  EXPECT_EQ(Gallery(r.Report("reopened"), "zoomModeUsing"), "ZoomWidth");
  EXPECT_EQ(Gallery(r.Report("reopened"), "CGfile"), "ev_0c");
  const json& wheel = r.Report("wheel");
  EXPECT_EQ(Gallery(wheel, "CGPictureSize"), json::array({1920, 1080}));
  EXPECT_EQ(Gallery(wheel, "CGLoaderSize"), json::array({2112, 1188}));
  EXPECT_FLOAT_EQ(Gallery(wheel, "scaleDeploy").get<float>(), 1.1f);
  EXPECT_EQ(Gallery(wheel, "zoomModeUsing"), "ZoomScroll");
}

// The demo's own catalogue, with the first page of every other group and all of group 0
// unlocked: the grid as a player sees it part way through the story, then the viewer in each
// zoom mode.
struct Look {
  const char* name;
  const char* window;
  int lang;  // the UI language (Japanese has the longest labels)
};

class DemoGalleryLooks : public ::testing::TestWithParam<Look> {};

TEST_P(DemoGalleryLooks, ScreenshotsOfTheGridAndEachZoomMode) {
  DemoFixture fx;
  std::vector<game::CGNumInfo> catalogue;
  {
    game::DataService story = fx.OpenDatabase("gamedata.db");
    story.story().CreateCGNDB();
    catalogue = game::TableQueries(story.connection()).All<game::CGNumInfo>("where id > 0 order by id");
  }
  ASSERT_FALSE(catalogue.empty()) << "the demo's story shows no CG";
  int groups = 0, unlocked = 0;
  {
    game::DataService records = fx.OpenDatabase("userinfo.db");
    records.player().CreateCGCDB();
    for (const game::CGNumInfo& cg : catalogue) {
      groups = std::max(groups, cg.CGIdx + 1);
      if (cg.CGIdx != 0 && (cg.CGIdx % 2 == 1 || cg.CGSubIdx != "a")) continue;
      records.player().UpdateCGCInfo(cg.CGName);
      ++unlocked;
    }
  }
  const std::string size = GetParam().window;
  const std::string tag = std::string("gallery-") + GetParam().name;
  Playthrough p =
      OpenGallery().Screenshot(tag + "-grid").Report("grid").Click(Open(0)).Wait(0.4).Screenshot(tag + "-viewer");
  for (const char* mode : {"CGPicCtrlZoomWidth", "CGPicCtrlZoomHeight", "CGPicCtrlZoomOut"})
    p.Click(Viewer(std::string("CGPicCtrlBar/") + mode)).Wait(0.3).Screenshot(tag + "-" + mode);
  p.Wheel(1).Wait(0.2).Wheel(1).Wait(2.6).Screenshot(tag + "-wheel").Report("wheel");
  const PlaythroughResult r =
      fx.Run(p, {"--scene", "opentheme", "--window", size, "--lang", std::to_string(GetParam().lang)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& grid = r.Report("grid");
  EXPECT_EQ(Gallery(grid, "CGNumInIdx"), groups);
  EXPECT_EQ(TitleUi(grid, "CGMainPanel/CGNumInfo.text"),
            std::to_string(unlocked) + "/" + std::to_string(catalogue.size()));
  EXPECT_EQ(TitleUi(grid, std::string(kGrid) + "CG1/CGCollNum.text"), "") << "odd groups stay locked";
  EXPECT_EQ(Gallery(r.Report("wheel"), "zoomModeUsing"), "ZoomScroll");
  const std::filesystem::path keep = std::filesystem::path(KOMA_BINARY_DIR) / "test-output" / "gallery";
  std::filesystem::create_directories(keep);
  for (const char* shot :
       {"grid", "viewer", "CGPicCtrlZoomWidth", "CGPicCtrlZoomHeight", "CGPicCtrlZoomOut", "wheel"}) {
    const std::filesystem::path file = fx.out() / (tag + "-" + shot + ".png");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::filesystem::copy_file(file, keep / file.filename(), std::filesystem::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, DemoGalleryLooks,
                         ::testing::Values(Look{"FullHdEnglish", "1920x1080", kEnglish},
                                           Look{"HdJapanese", "1280x720", 3}),
                         [](const ::testing::TestParamInfo<Look>& look) { return std::string(look.param.name); });

}  // namespace
}  // namespace koma::e2e
