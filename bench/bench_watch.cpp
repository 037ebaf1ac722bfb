// `koma play --watch`: one look of the source watch over story folders of growing size (it runs
// on the main thread between frames, at most five times a second), and the rebuild of the demo
// game's story after an edit (it runs on a worker while the frames go on).
#include <benchmark/benchmark.h>

#include <fstream>

#include "tests/support/temp_dir.h"
#include "tools/play/source_rebuild.h"
#include "tools/play/source_watch.h"

namespace koma::bench {
namespace {

namespace fs = std::filesystem;

void BM_SourceWatchLook(benchmark::State& state) {
  koma::testing::TempDir game;
  for (int i = 0; i < state.range(0); ++i)
    game.Write("story/part_" + std::to_string(i / 100) + "/scene_" + std::to_string(i) + ".story",
               "*\ntext: A line.\n");
  tools::SourceWatch watch(game.path());
  auto now = tools::SourceWatch::Clock::now();
  for (auto _ : state) {
    now += tools::SourceWatch::kInterval;  // a look each time
    benchmark::DoNotOptimize(watch.Poll(now));
  }
  state.counters["files"] = double(state.range(0));
}
BENCHMARK(BM_SourceWatchLook)->Arg(30)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RebuildDemoStory(benchmark::State& state) {
  koma::testing::TempDir game;
  const fs::path demo = fs::path(KOMA_BINARY_DIR) / "games" / "demo";
  fs::copy(demo / "story", game.path() / "story", fs::copy_options::recursive);
  fs::copy_file(demo / "game.ini", game.path() / "game.ini");
  for (auto _ : state) {
    const tools::RebuildReport report = tools::RebuildSources(game.path(), {.story = true});
    if (!report.built) state.SkipWithError(report.errors.c_str());
  }
}
BENCHMARK(BM_RebuildDemoStory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
