// The title's CG gallery with 100 groups of two pages, every page unlocked, in a copy of the
// built demo game on the headless platform: each CG is one of the demo's 1920 × 1080 JPEG
// pictures and each preview one of its 480 × 270 JPEG previews, as the recipes make them.
//
// - BM_OpenGalleryWith100Groups: the title's gallery button and the first frame drawn after
//   it (the previews of the cells in sight decoded at the size they are shown, the panel
//   drawn), in a title drawn once before: wall time. Target: within 50 ms. Counter: the
//   previews decoded for it.
// - BM_PageChangeInTheViewer: the viewer's next-page button and the frame drawn after it, the
//   neighbouring pages having been decoded ahead while the page before was looked at (a pause
//   of 50 ms, outside the timing): main-thread wall time. Target: within 16 ms. Counters: a
//   frame of the viewer drawn without a page change, for comparison (the headless platform
//   draws in software), and the button's handler alone (ms).
// - BM_DecodeOneCG: one CG decoded on the main thread, what a page change would cost without
//   the decode ahead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_director_game.h"
#include "engine/render/texture.h"
#include "game/data/story/resource_queries.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/gallery/cg_main_ui_ctrl.h"
#include "tests/game/ui/gallery/gallery_test_support.h"
#include "toolkit/core/ui_component.h"

namespace koma::bench {
namespace {

constexpr int kGroups = 100;

std::string DbKey(const fs::path& game) {
  tools::PlayConfig config;
  std::string error;
  if (!tools::PlayConfig::Load(game, config, error)) throw std::runtime_error(error);
  return config.dbKey;
}

// The demo's first CG, as the resource database keeps it.
std::vector<uint8_t> DemoCG() {
  game::DataServiceSetup setup;
  setup.persistentDataPath = testing::ProcessTempDir() / "gallery-demo-data";
  setup.gameFolder = BuiltDemoGame();
  setup.keyText = DbKey(BuiltDemoGame());
  game::DataService pictures(setup, "rsinfo.db");
  auto row = pictures.resources().GetRsCGInfo("ev_0a");
  if (!row) throw std::runtime_error("the demo game has no CG ev_0a");
  return row->value;
}

// A copy of the demo game whose catalogue, collection, CGs and previews are the 100 groups.
fs::path GalleryGame() {
  const fs::path game = testing::ProcessTempDir() / "gallery-game";
  if (fs::exists(game / "gamedata.db")) return game;
  fs::copy(BuiltDemoGame(), game, fs::copy_options::recursive);
  const std::string key = DbKey(game);
  game::testing::GallerySetup gallery{std::vector<int>(kGroups, 2), {}};
  for (int g = 0; g < kGroups; ++g)
    for (char page : {'a', 'b'}) gallery.unlocked.push_back(game::testing::CGName(g, page));
  gallery.writePictures = false;
  game::testing::PrepareGallery(game, testing::ProcessTempDir() / "gallery-seed", key, gallery);
  const std::vector<uint8_t> cg = DemoCG();
  const fs::path previews = game / "image" / "CG" / "prev";
  const fs::path preview = previews / "prev_ev_0a.jpg";
  game::testing::ChangePackaged(game, key, "rsinfo.db", [&](game::DataService& pictures) {
    const game::TableQueries tables(pictures.connection());
    pictures.connection().InTransaction([&] {
      pictures.connection().Execute("delete from RsCGInfo");
      for (const std::string& name : gallery.unlocked) {
        tables.Write(game::RsCGInfo{0, name, 1920, 1080, cg}, false);
        if (!fs::exists(previews / ("prev_" + name + ".jpg")))
          fs::copy_file(preview, previews / ("prev_" + name + ".jpg"));
      }
    });
  });
  return game;
}

// The title scene of the gallery game, set up as `koma play --headless --scene opentheme`
// sets it up, over the collection of the seed data folder.
class TitleSession {
 public:
  static constexpr double kFrame = 1.0 / 60;

  explicit TitleSession(const fs::path& dataDir) : platform_(engine::headless::HeadlessOptions{}) {
    const fs::path game = GalleryGame();
    fs::remove_all(dataDir);
    fs::copy(testing::ProcessTempDir() / "gallery-seed", dataDir, fs::copy_options::recursive);
    engine_ = HeadlessGameEngine(platform_, game, dataDir);
    engine_->settings[game::pref_keys::kRunHeadless] = "1";
    engine::InstallRenderPipeline(*engine_);
    tools::InstallGameLayer(*engine_);
    if (!engine_->LoadSceneNow("opentheme")) throw std::runtime_error(engine_->error());
    platform_.Start(*engine_);
    Frame();
    engine::GameObject* ui = engine_->scene()->Find("UIPanel");
    gallery = ui ? ui->GetComponent<game::CGMainUICtrl>() : nullptr;
    root = ui ? game::UIPanelRootOf(*ui) : nullptr;
    if (!gallery || !root || gallery->CGNumInIdx != kGroups) throw std::runtime_error("the title lacks its gallery");
    DrawnFrame();
  }

  void Frame() { engine_->Frame(kFrame); }
  void DrawnFrame() {
    platform_.DrawNextFrame();
    Frame();
  }
  // Runs a button's click handlers, as a click on it does.
  void Press(const std::string& path) {
    toolkit::UIObject* button = root->FindChild(path);
    if (!button) throw std::runtime_error("no button " + path);
    toolkit::UIEvent event{button, button, {}};
    button->onClick.Call(event);
  }

  game::CGMainUICtrl* gallery = nullptr;
  toolkit::UIComponent* root = nullptr;

 private:
  engine::headless::HeadlessPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
};

fs::path DataDir(const char* name) { return testing::ProcessTempDir() / name; }

void BM_OpenGalleryWith100Groups(benchmark::State& state) {
  double decoded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<TitleSession>(DataDir("gallery-open"));
    state.ResumeTiming();
    s->Press("Menu/BtnCG");
    s->DrawnFrame();
    state.PauseTiming();
    decoded = s->gallery->previews().decodes();
    s.reset();
    state.ResumeTiming();
  }
  state.counters["previews_decoded"] = decoded;
}
BENCHMARK(BM_OpenGalleryWith100Groups)->Unit(benchmark::kMillisecond)->Iterations(5);

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void BM_PageChangeInTheViewer(benchmark::State& state) {
  TitleSession s(DataDir("gallery-pages"));
  s.Press("Menu/BtnCG");
  for (int i = 0; i < 30; ++i) s.DrawnFrame();
  s.Press("CGMainPanel/CGGrid/CG0/openCGBtn");
  s.DrawnFrame();
  double viewerFrame = 0, press = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 7; ++i) s.Frame();  // past the page interval
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point drawnAlone = Clock::now();
    s.DrawnFrame();
    viewerFrame += MillisecondsSince(drawnAlone);
    state.ResumeTiming();
    const Clock::time_point pressed = Clock::now();
    s.Press("TopBlockForCG/CGViewer/CGNextPageBtn");
    press += MillisecondsSince(pressed);
    s.DrawnFrame();
  }
  state.counters["viewer_frame_ms"] = viewerFrame / double(state.iterations());
  state.counters["press_ms"] = press / double(state.iterations());
}
BENCHMARK(BM_PageChangeInTheViewer)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_DecodeOneCG(benchmark::State& state) {
  const std::vector<uint8_t> cg = DemoCG();
  engine::Texture picture;
  for (auto _ : state)
    if (!picture.LoadImage(cg)) throw std::runtime_error("the CG does not decode");
}
BENCHMARK(BM_DecodeOneCG)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
