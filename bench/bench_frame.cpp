// Frame cost: one frame of a scene of 1,000 objects with 3 working components each, without a
// platform and on the headless platform when nothing captures the frame; and the wall time of
// `koma play` from process start to its first drawn frame in a window (needs a display: run
// under `xvfb-run -a`; skipped without one). Build Release to measure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/engine.h"
#include "engine/render/render_pipeline.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace koma::engine {
namespace {

// Moves its object by its velocity each frame.
class Mover : public Component {
  KOMA_COMPONENT(Mover)

 public:
  Vec3 velocity{1, 0.5f, 0};
  void Update() override {
    gameObject().localPosition = gameObject().localPosition + velocity * static_cast<float>(engine().time.deltaTime);
    if (gameObject().localPosition.x > 1000) velocity.x = -velocity.x;
  }
};

// Turns its object after every Update has run.
class Spinner : public Component {
  KOMA_COMPONENT(Spinner)

 public:
  float degreesPerSecond = 90;
  void LateUpdate() override {
    float& z = gameObject().localEulerAngles.z;
    z += degreesPerSecond * static_cast<float>(engine().time.deltaTime);
    if (z > 360) z -= 360;
  }
};

// Counts frames and breathes its object's scale.
class Pulse : public Component {
  KOMA_COMPONENT(Pulse)

 public:
  int frames = 0;
  float phase = 0;
  void Update() override {
    ++frames;
    phase += static_cast<float>(engine().time.deltaTime);
    const float s = 1 + 0.1f * (phase - static_cast<float>(static_cast<int>(phase)));
    gameObject().localScale = {s, s, 1};
  }
};

constexpr int kObjects = 1000;

std::unique_ptr<Scene> BusyScene(Engine& engine) {
  auto scene = std::make_unique<Scene>(engine, "busy");
  for (int i = 0; i < kObjects; ++i) {
    GameObject* o = scene->CreateObject("Object" + std::to_string(i));
    o->AddComponent<Mover>();
    o->AddComponent<Spinner>();
    o->AddComponent<Pulse>();
  }
  return scene;
}

Paths BenchPaths() {
  const auto& root = koma::testing::ProcessTempDir();
  return {root / "game", root / "data"};
}

void BM_FrameWithoutPlatform(benchmark::State& state) {
  Engine engine(nullptr, BenchPaths());
  engine.SetScene(BusyScene(engine));
  engine.Frame(1.0 / 60);  // starts every component
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["components"] = 3 * kObjects;
}
BENCHMARK(BM_FrameWithoutPlatform)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameNothingCaptured(benchmark::State& state) {
  headless::HeadlessPlatform platform({});
  Engine engine(&platform, BenchPaths());
  InstallRenderPipeline(engine);
  engine.SetScene(BusyScene(engine));
  platform.Start(engine);
  engine.Frame(platform.NextFrameDelta(engine));
  for (auto _ : state) engine.Frame(platform.NextFrameDelta(engine));
  if (platform.offscreen().started()) state.SkipWithError("a frame nobody captured started the renderer");
}
BENCHMARK(BM_HeadlessFrameNothingCaptured)->Unit(benchmark::kMillisecond);

// The koma executable beside the bench folder of the build.
std::filesystem::path KomaBinary() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "koma";
}

// Seconds from spawning `args` until `marker` exists (-1 on failure); waits for the exit.
double SecondsUntilFileAppears(const std::vector<std::string>& args, const std::filesystem::path& marker) {
  std::error_code ec;
  std::filesystem::remove(marker, ec);
  const auto start = std::chrono::steady_clock::now();
  double seconds = -1;
  const auto look = [&] {
    if (seconds < 0 && std::filesystem::exists(marker, ec))
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  koma::testing::ChildWait wait;
  wait.whileRunning = look;
  const koma::testing::ChildResult result =
      koma::testing::ChildProcess::Start(args, koma::testing::ChildOutput::kInherit).Wait(wait);
  look();  // appeared between the last look and the exit
  return result.exitCode == 0 ? seconds : -1;
}

// Process start to the end of the first frame, drawn and presented in a window: the last
// state report is written right after that frame, before the player shuts down, so its
// appearance marks the moment.
void BM_PlayStartToFirstFrameInAWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display: run under xvfb-run -a");
    return;
  }
  const auto folder = koma::testing::ProcessTempDir() / "play";
  const auto report = folder / "first-frame.json";
  const std::vector<std::string> args = {KomaBinary().string(),
                                         "play",
                                         "--game",
                                         std::string(KOMA_SOURCE_DIR) + "/tests/fixtures/game",
                                         "--data-dir",
                                         (folder / "data").string(),
                                         "--frames",
                                         "1",
                                         "--report",
                                         report.string()};
  for (auto _ : state) {
    const double seconds = SecondsUntilFileAppears(args, report);
    if (seconds < 0) {
      state.SkipWithError("koma play failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_PlayStartToFirstFrameInAWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace koma::engine

BENCHMARK_MAIN();
