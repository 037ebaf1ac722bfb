// The director on the demo game's story scene, in-process and headless: one advance and one
// restore on a story of 100,000 cuts, a roll back and forward near its end, autoplay's lines
// per second when frames come as fast as the processor allows (every wait is game time at
// 1/60 s a frame), and the frame of a player reading a line with both characters, the music
// and a CG on the stage.
//
// `koma_bench_director --write-game DIR [--cuts N] [--scene-cuts M] [--story reading|generated]
// [--silent]` writes a game folder with a long story instead and exits (20,000 cuts of the
// voiced reading story, a scene every 250, unless told otherwise), for a whole-process run:
//   /usr/bin/time -v koma play --headless --autoplay --autoplay-limit 1e9 --game DIR --data-dir TMP
// which ends with exit code 0 once the story's end is recorded and the title asked for.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_director_game.h"
#include "engine/audio/audio_source.h"
#include "engine/render/picture_layer.h"
#include "game/characters/l2d_chara_define.h"
#include "game/characters/l2d_model_ctrl.h"

namespace koma::bench {
namespace {

constexpr int kLongStoryCuts = 100000;
constexpr int kReadingCuts = 5000, kReadingSceneCuts = 250;

const fs::path& GeneratedGame() {
  static const fs::path game = GameWith("generated", [] { return GeneratedStoryToTheEnd(kLongStoryCuts); });
  return game;
}

const fs::path& ReadingGame(bool voiced) {
  static const fs::path voicedGame =
      GameWith("reading", [] { return ReadingStory(kReadingCuts, kReadingSceneCuts, true); });
  static const fs::path silentGame =
      GameWith("reading-silent", [] { return ReadingStory(kReadingCuts, kReadingSceneCuts, false); });
  return voiced ? voicedGame : silentGame;
}

// A fresh data directory for each session, so that no run starts with another's progress.
fs::path FreshDataDir() {
  static int next = 0;
  return testing::ProcessTempDir() / ("data-" + std::to_string(++next));
}

// The state in which a click advances: the line typed, no pass, board, video or movie pending.
// The frames that bring it about (a pass running out, a board passed, a video declined by the
// demo's absent ad service, a full-screen movie played to its end) are untimed.
bool ReadyToRead(const StorySession& s) {
  const game::DirectorCtrl& d = *s.director;
  return !d.isPlayingOP() && !d.reading().passMode && d.gate().phase() == game::SceneBoardGate::Phase::kReading;
}
void ReadyForClick(benchmark::State& state, StorySession& s) {
  if (!ReadyToRead(s)) {
    state.PauseTiming();
    s.FramesUntil([&] { return ReadyToRead(s); }, 600);
    state.ResumeTiming();
  }
  s.typewriter->ForcedNonActive();
}

// Keeps the cursor away from the story's end: back to cut 1 before the last `margin` cuts.
void RewindNearTheEnd(benchmark::State& state, StorySession& s, int margin) {
  if (s.cursor->GetCutNo() < s.cursor->GetMaxCutNo() - margin) return;
  state.PauseTiming();
  s.cursor->SetCutNo(1);
  state.ResumeTiming();
}

// The processor time of this thread in microseconds.
double ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The median, 99th percentile and longest of `samples` as counters (microseconds).
void ReportSpread(benchmark::State& state, std::vector<double> samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["p50_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[samples.size() * 99 / 100];
  state.counters["max_us"] = samples.back();
}

// One advance by a click on the board: the next cut's line, its element records and the
// sound, put on the stage (not drawn). Scene boards and passes are passed over by hand.
void Advance(benchmark::State& state, const fs::path& game) {
  StorySession s(game, FreshDataDir(), 1, false);
  std::vector<double> spread;
  for (auto _ : state) {
    RewindNearTheEnd(state, s, 10);
    ReadyForClick(state, s);
    const double start = ThreadCpuMicroseconds();
    s.director->onClickForRefresh();
    spread.push_back(ThreadCpuMicroseconds() - start);
  }
  ReportSpread(state, std::move(spread));
}
void BM_Advance(benchmark::State& state) { Advance(state, GeneratedGame()); }
void BM_AdvanceReadingStory(benchmark::State& state) { Advance(state, ReadingGame(true)); }
void BM_AdvanceReadingSilent(benchmark::State& state) { Advance(state, ReadingGame(false)); }
BENCHMARK(BM_Advance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceReadingStory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceReadingSilent)->Unit(benchmark::kMicrosecond);

// The same advance with the rest of the frame in which the click comes.
void BM_AdvanceWithItsFrame(benchmark::State& state) {
  StorySession s(GeneratedGame(), FreshDataDir(), 1, false);
  for (auto _ : state) {
    RewindNearTheEnd(state, s, 10);
    ReadyForClick(state, s);
    s.director->onClickForRefresh();
    s.Frame();
  }
}
BENCHMARK(BM_AdvanceWithItsFrame)->Unit(benchmark::kMicrosecond);

// The restore at cut 99,999, as a loaded save near the end of the story starts it: the line
// and the last record of every element at or before the cut, applied at once.
void BM_Restore(benchmark::State& state) {
  StorySession s(GeneratedGame(), FreshDataDir(), kLongStoryCuts - 1, false);
  for (auto _ : state) {
    s.cursor->SetCutNo(kLongStoryCuts - 1);
    s.director->GameInit();
  }
  if (s.director->reading().cutNoNow != kLongStoryCuts - 1) state.SkipWithError("the restore did not reach cut 99,999");
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

// The same on the reading story near its end, whose restore decodes its background, its CG
// and its shade and puts both characters on the stage.
void BM_RestoreReadingStory(benchmark::State& state) {
  constexpr int kCut = kReadingCuts - kReadingSceneCuts + 55;
  StorySession s(ReadingGame(true), FreshDataDir(), kCut, false);
  for (auto _ : state) {
    s.cursor->SetCutNo(kCut);
    s.director->GameInit();
  }
  if (s.director->reading().cutNoNow != kCut) state.SkipWithError("the restore did not reach its cut");
}
BENCHMARK(BM_RestoreReadingStory)->Unit(benchmark::kMillisecond);

// Page Up and Page Down near the end of a long story: two lines read, then one line back and
// forward again per iteration, each a restore at the line's cut with its stage (the generated
// 100,000-cut story, and the reading story with its pictures and both characters). The spread
// is of the roll back alone.
void RollBackAndForward(benchmark::State& state, const fs::path& game, int startCut) {
  StorySession s(game, FreshDataDir(), startCut, false);
  for (int line = 0; line < 2; ++line) {
    s.FramesUntil([&] { return ReadyToRead(s); }, 600);
    s.typewriter->ForcedNonActive();
    s.director->onClickForRefresh();
  }
  const int readTo = s.director->reading().cutNoNow;
  std::vector<double> spread;
  for (auto _ : state) {
    const double start = ThreadCpuMicroseconds();
    s.director->RollBack();
    spread.push_back(ThreadCpuMicroseconds() - start);
    s.director->RollForward();
  }
  if (s.director->reading().cutNoNow != readTo) state.SkipWithError("the roll forward did not come back");
  ReportSpread(state, std::move(spread));
}
void BM_RollBackAndForward(benchmark::State& state) { RollBackAndForward(state, GeneratedGame(), kLongStoryCuts - 10); }
void BM_RollBackAndForwardReadingStory(benchmark::State& state) {
  RollBackAndForward(state, ReadingGame(true), kReadingCuts - kReadingSceneCuts + 55);
}
BENCHMARK(BM_RollBackAndForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollBackAndForwardReadingStory)->Unit(benchmark::kMillisecond);

// The start of the story scene on the 100,000-cut story up to its restore (13 frames), with
// the player's copy of the story made and indexed by an earlier start, as every start but a
// game's very first finds it.
void BM_StorySceneStart(benchmark::State& state) {
  const fs::path data = FreshDataDir();
  StorySession(GeneratedGame(), data, 1, false);
  for (auto _ : state) StorySession(GeneratedGame(), data, 1, false);
}
BENCHMARK(BM_StorySceneStart)->Unit(benchmark::kMillisecond);

// What one wheel step of the scroll-back asks the cursor near the end of the story: the
// text number of the cut, then the name, line and voice of the line before it.
void BM_ScrollBackQueries(benchmark::State& state) {
  StorySession s(GeneratedGame(), FreshDataDir(), kLongStoryCuts - 1, false);
  game::DataLink& link = *s.cursor;
  int back = 1;
  for (auto _ : state) {
    const int textNo = link.GetTextNo() - back;
    benchmark::DoNotOptimize(link.GetCharaNameByInputTextNo(textNo));
    benchmark::DoNotOptimize(link.GetDialTextByInputTextNo(textNo));
    benchmark::DoNotOptimize(link.GetSpeakingL2DVoiceFileByInputTextNo(textNo));
    back = back % 100 + 1;
  }
}
BENCHMARK(BM_ScrollBackQueries)->Unit(benchmark::kMicrosecond);

// Autoplay from the start of a story: each iteration runs until 20 more dialogue lines have
// come; the rate is the lines per second of wall-clock time.
void Autoplay(benchmark::State& state, const fs::path& game) {
  constexpr int kLinesPerIteration = 20, kFrameLimit = 60000;  // 1,000 s of game time
  StorySession s(game, FreshDataDir(), 0, true);
  int64_t lines = 0, frames = 0;
  for (auto _ : state) {
    RewindNearTheEnd(state, s, 100);
    int reached = 0;
    for (int frame = 0; reached < kLinesPerIteration && frame < kFrameLimit; ++frame, ++frames) {
      const int cut = s.cursor->GetCutNo();
      s.Frame();
      if (s.cursor->GetCutNo() != cut && !s.director->reading().isForcedNonActive && !s.director->gate().sceneInfoIn())
        ++reached;
    }
    lines += reached;
    if (reached < kLinesPerIteration) {
      state.SkipWithError("autoplay stopped advancing");
      return;
    }
  }
  state.counters["lines"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
void BM_AutoplayGenerated(benchmark::State& state) { Autoplay(state, GeneratedGame()); }
void BM_AutoplayReadingVoiced(benchmark::State& state) { Autoplay(state, ReadingGame(true)); }
void BM_AutoplayReadingSilent(benchmark::State& state) { Autoplay(state, ReadingGame(false)); }
BENCHMARK(BM_AutoplayGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutoplayReadingVoiced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutoplayReadingSilent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resident memory of this process in megabytes.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A whole story of 10,000 cuts played by autoplay to its end, to see whether anything grows
// with the lines read: the rate of the first fifth of the lines against the last fifth's,
// and the memory taken on between the end of the first fifth and the end of the story.
void BM_AutoplayWholeStory(benchmark::State& state) {
  constexpr int kCuts = 10000;
  const fs::path game = GameWith("whole", [] { return ReadingStory(kCuts, kReadingSceneCuts, false); });
  for (auto _ : state) {
    StorySession s(game, FreshDataDir(), 0, true);
    const int lines = s.cursor->dataService()->story().GetCutTextNo(kCuts - 1) + 1;
    std::vector<double> at(size_t(lines) + 1, 0);  // seconds after the start when line n came
    double memoryAfterFirstFifth = 0;
    const auto start = std::chrono::steady_clock::now();
    int reached = 0;
    while (!s.director->ending().isTheEnd() && !s.engine().app.quitting()) {
      const int cut = s.cursor->GetCutNo();
      s.Frame();
      if (s.cursor->GetCutNo() == cut || s.director->reading().isForcedNonActive || s.director->gate().sceneInfoIn())
        continue;
      at[size_t(std::min(++reached, lines))] =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (reached == lines / 5) memoryAfterFirstFifth = ResidentMegabytes();
    }
    if (reached < lines) {
      state.SkipWithError("the story did not reach its end");
      return;
    }
    const int fifth = lines / 5;
    state.counters["first_fifth_lines_per_s"] = fifth / at[size_t(fifth)];
    state.counters["last_fifth_lines_per_s"] = fifth / (at[size_t(lines)] - at[size_t(lines - fifth)]);
    state.counters["memory_taken_on_MB"] = ResidentMegabytes() - memoryAfterFirstFifth;
  }
}
BENCHMARK(BM_AutoplayWholeStory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// What the stage must show for the reading frame; empty when it does.
std::string MissingFromTheStage(StorySession& s) {
  game::DirectorCtrl& d = *s.director;
  if (!d.stage().effCGRes || d.stage().effCGRes->color().a < 0.99f) return "no CG is shown";
  if (!d.sound().soundBGMRes() || !d.sound().soundBGMRes()->isPlaying()) return "no music plays";
  for (const std::string& name : game::L2DCharaDefine::Of(s.engine()).CHARA) {
    engine::GameObject* root = s.engine().scene()->FindWithTag("L2DM_" + name);
    auto* chara = root ? root->GetComponent<game::L2DModelCtrl>() : nullptr;
    if (!chara || !chara->isL2DVisible) return "a character is not shown";
  }
  if (s.typewriter->isEnable()) return "the line is still being typed";
  return {};
}

// A frame of a player reading a typed line, with both characters, the music and a CG on the
// stage, and nothing else going on: the frame's work besides drawing.
void BM_ReadingFrame(benchmark::State& state) {
  constexpr int kCut = 2 * kReadingSceneCuts + 55;  // within the third scene's CG
  StorySession s(ReadingGame(true), FreshDataDir(), kCut, false);
  s.FramesUntil([&] { return !s.typewriter->isEnable(); }, 1200);
  for (int i = 0; i < 180; ++i) s.Frame();  // the fades of the restore end
  if (const std::string missing = MissingFromTheStage(s); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  for (auto _ : state) s.Frame();
  if (s.cursor->GetCutNo() != kCut) state.SkipWithError("the story moved while the player read");
}
BENCHMARK(BM_ReadingFrame)->Unit(benchmark::kMicrosecond);

// ---- The game folder for whole-process runs ----

struct WriteGameOptions {
  fs::path folder;
  int cuts = 20000;
  int sceneCuts = 250;
  bool generated = false;
  bool voiced = true;
};

// The options of --write-game; none when it is not asked for, and `error` set on bad use.
std::optional<WriteGameOptions> ParseWriteGame(int argc, char** argv, std::string& error) {
  WriteGameOptions o;
  bool asked = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--silent") {
      o.voiced = false;
      continue;
    }
    if (arg != "--write-game" && arg != "--cuts" && arg != "--scene-cuts" && arg != "--story") continue;
    if (!value) {
      error = arg + " needs a value";
      return o;
    }
    ++i;
    if (arg == "--write-game") {
      o.folder = value;
      asked = true;
    } else if (arg == "--cuts") {
      o.cuts = std::atoi(value);
    } else if (arg == "--scene-cuts") {
      o.sceneCuts = std::atoi(value);
    } else if (std::strcmp(value, "generated") == 0 || std::strcmp(value, "reading") == 0) {
      o.generated = value[0] == 'g';
    } else {
      error = std::string("--story is reading or generated, not ") + value;
    }
  }
  if (!asked) return std::nullopt;
  if (o.cuts < 2 || o.sceneCuts < 100) error = "--cuts needs at least 2, --scene-cuts at least 100";
  return o;
}

int WriteGame(const WriteGameOptions& o) {
  const tools::Story story = o.generated ? GeneratedStoryToTheEnd(o.cuts) : ReadingStory(o.cuts, o.sceneCuts, o.voiced);
  WriteGameFolder(o.folder, story);
  std::cout << o.folder.string() << ": " << o.cuts << " cuts\n";
  return 0;
}

}  // namespace
}  // namespace koma::bench

int main(int argc, char** argv) {
  std::string error;
  if (auto write = koma::bench::ParseWriteGame(argc, argv, error); write || !error.empty()) {
    if (!error.empty()) {
      std::cerr << "koma_bench_director: " << error << "\n";
      return 2;
    }
    try {
      return koma::bench::WriteGame(*write);
    } catch (const std::exception& e) {
      std::cerr << "koma_bench_director: " << e.what() << "\n";
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
