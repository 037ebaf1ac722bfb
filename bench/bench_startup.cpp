// Start-up and language change through the loading scene of the built demo game, which copies
// the packaged databases and derives the keys of all four on a worker during its designed 1.0 s
// wait, then opens the title; a language change restarts the scene through it.
//
// - BM_HeadlessLaunchToTitle: the whole `koma play --headless` process until the title, then
//   exit: wall time from spawn to exit, and the game time of the title's report (counter).
// - BM_RealTimeLaunchToTitle, BM_LanguageChange, BM_LoadingFramesWhileA100MBCopy: the engine
//   in-process on the null platform, not headless (the worker is not waited for), frames paced
//   at 60 Hz by the wall clock as a window runs them. Each run is a forked process, because the
//   derived database keys are kept per process and a second run in the same one would not pay
//   for them. Counters: the wall and game time to the end of the scene's first frame, the
//   switch frame (which loads the scene) and the first frame (which starts it and opens the
//   databases), and the loading scene's longest frame. Argument 0: first launch (empty data
//   folder); 1: the copies already in place. A language change counts game time from SetLang.
// - BM_FirstOpenOfADatabase: the first open of each database in a process, key derivation
//   included: what each open would cost the title's first frame had the loading scene's worker
//   not derived its key.
// Frames are not drawn (the null platform draws only when asked), so drawing is not counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ini_file.h"
#include "engine/render/render_pipeline.h"
#include "game/data/data_service.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/user_io_link.h"
#include "game/data/sql_connection.h"
#include "game/director/story_driver.h"
#include "game/shell/lang_ctrl.h"
#include "game/shell/scene_switch_ctrl.h"
#include "tests/support/child_process.h"
#include "tests/support/playthrough.h"
#include "tests/support/temp_dir.h"
#include "tools/play/game_layer.h"

namespace koma::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFramePeriod = 1.0 / 60;
constexpr double kGiveUpSeconds = 30;
constexpr int kPaddingMegabytes = 100;

