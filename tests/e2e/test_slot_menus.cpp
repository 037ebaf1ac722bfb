// End-to-end runs of the demo's slot grids: three saves made from the story's bar show newest
// first as No.003, No.002, No.001 with their lines and dates, in the story's save grid and in
// the title's load grid (read from its report); loading No.002 opens the
// story at its cut through the loading scene; deleting renumbers only the newer slots;
// overwriting replaces picture and cut under the same id; 250 slots stored show the newest
// 199; an earlier save still loads at its cut after the packaged story was rebuilt with a line
// changed, and at the last cut of a story rebuilt shorter than its cut. Screenshots of the grid and of each
// confirmation at 1920 × 1080 and 1280 × 720 are left in the output folder for a look.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/assets.h"
#include "game/data/data_service.h"
#include "game/data/player/player_queries.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kGrid = "SaveMainPanel/Save/LoadGrid";

std::string SlotPath(int id) { return std::string(kGrid) + "/Slot" + std::to_string(id); }
std::string PopOk(const char* pop) { return std::string("SaveMainPanel/Save/") + pop + "/PanelStruct/BtnOk"; }

// An entry of a slot cell in the story UI's tree (".../Slot3/LoadIdx.text").
const json& SlotEntry(const json& report, int id, const std::string& entry) {
  return UiEntry(report, "/" + SlotPath(id) + (entry[0] == '.' ? "" : "/") + entry);
}

// `count` dialogue cuts from the third on, some cuts apart, whose slots show their own line:
// no scene marker, pass, jump or end.
std::vector<int> LineCuts(const StoryOutline& story, int count) {
  std::vector<int> cuts;
  const auto ownLine = [](const StoryCut& cut) {
    return !cut.text().empty() && cut.sceneNo == 0 && !cut.pass && !cut.end && cut.jumpLabel.empty();
  };
  for (int c = story.Find(3, ownLine); c >= 0 && int(cuts.size()) < count; c = story.Find(c + 5, ownLine))
    cuts.push_back(c);
  return cuts;
}

// A run that enters the story at `cut`, opens the save panel and makes a new save.
Playthrough SaveAt() {
  return Playthrough().Wait(1.0).Click("BtnDirectorBtm/BtnSave").Wait(0.5).Click("SaveMainPanel/BtnSave").Frames(2);
}
std::vector<std::string> StartAt(int cut, std::vector<std::string> more = {}) {
  more.insert(more.begin(), {"--scene", "gamestart", "--cut", std::to_string(cut)});
  return more;
}

class SlotMenus : public ::testing::Test {
 protected:
  // Three saves at three line cuts, one run each.
  void SaveThree() {
    cuts = LineCuts(story, 3);
    ASSERT_EQ(cuts.size(), 3u);
    for (int cut : cuts) {
      const PlaythroughResult r = fx.Run(SaveAt().Report("saved"), StartAt(cut));
      ASSERT_EQ(r.exitCode, 0) << Describe(r);
    }
  }
  // The story of `sources` (files or folders) built into the game folder, as an update would.
  void RebuildStory(const fs::path& sources) {
    const ProcessResult built = fx.BuildStory(sources);
    ASSERT_EQ(built.exitCode, 0) << Describe(built);
  }
  // A run from `startCut` that saves once more (so the grid is current), reports the grid,
  // and loads slot 1 through its confirmation: reports "grid" and "loaded".
  PlaythroughResult SaveThenLoadTheFirstSlot(int startCut) {
    return fx.Run(Playthrough()
                      .Wait(1.0)
                      .Click("BtnDirectorBtm/BtnSave")
                      .Wait(0.5)
                      .Report("grid")
                      .Click(SlotPath(1) + "/BtnLoad")
                      .Wait(0.3)
                      .Click(PopOk("LoadPanelMain"))
                      .UntilScene("loadingscene", 5)
                      .UntilScene("gamestart", 10)
                      .Wait(0.5)
                      .Report("loaded"),
                  StartAt(startCut));
  }
  std::vector<uint8_t> ScreenShotBytes(int id) {
    return engine::ReadFileBytes(fx.data() / "ScreenShot" / ("ScreenShot000" + std::to_string(id) + ".jpg"))
        .value_or(std::vector<uint8_t>());
  }

  StoryOutline story = ReadStoryOutline();
  std::vector<int> cuts;
  DemoFixture fx;
};

