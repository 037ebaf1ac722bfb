// The privacy notice's web view as the title opens it: the helper program started and handed
// the demo's policy page, on a virtual display (Xvfb), polled once a frame as SampleWebView
// polls it, until the page has loaded.
//
// - BM_PolicyPageShown: the iteration time is from the start of the helper to the page's
//   "loaded" event (manual time). Counters: shown_ms (the same), longest_call_ms (the longest
//   single call the game's main thread made meanwhile: starting the helper, handing it the page,
//   a frame's poll) — the part of a frame the web view costs while the helper starts.
// - BM_TitleFramesWhileTheHelperStarts: the demo's title on a first start (a new data folder,
//   so the notice opens), its frames run at 60 per second (not drawn, as in bench_title.cpp)
//   until the page has loaded. Counters: shown_ms (from the start of the title's first frame to
//   the page's load), first_frame_ms (that frame, which starts the title and the helper),
//   longest_later_frame_ms (the longest frame after it, while the helper starts and loads).
// Targets: the page shown within 1.5 s of the title appearing; no frame longer than 20 ms.
// Skip (with the reason) without Xvfb, the helper program or the built demo game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/core/ini_file.h"
#include "engine/render/render_pipeline.h"
#include "services/webview/helper_web_view.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"
#include "tools/play/game_layer.h"

namespace {

using Clock = std::chrono::steady_clock;
using koma::services::webview::HelperWebView;
using koma::services::webview::WebViewEventType;

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr auto kGiveUp = std::chrono::seconds(30);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_PolicyPageShown(benchmark::State& state) {
  const std::filesystem::path helper = std::filesystem::path(KOMA_BINARY_DIR) / "koma-webview-host";
  const std::filesystem::path page = std::filesystem::path(KOMA_BINARY_DIR) / "games/demo/privacy/policy.html";
  if (!std::filesystem::exists(helper) || !std::filesystem::exists(page)) {
    state.SkipWithError("build the helper program and the demo game first");
    return;
  }
  koma::testing::VirtualDisplay display("1920x1080x24");
  if (!display.available()) {
    state.SkipWithError(display.why().c_str());
    return;
  }
  setenv("DISPLAY", display.name().c_str(), 1);
  double longest = 0, shown = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    auto timed = [&longest](auto&& call) {
      const Clock::time_point before = Clock::now();
      call();
      longest = std::max(longest, Ms(Clock::now() - before));
    };
    std::unique_ptr<HelperWebView> view;
    timed([&] { view = std::make_unique<HelperWebView>(helper, 0); });
    timed([&] { view->Load("file://" + page.string() + "?lang=en", {50, 100, 1820, 780}); });
    bool loaded = false;
    while (!loaded && Clock::now() - start < kGiveUp) {
      std::this_thread::sleep_for(kFrame);
      timed([&] {
        for (const auto& event : view->TakeEvents()) loaded = loaded || event.type == WebViewEventType::kLoaded;
      });
    }
    const Clock::duration took = Clock::now() - start;
    if (!loaded) {
      state.SkipWithError("the page did not load");
      return;
    }
    shown = Ms(took);
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    view.reset();  // closes the helper; its end is waited for off the main thread
  }
  state.counters["shown_ms"] = shown;
  state.counters["longest_call_ms"] = longest;
}
BENCHMARK(BM_PolicyPageShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

struct TitleTimes {
  double shown = 0, firstFrame = 0, longestLater = 0;
};

// The title of a first start, as `koma play` in a window sets it up, with the web views of the
// helper program; its frames until the page has loaded.
bool TimeTheTitle(const std::filesystem::path& helper, TitleTimes& times, std::string& error) {
  const std::filesystem::path game = std::filesystem::path(KOMA_BINARY_DIR) / "games" / "demo";
  koma::testing::TempDir data;
  koma::engine::null::ScriptedPlatform platform({1920, 1080});
  koma::engine::GameConfig config;
  if (!koma::engine::GameConfig::Load(game, config, error)) return false;
  koma::engine::Engine engine(&platform, koma::engine::Paths{game, data.path()});
  engine.log.SetStderr(false);
  bool loaded = false;
  engine.log.AddListener([&loaded](std::string_view line) { loaded = loaded || line.starts_with("CallOnLoaded["); });
  for (const std::string& section : config.file.Sections())
    for (const std::string& key : config.file.Keys(section))
      engine.settings[section + "." + key] = *config.file.Get(section, key);
  engine.SetService(std::make_shared<koma::services::webview::WebViewMaker>(
      koma::services::webview::WebViewMaker{[&helper] { return std::make_unique<HelperWebView>(helper, 0); }}));
  koma::engine::InstallRenderPipeline(engine);
  koma::tools::InstallGameLayer(engine);
  if (!engine.LoadSceneNow("opentheme")) {
    error = engine.error();
    return false;
  }
  const Clock::time_point start = Clock::now();
  for (int frame = 0; !loaded; ++frame) {
    if (Clock::now() - start > kGiveUp) {
      error = "the page did not load";
      return false;
    }
    const Clock::time_point before = Clock::now();
    engine.Frame(1.0 / 60);
    const double ms = Ms(Clock::now() - before);
    if (frame == 0) times.firstFrame = ms;
    if (frame > 0) times.longestLater = std::max(times.longestLater, ms);
    std::this_thread::sleep_until(before + kFrame);
  }
  times.shown = Ms(Clock::now() - start);
  return true;
}

void BM_TitleFramesWhileTheHelperStarts(benchmark::State& state) {
  const std::filesystem::path helper = std::filesystem::path(KOMA_BINARY_DIR) / "koma-webview-host";
  koma::testing::VirtualDisplay display("1920x1080x24");
  if (!std::filesystem::exists(helper) || !display.available()) {
    state.SkipWithError(display.available() ? "build the helper program first" : display.why().c_str());
    return;
  }
  setenv("DISPLAY", display.name().c_str(), 1);
  TitleTimes worst;
  for (auto _ : state) {
    TitleTimes times;
    std::string error;
    if (!TimeTheTitle(helper, times, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(times.shown / 1e3);
    worst.shown = std::max(worst.shown, times.shown);
    worst.firstFrame = std::max(worst.firstFrame, times.firstFrame);
    worst.longestLater = std::max(worst.longestLater, times.longestLater);
  }
  state.counters["shown_ms"] = worst.shown;
  state.counters["first_frame_ms"] = worst.firstFrame;
  state.counters["longest_later_frame_ms"] = worst.longestLater;
}
BENCHMARK(BM_TitleFramesWhileTheHelperStarts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
