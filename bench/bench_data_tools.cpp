// koma build and koma lint on the generated story of 100,000 cuts (source written by the
// dumper, so it uses every table), timed whole as a maker runs them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/bench_data_story.h"
#include "tools/story/story_compiler.h"
#include "tools/story/story_db.h"
#include "tools/story/story_dumper.h"
#include "tools/story/story_tasks.h"

namespace koma::bench {
namespace {

namespace fs = std::filesystem;

// A game folder with the story as source, its database, its pictures and its assets.
const fs::path& GameFolder() {
  // The static is filled by the lambda on the first call only, and later calls return the same
  // path. Each benchmark calls this before its timing loop, so the cost of making the folder stays
  // out of the measured time.
  static const fs::path game = [] {
    fs::path dir = GeneratedDatabase().parent_path().parent_path() / "tools-game";
    std::vector<tools::Diagnostic> errors;
    std::string source = tools::DumpStory(GenerateStory(100000), errors);
    fs::create_directories(dir / "story");
    std::ofstream(dir / "story/all.story") << source;
    std::ofstream(dir / "game.ini") << "[game]\nid = bench\ndb_key = " << kBenchKey << "\n";
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                      'R',  0,   0,   0,   1,    0,    0,    0,    1, 8, 2, 0,  0,   0};
    // Makes the parent folders itself, so files can be written in any order. An empty byte list
    // still leaves a file of zero length, which is what the assets below are.
    auto write = [](const fs::path& file, const std::vector<uint8_t>& bytes) {
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    for (int i = 0; i < 50; ++i) write(dir / "pictures/bg" / ("asset_" + std::to_string(i) + ".png"), png);
    write(dir / "pictures/bg/bg_0.png", png);
    // Two pages for each g, from ev_0a and ev_0b up to ev_19a and ev_19b: 40 files.
    for (int g = 0; g < 20; ++g)
      for (const char* page : {"a", "b"}) write(dir / "pictures/cg" / ("ev_" + std::to_string(g) + page + ".png"), png);
    // The folder's first letter picks the extension: "Sound/Voice/" gives asset_0.ogg, "Video/"
    // gives asset_0.webm, and the "image/" folders fall through to .png. The names are joined as
    // plain strings, so each folder needs its closing slash.
    for (const char* folder :
         {"Sound/BGM/", "Sound/SE/", "Sound/Voice/", "image/FrontShade/", "image/SDObj/", "Video/"})
      for (int i = 0; i < 50; ++i)
        write(dir / (std::string(folder) + "asset_" + std::to_string(i) +
                     (folder[0] == 'S'   ? ".ogg"
                      : folder[0] == 'V' ? ".webm"
                                         : ".png")),
              {});
    std::ostringstream sink;
    // Packing has to come after the pictures are written, and the build after all.story. The
    // gamedata.db made here is the input of BM_KomaDump.
    tools::PackTask(dir / "pictures", dir / "rsinfo.db", kBenchKey, sink, sink);
    tools::BuildTask({dir / "story"}, dir / "gamedata.db", kBenchKey, sink, sink);
    return dir;
  }();
  return game;
}

void BM_KomaBuild(benchmark::State& state) {
  const fs::path& game = GameFolder();
  for (auto _ : state) {
    std::ostringstream out, err;
    // Writes to built.db, so the gamedata.db that the dump reads is left alone.
    if (tools::BuildTask({game / "story"}, game / "built.db", kBenchKey, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_KomaBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two halves of a build: reading and compiling the source, and writing the database.
void BM_BuildCompileOnly(benchmark::State& state) {
  const fs::path& game = GameFolder();
  for (auto _ : state) {
    // A new list each time, so diagnostics don't pile up across iterations.
    std::vector<tools::Diagnostic> errors;
    auto compiled = tools::CompileStory(tools::ReadSources({game / "story"}, errors));
    benchmark::DoNotOptimize(compiled.story.rows.size());
  }
}
BENCHMARK(BM_BuildCompileOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildWriteOnly(benchmark::State& state) {
  const fs::path& game = GameFolder();
  std::vector<tools::Diagnostic> errors;
  // Compiled once ahead of the loop, so that only the writing is timed; each iteration writes the
  // same story to the same path.
  auto compiled = tools::CompileStory(tools::ReadSources({game / "story"}, errors));
  for (auto _ : state) tools::WriteStoryDatabase(compiled.story, game / "written.db", kBenchKey);
}
BENCHMARK(BM_BuildWriteOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KomaLint(benchmark::State& state) {
  const fs::path& game = GameFolder();
  for (auto _ : state) {
    std::ostringstream out, err;
    tools::LintTask(game, kBenchKey, out, err);
    // Kept in a variable because each str() call returns a new string, and begin and end must
    // belong to the same one.
    const std::string problems = err.str();
    // Counts the lines of the error output. It is assigned, not added up, so the counter shows the
    // last run's number.
    state.counters["problems"] = double(std::count(problems.begin(), problems.end(), '\n'));
  }
}
BENCHMARK(BM_KomaLint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KomaDump(benchmark::State& state) {
  const fs::path& game = GameFolder();
  for (auto _ : state) {
    std::ostringstream out, err;
    tools::DumpTask(game / "gamedata.db", kBenchKey, out, err);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_KomaDump)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace koma::bench

// Defines main, so it stands outside the namespaces.
BENCHMARK_MAIN();
