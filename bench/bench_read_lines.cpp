// The record of lines read: what an advance adds (a line noted and the next one looked up) on
// a straight read of a 100,000-line story and on a badly scattered record of it (25,000 ranges,
// each new line a range of its own near the front), and the record's write in the transaction
// of a progress row of the player database (write-ahead log, full sync), whole and scattered
// into 50,000 ranges; and the story's edition, a fingerprint of its 100,000 cuts' dialogue
// computed once per copy of the story database (then read from where it is kept).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_data_story.h"
#include "game/data/data_service.h"
#include "game/data/player/read_lines.h"
#include "tests/support/temp_dir.h"

namespace koma::bench {
namespace {

constexpr int kStoryLines = 100000;

// Every `spacing`-th line of the story read: one range of all of it for 1, else ranges of one line.
game::ReadLines LinesReadAtSpacing(int spacing) {
  game::ReadLines lines;
  for (int textNo = 0; textNo < kStoryLines; textNo += spacing) lines.Add(textNo);
  return lines;
}

void BM_NoteAndLookUpReadingOn(benchmark::State& state) {
  game::ReadLines lines;
  int textNo = 0;
  for (auto _ : state) {
    lines.Add(textNo);
    benchmark::DoNotOptimize(lines.Contains(++textNo));
  }
}
BENCHMARK(BM_NoteAndLookUpReadingOn)->Unit(benchmark::kMicrosecond);

// Lines read at spacing 4 (25,000 ranges of one line), each new one two after one of them
// from the front: every addition inserts a range before nearly all the others.
void BM_NoteAndLookUpWorstRecord(benchmark::State& state) {
  game::ReadLines lines = LinesReadAtSpacing(4);
  int textNo = 2;
  for (auto _ : state) {
    if (textNo >= kStoryLines) {
      state.PauseTiming();
      lines = LinesReadAtSpacing(4);
      textNo = 2;
      state.ResumeTiming();
    }
    lines.Add(textNo);
    benchmark::DoNotOptimize(lines.Contains(textNo + 1));
    textNo += 4;
  }
  state.counters["ranges"] = static_cast<double>(lines.ranges().size());
}
BENCHMARK(BM_NoteAndLookUpWorstRecord)->Unit(benchmark::kMicrosecond);

// A progress row and the record, in one transaction, as the director's progress records write
// them; the argument is the spacing of the lines read (1: one range, 2: 50,000 ranges).
void BM_ProgressWithRecord(benchmark::State& state) {
  koma::testing::TempDir dir;
  game::DataServiceSetup setup;
  setup.persistentDataPath = dir.path();
  setup.gameFolder = dir.path();
  setup.keyText = "bench key";
  game::DataService ds(setup, "userinfo.db");
  ds.player().CreateAchievedDB();
  ds.player().CreateReadLineDB();
  const game::ReadLines lines = LinesReadAtSpacing(static_cast<int>(state.range(0)));
  int cut = 0;
  for (auto _ : state) {
    ds.connection().InTransaction([&] {
      ds.player().UpdateLastAchievedInfo(++cut, 0, "", "", "");
      ds.player().WriteReadLines("edition", lines);
    });
  }
  state.counters["ranges"] = static_cast<double>(lines.ranges().size());
}
BENCHMARK(BM_ProgressWithRecord)->ArgName("spacing")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The generated story of 100,000 cuts, whose copy the player's data folder gets.
game::DataServiceSetup GeneratedStorySetup() {
  game::DataServiceSetup setup;
  setup.gameFolder = GeneratedDatabase().parent_path();
  setup.persistentDataPath = setup.gameFolder.parent_path() / "edition-data";
  std::filesystem::create_directories(setup.persistentDataPath);
  setup.keyText = kBenchKey;
  return setup;
}

// The first call computes the fingerprint and keeps it; each iteration takes it away again.
void BM_StoryEditionComputed(benchmark::State& state) {
  game::DataService ds(GeneratedStorySetup(), "gamedata.db");
  for (auto _ : state) {
    benchmark::DoNotOptimize(ds.story().Edition());
    state.PauseTiming();
    ds.connection().Execute("delete from directorText_edition");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoryEditionComputed)->Unit(benchmark::kMillisecond);

void BM_StoryEditionKept(benchmark::State& state) {
  game::DataService ds(GeneratedStorySetup(), "gamedata.db");
  ds.story().Edition();
  for (auto _ : state) benchmark::DoNotOptimize(ds.story().Edition());
}
BENCHMARK(BM_StoryEditionKept)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