fs::path DemoGame() { return fs::path(KOMA_BINARY_DIR) / "games" / "demo"; }

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A fresh folder under this process's temporary folder, emptied when it was there.
fs::path FreshFolder(const std::string& name) {
  const fs::path folder = testing::ProcessTempDir() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// What one run to the first frame of a scene took.
struct SceneTiming {
  double wallSeconds = 0;    // from the first frame's start to the end of the scene's first frame
  double gameSeconds = 0;    // the engine's game time then
  double switchFrame = 0;    // the frame that loaded the scene
  double firstFrame = 0;     // the scene's first frame: its components start
  double longestBefore = 0;  // the longest frame before the switch frame
};

// The demo on the null platform set up as `koma play` sets up a window, frames paced by the
// wall clock.
class RealTimeSession {
 public:
  RealTimeSession(const fs::path& game, const fs::path& dataDir) {
    engine::GameConfig config;
    std::string error;
    if (!engine::GameConfig::Load(game, config, error)) throw std::runtime_error(error);
    engine_ = std::make_unique<engine::Engine>(&platform_, engine::Paths{game, dataDir});
    engine_->log.SetStderr(false);
    engine_->log.OpenFile(dataDir / "koma.log");
    engine_->prefs.Open(dataDir / "prefs.json");
    for (const std::string& section : config.file.Sections())
      for (const std::string& key : config.file.Keys(section))
        engine_->settings[section + "." + key] = *config.file.Get(section, key);
    engine_->settings[game::pref_keys::kRunHeadless] = "0";
    engine_->settings[game::pref_keys::kRunAutoplay] = "0";
    engine::InstallRenderPipeline(*engine_);
    tools::InstallGameLayer(*engine_);
    if (!engine_->LoadSceneNow("loadingscene")) throw std::runtime_error(engine_->error());
  }

  engine::Engine& engine() { return *engine_; }

  // Frames until `done` holds after one; the longest of them. Throws when the run fails or
  // gives up.
  double FramesUntil(const std::function<bool()>& done) {
    const Clock::time_point start = Clock::now();
    double longest = 0;
    while (!done()) {
      if (SecondsBetween(start, Clock::now()) >= kGiveUpSeconds)
        throw std::runtime_error("gave up after " + std::to_string(kGiveUpSeconds) + " s in " +
                                 engine_->scene()->name());
      longest = std::max(longest, Frame());
    }
    return longest;
  }

  // Frames until the first frame of a scene named `name` after `before` has run; throws when the
  // run fails or gives up.
  SceneTiming UntilFirstFrameOf(const std::string& name, const std::function<void()>& before = {}) {
    SceneTiming timing;
    const Clock::time_point start = Clock::now();
    if (before) {
      before();
      last_ = Clock::now();  // the next frame's time counts from here, not from the frame before
    }
    bool switched = false;
    while (SecondsBetween(start, Clock::now()) < kGiveUpSeconds) {
      // By name: a scene loaded after another is freed may take the freed one's address.
      const std::string shown = engine_->scene()->name();
      const double seconds = Frame();
      if (switched) {
        timing.firstFrame = seconds;
        timing.wallSeconds = SecondsBetween(start, Clock::now());
        timing.gameSeconds = engine_->time.time;
        return timing;
      }
      switched = shown != name && engine_->scene()->name() == name;
      if (switched) timing.switchFrame = seconds;
      else timing.longestBefore = std::max(timing.longestBefore, seconds);
    }
    throw std::runtime_error("no frame of " + name + " within " + std::to_string(kGiveUpSeconds) + " s, still in " +
                             engine_->scene()->name() + " at " + std::to_string(engine_->time.time) + " s");
  }

 private:
  // One frame given the wall time since the previous one began, once the rest of a 60 Hz
  // period has passed; the frame's own wall seconds.
  double Frame() {
    if (started_) std::this_thread::sleep_until(last_ + std::chrono::duration<double>(kFramePeriod));
    const Clock::time_point begin = Clock::now();
    engine_->Frame(started_ ? SecondsBetween(last_, begin) : kFramePeriod);
    started_ = true;
    last_ = begin;
    const double seconds = SecondsBetween(begin, Clock::now());
    if (!engine_->error().empty()) throw std::runtime_error(engine_->error());
    return seconds;
  }

  engine::null::ScriptedPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
  Clock::time_point last_;
  bool started_ = false;
};

// Runs `measure` in a forked process and reads back its timing; an error message on failure.
std::string TimeInAFork(const std::function<SceneTiming()>& measure, SceneTiming& timing) {
  const testing::ChildResult result = testing::ChildProcess::Fork([&](int out) {
                                        std::string line;
                                        try {
                                          const SceneTiming t = measure();
                                          std::ostringstream text;
                                          text << "ok " << t.wallSeconds << ' ' << t.gameSeconds << ' ' << t.switchFrame
                                               << ' ' << t.firstFrame << ' ' << t.longestBefore;
                                          line = text.str();
                                        } catch (const std::exception& e) {
                                          line = std::string("error ") + e.what();
                                        }
                                        [[maybe_unused]] auto written = ::write(out, line.data(), line.size());
                                      }).Wait();
  std::istringstream in(result.out);
  std::string status;
  in >> status;
  if (status != "ok") return result.out.empty() ? testing::Describe(result) : result.out;
  in >> timing.wallSeconds >> timing.gameSeconds >> timing.switchFrame >> timing.firstFrame >> timing.longestBefore;
  return {};
}

// The data folder of a run: empty for a first launch, else holding the copies a run made.
fs::path DataFolderFor(const fs::path& game, bool copiesInPlace) {
  const fs::path data = FreshFolder("data");
  if (copiesInPlace) {
    SceneTiming ignored;
    const std::string error =
        TimeInAFork([&] { return RealTimeSession(game, data).UntilFirstFrameOf("opentheme"); }, ignored);
    if (!error.empty()) throw std::runtime_error(error);
  }
  return data;
}

void ReportSceneCounters(benchmark::State& state, const SceneTiming& t) {
  state.counters["game_s"] = t.gameSeconds;
  state.counters["switch_frame_ms"] = t.switchFrame * 1e3;
  state.counters["first_frame_ms"] = t.firstFrame * 1e3;
  state.counters["longest_frame_before_ms"] = t.longestBefore * 1e3;
}

// Each iteration `run` on a fresh data folder, in a fork; its wall time is the iteration's,
// and the scene counters are set when `counters` asks for them.
enum class Counters { kScene, kNone };
void RunTimed(benchmark::State& state, const fs::path& game, bool copiesInPlace, Counters counters,
              const std::function<SceneTiming(const fs::path&)>& run) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::path data;
    try {
      data = DataFolderFor(game, copiesInPlace);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.ResumeTiming();
    SceneTiming timing;
    if (const std::string error = TimeInAFork([&] { return run(data); }, timing); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(timing.wallSeconds);
    if (counters == Counters::kScene) ReportSceneCounters(state, timing);
  }
}

// Launch to the end of the title's first frame.
void BM_RealTimeLaunchToTitle(benchmark::State& state) {
  RunTimed(state, DemoGame(), state.range(0) == 1, Counters::kScene,
           [](const fs::path& data) { return RealTimeSession(DemoGame(), data).UntilFirstFrameOf("opentheme"); });
}
BENCHMARK(BM_RealTimeLaunchToTitle)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// SetLang on the title to the end of the first frame of the title shown again; game time
// counts from the call.
void BM_LanguageChange(benchmark::State& state) {
  RunTimed(state, DemoGame(), true, Counters::kScene, [](const fs::path& data) {
    RealTimeSession session(DemoGame(), data);
    session.UntilFirstFrameOf("opentheme");
    engine::GameObject* holder = session.engine().scene()->FindWithTag("DataBase");
    auto* lang = holder ? holder->GetComponent<game::LangCtrl>() : nullptr;
    if (!lang) throw std::runtime_error("the title has no LangCtrl on its DataBase object");
    const double calledAt = session.engine().time.time;
    SceneTiming timing = session.UntilFirstFrameOf("opentheme", [lang] { lang->SetLang(2); });
    timing.gameSeconds -= calledAt;
    return timing;
  });
}
BENCHMARK(BM_LanguageChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Notes when the story scene has restored its stage at the cut handed over.
class StoryStartWatch : public game::StoryDriver {
 public:
  void StoryStarted(game::StoryControls&) override { startedAt = Clock::now(); }
  std::optional<Clock::time_point> startedAt;
};

// A slot loaded from the title (the hand-over and the switch its load confirmation makes) to
// the story's stage restored at its cut: the iteration's time is what that takes beyond the
// loading scene's designed 1.0 s wait, counted from the end of the loading scene's first frame
// (where the wait begins).
void BM_SlotLoadToItsCutShown(benchmark::State& state) {
  RunTimed(state, DemoGame(), true, Counters::kScene, [](const fs::path& data) {
    RealTimeSession session(DemoGame(), data);
    session.UntilFirstFrameOf("opentheme");
    engine::GameObject* holder = session.engine().scene()->FindWithTag("DataBase");
    auto* records = holder ? holder->GetComponent<game::UserIOLink>() : nullptr;
    auto* transfer = holder ? holder->GetComponent<game::DataTransfer>() : nullptr;
    auto* scenes = holder ? holder->GetComponent<game::SceneSwitchCtrl>() : nullptr;
    if (!records || !transfer || !scenes) throw std::runtime_error("the title's DataBase object lacks a component");
    const int id = records->dataService()->player().AddSaveInfo(40, 1, "Dusk", "a saved line");
    const std::optional<game::SaveInfo> slot = records->LoadSaveInfo(id);
    if (!slot) throw std::runtime_error("the slot just saved cannot be read");
    auto watch = std::make_shared<StoryStartWatch>();
    session.engine().SetService<game::StoryDriver>(watch);
    session.UntilFirstFrameOf("loadingscene", [&] {
      transfer->SetCutInfoForTransfer(slot->SaveCutNo, slot->SaveSceneNo, slot->SaveSceneName);
      transfer->SetLoadingSceneForTransfer("gamestart");
      scenes->SelectLoadingScene();
    });
    const Clock::time_point waitBegan = Clock::now();
    SceneTiming timing = session.UntilFirstFrameOf("gamestart");
    // The longest frame from the story's first to the one that restores its stage.
    timing.longestBefore = session.FramesUntil([&] { return watch->startedAt.has_value(); });
    timing.wallSeconds = SecondsBetween(waitBegan, *watch->startedAt) - 1.0;
    return timing;
  });
}
BENCHMARK(BM_SlotLoadToItsCutShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The databases a run opens: the title's two (sysinfo.db, userinfo.db) and the two the loading
// scene's worker puts in place, by argument.
constexpr const char* kDatabases[] = {"sysinfo.db", "userinfo.db", "rsinfo.db", "gamedata.db"};

// One keyed database opened for the first time in a process, with the copies in place and the
// loading scene loaded but not started: what its open costs the frame that makes it, the key
// derivation included.
void BM_FirstOpenOfADatabase(benchmark::State& state) {
  const std::string name = kDatabases[state.range(0)];
  state.SetLabel(name);
  RunTimed(state, DemoGame(), true, Counters::kNone, [&name](const fs::path& data) {
    RealTimeSession session(DemoGame(), data);
    const game::DataServiceSetup setup = game::DataServiceSetupFrom(session.engine());
    const Clock::time_point start = Clock::now();
    game::DataService opened(setup, name);
    SceneTiming timing;
    timing.wallSeconds = SecondsBetween(start, Clock::now());
    return timing;
  });
}
BENCHMARK(BM_FirstOpenOfADatabase)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A copy of the demo whose packaged rsinfo.db is padded to about 100 MB, still a sound database
// opening with the game's key (the copy is checked against it).
fs::path GameWithALargeRsInfo() {
  const fs::path game = testing::ProcessTempDir() / "large-rsinfo";
  if (fs::exists(game / "rsinfo.db")) return game;
  fs::create_directories(game);
  fs::copy(DemoGame(), game, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  SceneTiming ignored;
  const std::string error = TimeInAFork(
      [&] {
        RealTimeSession session(game, FreshFolder("key"));
        game::DataServiceSetup setup = game::DataServiceSetupFrom(session.engine());
        setup.persistentDataPath = game;
        fs::rename(game / "rsinfo.db", game / "userinfo.db");  // a name opened in place
        game::DataService ds(setup, "userinfo.db");
        ds.connection().Execute("create table padding(bytes blob)");
        ds.connection().InTransaction([&] {
          for (int i = 0; i < kPaddingMegabytes; ++i)
            ds.connection().Execute("insert into padding values (randomblob(1048576))");
        });
        ds.Close();
        fs::rename(game / "userinfo.db", game / "rsinfo.db");
        return SceneTiming{};
      },
      ignored);
  if (!error.empty()) throw std::runtime_error(error);
  return game;
}

// The loading scene's frames while the worker copies the 100 MB rsinfo.db into an empty data
// folder: longest_frame_before_ms is the longest frame before the switch.
void BM_LoadingFramesWhileA100MBCopy(benchmark::State& state) {
  fs::path game;
  try {
    game = GameWithALargeRsInfo();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rsinfo_mb"] = double(fs::file_size(game / "rsinfo.db")) / (1 << 20);
  RunTimed(state, game, false, Counters::kScene,
           [game](const fs::path& data) { return RealTimeSession(game, data).UntilFirstFrameOf("opentheme"); });
}
BENCHMARK(BM_LoadingFramesWhileA100MBCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole headless process until the title, then exit.
void BM_HeadlessLaunchToTitle(benchmark::State& state) {
  const testing::Playthrough toTheTitle = testing::Playthrough().UntilScene("opentheme", 5).Report("title").Exit(0);
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path data = FreshFolder("headless-data");
    const fs::path shots = FreshFolder("headless-shots");
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const testing::PlaythroughResult r =
        testing::RunPlaythrough(toTheTitle, shots / "input.jsonl",
                                {"play", "--headless", "--game", DemoGame().string(), "--data-dir", data.string(),
                                 "--screenshot-dir", shots.string()},
                                shots);
    state.SetIterationTime(SecondsBetween(start, Clock::now()));
    if (r.exitCode != 0 || r.Report("title").is_null()) {
      state.SkipWithError(testing::Describe(r).c_str());
      return;
    }
    state.counters["game_s"] = r.Report("title")["time"].get<double>();
  }
}
BENCHMARK(BM_HeadlessLaunchToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
