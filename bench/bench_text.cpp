// Text benchmarks: a line of 1,000, 10,000 and 30,000 characters typed out on a field shaped
// like the text board (1520 × 226 at 40 px, shrinking to fit), one character a frame, each
// frame laid out and rasterised as the UI root does before drawing; for comparison, the same
// typing done by giving the field each longer prefix as its whole text on a field that does not
// shrink, as the board was once typed (only the two shortest lengths: its cost grows with the
// square of the length). The counter "perChar" is the time per character typed. Last, one frame
// of a board line being typed as the player sees it, its texture brought to a (recording) device
// too: "perFrame" is the time per frame and "uploadBytes" the pixel bytes sent per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/backends/null/recording_render_device.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"

namespace {

using namespace koma;

struct BoardField {
  explicit BoardField(toolkit::TextAutoSize autoSize) {
    engine = std::make_unique<engine::Engine>(nullptr, engine::Paths{temp.path() / "game", temp.path() / "data"});
    auto& scene = engine->SetScene(std::make_unique<engine::Scene>(*engine, "bench"));
    root = scene.CreateObject("UI")->AddComponent<toolkit::UIRoot>();
    toolkit::UIToolkit& ui = toolkit::UIToolkit::Of(*engine);
    ui.fonts().RegisterFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ui.fonts().SetDefaultFont("Sans");
    field = std::make_shared<toolkit::UIText>(toolkit::ElementKind::kRichText);
    field->SetToolkit(&ui);
    field->SetFontSize(40);
    field->SetLineGap(8);
    field->SetColor({1, 1, 1, 1});
    field->SetSize({1520, 226});
    field->SetAutoSize(autoSize);
    root->root().AddChild(field);
  }
  // What the UI root does for the field before a frame is drawn.
  void Frame() {
    root->EnsureLayout();
    benchmark::DoNotOptimize(field->Rasterized());
  }

  koma::testing::TempDir temp{"koma-bench-text"};
  std::unique_ptr<engine::Engine> engine;
  toolkit::UIRoot* root = nullptr;
  std::shared_ptr<toolkit::UIText> field;
};

// A line of `characters` characters of prose with a coloured word now and then.
std::string Line(int characters) {
  const std::string words[] = {"the ", "harbour ", "lamps ", "were ", "[color=#F7CD83]gold[/color] ", "and ", "still "};
  std::string line;
  int shown = 0;
  for (int i = 0; shown < characters; ++i) {
    const std::string& w = words[i % 7];
    line += w;
    shown += static_cast<int>(w.size());
  }
  return line;
}

void BM_TypeLineRevealed(benchmark::State& state) {
  const std::string line = Line(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BoardField board(toolkit::TextAutoSize::kShrink);
    board.field->SetText(line);
    for (size_t at = 0; at <= line.size(); ++at) {
      board.field->Reveal(at);
      board.Frame();
    }
  }
  state.counters["perChar"] = benchmark::Counter(
      double(line.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeLineRevealed)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_TypeLineByPrefixes(benchmark::State& state) {
  const std::string line = Line(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BoardField board(toolkit::TextAutoSize::kNone);
    for (size_t at = 0; at <= line.size(); ++at) {
      board.field->SetText(line.substr(0, at));
      board.Frame();
    }
  }
  state.counters["perChar"] = benchmark::Counter(
      double(line.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeLineByPrefixes)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TypedLineFrame(benchmark::State& state) {
  const std::string line = Line(static_cast<int>(state.range(0)));
  BoardField board(toolkit::TextAutoSize::kShrink);
  engine::null::RecordingRenderDevice device({1920, 1080}, engine::null::Keeping::kCountsOnly);
  board.field->SetText(line);
  long frames = 0;
  for (auto _ : state) {
    for (size_t at = 1; at <= line.size(); ++at, ++frames) {
      board.field->Reveal(at);
      board.Frame();
      benchmark::DoNotOptimize(board.field->Rasterized()->Prepare(device));
    }
  }
  state.counters["perFrame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["uploadBytes"] = double(device.counts().uploadBytes) / double(frames);
}
// A line of the length the board shows.
BENCHMARK(BM_TypedLineFrame)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
