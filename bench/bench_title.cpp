// The title scene's first frame after the switch from the loading scene, on the built demo game
// with a data folder a whole autoplay run has filled (a recorded position with its screenshot,
// every scene reached), so the title does all it does for a returning player: it opens its
// databases, builds its UI in the applied language, fills the continue tab (screenshot decoded)
// and the scene cells (pictures decoded). Frames are not drawn (the null platform draws only
// when asked; offscreen drawing here is software rendering and would measure that), as in
// bench_startup.cpp.
//
// - BM_TitleFirstFrame/0: the first title of a process (launch): the databases' keys are
//   derived then. /1: the title again in the same process, as after a return from the story.
// Counters: switch_frame_ms (the frame that loads the scene file), first_frame_ms (the frame
// that starts its components), both wall time; the iteration time is their sum.
// Each run is a forked process, so a launch pays for what a launch pays for. Target: the first
// frame within 100 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/core/ini_file.h"
#include "engine/render/render_pipeline.h"
#include "game/data/player/pref_keys.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/play/game_layer.h"

namespace koma::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr int kGiveUpFrames = 60 * 30;

fs::path DemoGame() { return fs::path(KOMA_BINARY_DIR) / "games" / "demo"; }

double MillisecondsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The data folder of a player who has played the demo to its end, made once per process.
const fs::path& PlayedDataFolder() {
  static const fs::path folder = [] {
    const fs::path data = testing::ProcessTempDir() / "played";
    fs::remove_all(data);
    const testing::ChildResult r =
        testing::ChildProcess::Start({(fs::path(KOMA_BINARY_DIR) / "koma").string(), "play", "--autoplay", "--game",
                                      DemoGame().string(), "--data-dir", data.string(), "--screenshot-dir",
                                      (data / "shots").string()})
            .Wait();
    if (r.exitCode != 0) throw std::runtime_error("the autoplay run failed: " + testing::Describe(r));
    return data;
  }();
  return folder;
}

struct FrameTimes {
  double switchFrame = 0, firstFrame = 0;
};

// In this process: the demo set up as `koma play` sets it up, run from the loading scene to
// the title `visits` times; the times of the last.
FrameTimes TimeTheTitle(const fs::path& data, int visits) {
  engine::null::ScriptedPlatform platform({1920, 1080});
  engine::GameConfig config;
  std::string error;
  if (!engine::GameConfig::Load(DemoGame(), config, error)) throw std::runtime_error(error);
  engine::Engine engine(&platform, engine::Paths{DemoGame(), data});
  engine.log.SetStderr(false);
  engine.prefs.Open(data / "prefs.json");
  for (const std::string& section : config.file.Sections())
    for (const std::string& key : config.file.Keys(section))
      engine.settings[section + "." + key] = *config.file.Get(section, key);
  // The loading scene then takes its copies within its first frame, as a headless run does,
  // so that the frames before the title are counted in game time alone.
  engine.settings[game::pref_keys::kRunHeadless] = "1";
  engine::InstallRenderPipeline(engine);
  tools::InstallGameLayer(engine);
  FrameTimes times;
  for (int visit = 0; visit < visits; ++visit) {
    if (!engine.LoadSceneNow("loadingscene")) throw std::runtime_error(engine.error());
    for (int frame = 0;; ++frame) {
      if (frame > kGiveUpFrames) throw std::runtime_error("the title was not reached");
      const bool switching = engine.scene()->name() != "opentheme";
      const Clock::time_point start = Clock::now();
      engine.Frame(kFrame);
      const double ms = MillisecondsSince(start);
      if (!engine.error().empty()) throw std::runtime_error(engine.error());
      if (switching && engine.scene()->name() == "opentheme") {
        times.switchFrame = ms;
        const Clock::time_point first = Clock::now();
        engine.Frame(kFrame);
        times.firstFrame = MillisecondsSince(first);
        break;
      }
    }
  }
  return times;
}

void BM_TitleFirstFrame(benchmark::State& state) {
  fs::path played;
  try {
    played = PlayedDataFolder();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    const testing::ChildResult r = testing::ChildProcess::Fork([&](int out) {
                                     std::ostringstream line;
                                     try {
                                       const FrameTimes t = TimeTheTitle(played, 1 + int(state.range(0)));
                                       line << "ok " << t.switchFrame << ' ' << t.firstFrame;
                                     } catch (const std::exception& e) {
                                       line << "error " << e.what();
                                     }
                                     const std::string text = line.str();
                                     [[maybe_unused]] auto written = ::write(out, text.data(), text.size());
                                   }).Wait();
    std::istringstream in(r.out);
    std::string status;
    FrameTimes t;
    in >> status >> t.switchFrame >> t.firstFrame;
    if (status != "ok") {
      state.SkipWithError(r.out.empty() ? testing::Describe(r).c_str() : r.out.c_str());
      return;
    }
    state.SetIterationTime((t.switchFrame + t.firstFrame) / 1e3);
    state.counters["switch_frame_ms"] = t.switchFrame;
    state.counters["first_frame_ms"] = t.firstFrame;
  }
}
BENCHMARK(BM_TitleFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