// The slots of a report's grid ("SaveMainPanel/Save" in the story, the title's
// "LoadMainPanel/Load"): newest first, numbered from the oldest, each with its cut's line.
void ExpectThreeSlotsNewestFirst(const json& report, const std::string& root, const std::string& grid,
                                 const StoryOutline& story, const std::vector<int>& cuts) {
  const auto entry = [&](int id, const std::string& what) -> const json& {
    return Field(report, "UIRoot", "UIRoot", root + "/" + grid + "/LoadGrid/Slot" + std::to_string(id) + what);
  };
  const char* numbers[] = {"No.001", "No.002", "No.003"};
  float lastOrder = -1;
  for (int id = 3; id >= 1; --id) {
    SCOPED_TRACE(grid + " slot " + std::to_string(id));
    EXPECT_EQ(entry(id, "/LoadIdx.text"), numbers[id - 1]);
    EXPECT_EQ(entry(id, "/LoadContentsText.text"), story.at(cuts[size_t(id - 1)]).text());
    ASSERT_TRUE(entry(id, "/LoadDate.text").is_string());
    EXPECT_FALSE(entry(id, "/LoadDate.text").get<std::string>().empty());
    const json& at = entry(id, ".position");
    ASSERT_TRUE(at.is_array());
    const float order = at[1].get<float>() * 10000 + at[0].get<float>();  // rows, then columns
    EXPECT_GT(order, lastOrder) << "newest first";
    lastOrder = order;
  }
}

TEST_F(SlotMenus, ThreeSavesShowNewestFirstInBothGridsAndNo002LoadsTheStoryAtItsCut) {
  SaveThree();
  const PlaythroughResult title = fx.Run(Playthrough().Frames(3).Report("title"), {"--scene", "opentheme"});
  ASSERT_EQ(title.exitCode, 0) << Describe(title);
  ExpectThreeSlotsNewestFirst(title.Report("title"), "MainThemeMain", "LoadMainPanel/Load", story, cuts);
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(1.0)
                                         .Click("BtnDirectorBtm/BtnSave")
                                         .Wait(0.5)
                                         .Report("grid")
                                         .Click(SlotPath(2) + "/BtnLoad")
                                         .Wait(0.3)
                                         .Report("asked")
                                         .Click(PopOk("LoadPanelMain"))
                                         .UntilScene("loadingscene", 5)
                                         .UntilScene("gamestart", 10)
                                         .Wait(0.5)  // the director takes up the cut 0.1 s after it starts
                                         .Report("loaded"),
                                     StartAt(cuts[2]));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  ExpectThreeSlotsNewestFirst(r.Report("grid"), "DirectorMain", "SaveMainPanel/Save", story, cuts);
  EXPECT_EQ(UiEntry(r.Report("asked"), "/SaveMainPanel/Save/LoadPanelMain@PopCtrl"), "In");
  EXPECT_EQ(Field(r.Report("loaded"), "DataBase", "DataLink", "CutNo"), cuts[1]);
  EXPECT_EQ(Director(r.Report("loaded"), "cutNoNow"), cuts[1]);
}

TEST_F(SlotMenus, DeletingRenumbersTheNewerSlotsAndOverwritingKeepsTheId) {
  SaveThree();
  const std::vector<uint8_t> oldPicture = ScreenShotBytes(1);
  ASSERT_FALSE(oldPicture.empty());
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(1.0)
                                         .Click("BtnDirectorBtm/BtnSave")
                                         .Wait(0.5)
                                         .Click(SlotPath(2) + "/BtnDel")
                                         .Wait(0.3)
                                         .Click(PopOk("DelPanelMain"))
                                         .Wait(0.3)
                                         .Report("deleted")
                                         .Click(SlotPath(1) + "/BtnRewrite")
                                         .Wait(0.3)
                                         .Click(PopOk("RewritePanelMain"))
                                         .Wait(0.3)
                                         .Report("rewritten"),
                                     StartAt(cuts[2]));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& deleted = r.Report("deleted");
  EXPECT_TRUE(SlotEntry(deleted, 2, "LoadIdx.text").is_null());
  EXPECT_EQ(SlotEntry(deleted, 3, "LoadIdx.text"), "No.002");
  EXPECT_EQ(SlotEntry(deleted, 1, "LoadIdx.text"), "No.001");
  EXPECT_FALSE(fs::exists(fx.data() / "ScreenShot" / "ScreenShot0002.jpg"));
  const json& rewritten = r.Report("rewritten");
  EXPECT_EQ(SlotEntry(rewritten, 1, "LoadIdx.text"), "No.001");
  EXPECT_EQ(SlotEntry(rewritten, 1, "LoadContentsText.text"), story.at(cuts[2]).text());
  EXPECT_NE(ScreenShotBytes(1), oldPicture);
}

TEST_F(SlotMenus, With250SlotsStoredTheGridShowsTheNewest199) {
  const PlaythroughResult first = fx.Run(Playthrough().Frames(2), StartAt(5));
  ASSERT_EQ(first.exitCode, 0) << Describe(first);
  {
    game::DataService ds = fx.OpenDatabase("userinfo.db");
    ds.connection().InTransaction([&] {
      for (int i = 0; i < 250; ++i) ds.player().AddSaveInfo(5, 1, "", "");
    });
  }
  const PlaythroughResult r =
      fx.Run(Playthrough().Wait(1.0).Click("BtnDirectorBtm/BtnSave").Wait(0.5).Report("grid"), StartAt(5));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& grid = r.Report("grid");
  EXPECT_EQ(Field(grid, "UIPanel", "LoadMainLoadCtrl", "slotsShown"), 199);
  EXPECT_EQ(SlotEntry(grid, 250, "LoadIdx.text"), "No.199");
  EXPECT_EQ(SlotEntry(grid, 52, "LoadIdx.text"), "No.001");
  EXPECT_TRUE(SlotEntry(grid, 51, "LoadIdx.text").is_null());
}

