// The save grid of the story scene with 199 slots, each with a screenshot of 1458 × 1080 (the
// title picture at quality 20, as a capture at 1080p is written), in the demo game on the
// headless platform:
//
// - BM_OpenSaveGridWith199Slots: the bar's save button and the first frame drawn after it, in
//   a story scene just started and drawn once (no preview decoded yet): wall time. Counters: a
//   frame of the story drawn without the panel, for comparison (ms); the previews decoded and
//   the CPU memory they hold then (MB), and after scrolling through the whole grid a frame at
//   a time (MB).
// - BM_RebuildAfterSave: the grid built again from the player records, as after a save, with
//   the cells and previews of the build before (wall time); counter: the first build of a scene
//   start, which makes the 199 cells (ms).
// - BM_NewSaveAndItsFrame: the panel's new-save button (capture, JPEG, database, rebuild) and
//   the frame drawn after it.
// - BM_DecodeOnePreview/D: one screenshot decoded at 1/D of each side (1: whole, as a grid
//   without scaled decoding would; 4: what a cell at 1080p asks for); counter: its pixels (MB).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_director_game.h"
#include "engine/render/texture.h"
#include "game/data/data_service.h"
#include "game/data/player/player_queries.h"
#include "game/data/player/screen_shot_path_define.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/menus/load_main_load_ctrl.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSlots = 199;

double MillisecondsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

fs::path SlotGame() {
  return GameWith("slot-grid-game", [] { return ReadingStory(300, 100, false); });
}

// A screenshot as a capture at 1080p writes it: the title picture, 1458 × 1080, quality 20.
std::vector<uint8_t> ScreenShotJpeg() {
  std::string error;
  auto title = engine::LoadTextureAsset(engine::Assets(SlotGame()), "image/bg/title", &error);
  if (!title) throw std::runtime_error(error);
  return title->ScaledCopy(1458, 1080)->EncodeToJPG(20);
}

// A data folder holding `kSlots` slots with their screenshots.
void WriteSlots(const fs::path& dataDir) {
  fs::remove_all(dataDir);
  fs::create_directories(dataDir / "ScreenShot");
  const std::vector<uint8_t> jpeg = ScreenShotJpeg();
  std::string error;
  tools::PlayConfig config;
  if (!tools::PlayConfig::Load(SlotGame(), config, error)) throw std::runtime_error(error);
  game::DataServiceSetup setup;
  setup.persistentDataPath = dataDir;
  setup.gameFolder = SlotGame();
  setup.keyText = config.dbKey;
  game::DataService ds(setup, "userinfo.db");
  ds.player().CreateSaveDB();
  ds.connection().InTransaction([&] {
    for (int i = 0; i < kSlots; ++i) {
      const int id = ds.player().AddSaveInfo(2 + i, 1, "Dusk0", "");
      const std::string name = game::ScreenShotPathDefine::FileName("ScreenShot", id);
      if (!engine::WriteFileAtomically(dataDir / "ScreenShot" / name,
                                       std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size())))
        throw std::runtime_error("cannot write " + name);
      ds.player().UpdateSaveInfoScreenShot(id, name);
    }
  });
}

// The story scene over a data folder with the slots, its save grid and the bar's buttons.
struct SaveGridSession {
  explicit SaveGridSession(const fs::path& dataDir) : session(SlotGame(), dataDir, 10, false) {
    engine::GameObject* ui = session.engine().scene()->Find("UIPanel");
    grid = ui->GetComponent<game::LoadMainLoadCtrl>();
    root = game::UIPanelRootOf(*ui);
    if (!grid || !root || !grid->girdList) throw std::runtime_error("the story scene lacks its save grid");
  }
  // Runs a button's click handlers, as a click on it does.
  void Press(const char* path) {
    toolkit::UIObject* button = root->FindChild(path);
    if (!button) throw std::runtime_error(std::string("no button ") + path);
    toolkit::UIEvent event{button, button, {}};
    button->onClick.Call(event);
  }
  void DrawnFrame() {
    session.DrawNextFrame();
    session.Frame();
  }
  StorySession session;
  game::LoadMainLoadCtrl* grid = nullptr;
  toolkit::UIComponent* root = nullptr;
};

fs::path DataDir(const char* name) { return testing::ProcessTempDir() / name; }

void BM_OpenSaveGridWith199Slots(benchmark::State& state) {
  const fs::path dataDir = DataDir("slot-grid-open");
  WriteSlots(dataDir);
  double decoded = 0, heldOpen = 0, heldScrolled = 0, storyFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<SaveGridSession>(dataDir);
    s->DrawnFrame();  // the story as drawn before: the renderer and the stage's textures are up
    const Clock::time_point drawnAlone = Clock::now();
    s->DrawnFrame();
    storyFrame = MillisecondsSince(drawnAlone);
    state.ResumeTiming();
    s->Press("BtnDirectorBtm/BtnSave");
    s->DrawnFrame();
    state.PauseTiming();
    decoded = s->grid->previews().decodes();
    heldOpen = double(s->grid->previews().bytesHeld()) / (1 << 20);
    while (s->grid->girdList->scrollPosition() < s->grid->girdList->maxScroll()) {
      s->grid->girdList->ScrollDown();
      s->DrawnFrame();
    }
    heldScrolled = double(s->grid->previews().bytesHeld()) / (1 << 20);
    s.reset();
    state.ResumeTiming();
  }
  state.counters["story_frame_ms"] = storyFrame;
  state.counters["previews_decoded"] = decoded;
  state.counters["previews_MB_open"] = heldOpen;
  state.counters["previews_MB_scrolled_through"] = heldScrolled;
}
BENCHMARK(BM_OpenSaveGridWith199Slots)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildAfterSave(benchmark::State& state) {
  const fs::path dataDir = DataDir("slot-grid-rebuild");
  WriteSlots(dataDir);
  SaveGridSession s(dataDir);
  s.Press("BtnDirectorBtm/BtnSave");
  s.DrawnFrame();
  s.grid->girdList->RemoveChildren();
  const Clock::time_point first = Clock::now();
  s.grid->LoadGridInit();
  const double firstBuild = MillisecondsSince(first);
  s.DrawnFrame();
  for (auto _ : state) {
    s.grid->LoadGridInit();
    s.session.Frame();
  }
  state.counters["first_build_ms"] = firstBuild;
}
BENCHMARK(BM_RebuildAfterSave)->Unit(benchmark::kMillisecond);

void BM_NewSaveAndItsFrame(benchmark::State& state) {
  const fs::path dataDir = DataDir("slot-grid-save");
  WriteSlots(dataDir);
  SaveGridSession s(dataDir);
  s.Press("BtnDirectorBtm/BtnSave");
  for (int i = 0; i < 30; ++i) s.DrawnFrame();
  for (auto _ : state) {
    s.Press("SaveMainPanel/BtnSave");
    s.DrawnFrame();
  }
}
BENCHMARK(BM_NewSaveAndItsFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DecodeOnePreview(benchmark::State& state) {
  const std::vector<uint8_t> jpeg = ScreenShotJpeg();
  engine::Texture preview;
  for (auto _ : state)
    if (!preview.LoadImage(jpeg, nullptr, int(state.range(0))))
      throw std::runtime_error("the screenshot does not decode");
  state.counters["pixels_MB"] = double(preview.width()) * preview.height() * 4 / (1 << 20);
}
BENCHMARK(BM_DecodeOnePreview)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
