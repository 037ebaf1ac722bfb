// The config panel in the built demo game's story scene, in-process on the null platform.
// Argument "draw": 1 draws every frame offscreen as a window would (on a software GL driver
// that cost is mostly the driver's), 0 measures the game's and the toolkit's work alone.
//
// - BM_OpenConfigPanel: the frame in which the player's click opens the panel ("ConfigMainIn",
//   its update and, with draw, its drawing), the panel closed again outside the timing. The
//   goal: within one frame at 60 Hz (16 ms). Counter first_ms: the first opening in the scene.
// - BM_SliderDragFrame: a frame in which the music slider is dragged "moves" times (a pointer
//   that reports several moves a frame). The panel stores the value once at the frame's end, so
//   the frame costs about the same for any number of moves; BM_OneSettingsWrite is what each
//   further write would add if every move were stored.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/backends/headless/offscreen_render_device.h"
#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/core/ini_file.h"
#include "engine/render/render_pipeline.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_setting_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/menus/config_main_ui_ctrl.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/widgets/ui_slider.h"
#include "tools/play/game_layer.h"

namespace koma::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;

// The story scene of a copy of the built demo, a few seconds in (past its opening board).
class StoryWithPanel {
 public:
  explicit StoryWithPanel(bool draw) : offscreen_({1920, 1080}), platform_({1920, 1080}) {
    fs::copy(fs::path(KOMA_BINARY_DIR) / "games" / "demo", game(), fs::copy_options::recursive);
    fs::create_directories(dir_.path() / "data");
    engine::GameConfig config;
    std::string error;
    if (!engine::GameConfig::Load(game(), config, error)) throw std::runtime_error(error);
    platform_.DrawOn(offscreen_);
    platform_.DrawEveryFrame(draw);
    engine_ = std::make_unique<engine::Engine>(&platform_, engine::Paths{game(), dir_.path() / "data"});
    engine_->log.SetStderr(false);
    for (const std::string& section : config.file.Sections())
      for (const std::string& key : config.file.Keys(section))
        engine_->settings[section + "." + key] = *config.file.Get(section, key);
    engine_->settings[game::pref_keys::kRunHeadless] = "1";
    engine_->settings[game::pref_keys::kRunAutoplay] = "0";
    engine::InstallRenderPipeline(*engine_);
    tools::InstallGameLayer(*engine_);
    if (!engine_->LoadSceneNow("gamestart")) throw std::runtime_error(engine_->error());
    for (int i = 0; i < 360; ++i) engine_->Frame(kFrame);
    engine::GameObject* ui = engine_->scene()->Find("UIPanel");
    ctrl_ = ui ? ui->GetComponent<game::ConfigMainUICtrl>() : nullptr;
    toolkit::UIComponent* main = ui ? game::UIPanelRootOf(*ui) : nullptr;
    mainCtrl_ = main ? main->GetController("mainCtrl") : nullptr;
    if (!ctrl_ || !mainCtrl_ || !ctrl_->sliderBGMVol) throw std::runtime_error("the story has no config panel");
  }

  engine::Engine& engine() { return *engine_; }
  game::ConfigMainUICtrl& ctrl() { return *ctrl_; }
  void SelectMainPage(const char* page) { mainCtrl_->SetSelectedPage(page); }
  double TimedFrame() {
    const Clock::time_point start = Clock::now();
    engine_->Frame(kFrame);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame(kFrame);
  }

 private:
  fs::path game() const { return dir_.path() / "game"; }

  koma::testing::TempDir dir_;
  engine::headless::OffscreenRenderDevice offscreen_;
  engine::null::ScriptedPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
  game::ConfigMainUICtrl* ctrl_ = nullptr;
  toolkit::Controller* mainCtrl_ = nullptr;
};

void BM_OpenConfigPanel(benchmark::State& state) {
  StoryWithPanel story(state.range(0) != 0);
  // The first opening of a scene also lays out and, drawn, rasterises every text of the panel.
  story.SelectMainPage("ConfigMainIn");
  state.counters["first_ms"] = story.TimedFrame() * 1000;
  story.SelectMainPage("ConfigMainOut");
  story.Frames(20);
  for (auto _ : state) {
    story.SelectMainPage("ConfigMainIn");
    state.SetIterationTime(story.TimedFrame());
    state.PauseTiming();
    story.SelectMainPage("ConfigMainOut");
    story.Frames(20);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenConfigPanel)->ArgName("draw")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SliderDragFrame(benchmark::State& state) {
  StoryWithPanel story(state.range(1) != 0);
  story.SelectMainPage("ConfigMainIn");
  story.Frames(30);
  toolkit::UISlider& slider = *story.ctrl().sliderBGMVol;
  toolkit::UIRoot& root = *toolkit::UIRoot::Of(*story.engine().scene());
  const float track = slider.GetChild("track")->width();
  const int moves = int(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    for (int m = 0; m < moves; ++m) {
      const float fraction = float((frame * moves + m) % 100) / 100;
      slider.OnPointerDrag(root, {fraction * track, slider.height() / 2});
    }
    state.SetIterationTime(story.TimedFrame());
    ++frame;
  }
}
BENCHMARK(BM_SliderDragFrame)
    ->ArgNames({"moves", "draw"})
    ->ArgsProduct({{0, 1, 8}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OneSettingsWrite(benchmark::State& state) {
  StoryWithPanel story(false);
  auto* settings = story.engine().scene()->FindWithTag("DataBase")->GetComponent<game::SysSettingLink>();
  int value = 0;
  for (auto _ : state) settings->UpdateSysInfoByName(game::pref_keys::kSliderBGMVol, ++value % 101);
}
BENCHMARK(BM_OneSettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