TEST_F(SlotMenus, AnEarlierSaveLoadsAtItsCutAfterTheStoryWasRebuiltWithALineChanged) {
  cuts = LineCuts(story, 2);
  ASSERT_EQ(cuts.size(), 2u);
  ASSERT_EQ(fx.Run(SaveAt(), StartAt(cuts[0])).exitCode, 0);
  // The saved cut's line, edited in a copy of the story sources, built into the game folder.
  const std::string old = story.at(cuts[0]).text().substr(0, story.at(cuts[0]).text().find('\n'));
  const fs::path sources = fx.game().parent_path() / "story";
  fs::copy(fs::path(KOMA_SOURCE_DIR) / "content" / "demo" / "story", sources, fs::copy_options::recursive);
  bool edited = false;
  for (const auto& file : fs::directory_iterator(sources)) {
    std::string text = ReadText(file.path());
    const size_t at = text.find("text: " + old);
    if (edited || at == std::string::npos) continue;
    text.replace(at + 6, old.size(), "An edited line.");
    std::ofstream(file.path(), std::ios::binary) << text;
    edited = true;
  }
  ASSERT_TRUE(edited);
  ASSERT_NO_FATAL_FAILURE(RebuildStory(sources));
  const PlaythroughResult r = SaveThenLoadTheFirstSlot(cuts[1]);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(SlotEntry(r.Report("grid"), 1, "LoadContentsText.text").get<std::string>().rfind("An edited line.", 0), 0u);
  EXPECT_EQ(Director(r.Report("loaded"), "cutNoNow"), cuts[0]);
}

TEST_F(SlotMenus, ASaveBeyondTheEndOfAShortenedStoryLoadsAtItsLastCut) {
  cuts = LineCuts(story, 1);
  ASSERT_EQ(cuts.size(), 1u);
  ASSERT_GT(cuts[0], 2);
  ASSERT_EQ(fx.Run(SaveAt(), StartAt(cuts[0])).exitCode, 0);
  const fs::path source = fx.Write("short.story",
                                   "*\nscene 1 Start bg_dusk\n*\ntext: The first line.\n"
                                   "*\ntext: The last line.\n");
  ASSERT_NO_FATAL_FAILURE(RebuildStory(source));
  const PlaythroughResult r = SaveThenLoadTheFirstSlot(1);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(SlotEntry(r.Report("grid"), 1, "LoadContentsText.text"), "The last line.");
  EXPECT_EQ(Director(r.Report("loaded"), "cutNoNow"), 2);
  EXPECT_EQ(UiEntry(r.Report("loaded"), "/BtnDirectorBtm/DirectorText/Text.text"), "The last line.");
}

struct WindowCase {
  const char* name;
  const char* size;
};

class SlotMenuScreens : public SlotMenus, public ::testing::WithParamInterface<WindowCase> {};

// The pictures are for a look; the run checks that each was taken.
TEST_P(SlotMenuScreens, TheGridAndEachConfirmationAreDrawn) {
  SaveThree();
  const std::string suffix = std::string("_") + GetParam().size;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(1.0)
                                         .Click("BtnDirectorBtm/BtnSave")
                                         .Wait(0.6)
                                         .Screenshot("save_grid" + suffix)
                                         .Click(SlotPath(2) + "/BtnLoad")
                                         .Wait(0.4)
                                         .Screenshot("confirm_load" + suffix)
                                         .Click("SaveMainPanel/Save/LoadPanelMain/PanelStruct/BtnReturn")
                                         .Wait(0.3)
                                         .Click(SlotPath(2) + "/BtnDel")
                                         .Wait(0.4)
                                         .Screenshot("confirm_delete" + suffix)
                                         .Click("SaveMainPanel/Save/DelPanelMain/PanelStruct/BtnReturn")
                                         .Wait(0.3)
                                         .Click(SlotPath(2) + "/BtnRewrite")
                                         .Wait(0.4)
                                         .Screenshot("confirm_overwrite" + suffix),
                                     StartAt(cuts[2], {"--window", GetParam().size}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const fs::path keep = fs::path(KOMA_BINARY_DIR) / "test-output" / "slots";
  fs::create_directories(keep);
  for (const char* shot : {"save_grid", "confirm_load", "confirm_delete", "confirm_overwrite"}) {
    const fs::path file = fx.out() / (shot + suffix + ".png");
    ASSERT_TRUE(fs::exists(file)) << file;
    fs::copy_file(file, keep / file.filename(), fs::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, SlotMenuScreens,
                         ::testing::Values(WindowCase{"Full", "1920x1080"}, WindowCase{"Small", "1280x720"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace koma::e2e
