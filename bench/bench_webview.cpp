// The privacy notice's web view as the title opens it: the helper program started and handed
// the demo's policy page, on a virtual display (Xvfb), polled once a frame as SampleWebView
// polls it, until the page has loaded.
//
// - BM_PolicyPageShown: the iteration time is from the start of the helper to the page's
//   "loaded" event (manual time). Counters: shown_ms (the same), longest_call_ms (the longest
//   single call the game's main thread made meanwhile: starting the helper, handing it the page,
//   a frame's poll) — the part of a frame the web view costs while the helper starts.
// Targets: the page shown within 1.5 s of the title appearing; no frame longer than 20 ms.
// Skips (with the reason) without Xvfb or the helper program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "services/webview/helper_web_view.h"
#include "tests/support/virtual_display.h"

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

}  // namespace

BENCHMARK_MAIN();
