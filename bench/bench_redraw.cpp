// A still frame in a window: what a story frame (an opaque 1920 x 1080 background, a translucent
// shade, a text board and a name plate) costs on the SDL device when it is drawn and presented
// every frame, and when the frame recorder finds it unchanged and skips it; when only its name
// plate changes, drawn whole or redrawn in the plate's rectangle alone; and the window's
// frame pacing at 60 frames per second: the CPU a paced frame spends waiting, and how far the
// frame intervals stray from 1/60 s (a loaded machine wakes sleepers late: compare runs made
// at the same load). Process CPU time (the GL driver draws on its own threads)
// over real time. Runs on SDL's offscreen video driver; build Release to measure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/frame_recorder.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"

namespace koma::engine {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;

std::shared_ptr<Texture> Picture(int width, int height, uint8_t alpha, int seed) {
  auto texture = Texture::Create(width, height);
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x + seed * 40);
      p[1] = static_cast<uint8_t>(y + seed * 20);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = alpha;
    }
  texture->SetPixels(std::move(rgba));
  return texture;
}

struct StoryFrame {
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<FrameRecorder> recorder;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  PictureLayer* plate = nullptr;

  bool Build(benchmark::State& state) {
    SdlRenderOptions options;
    options.renderer = static_cast<SdlRendererChoice>(state.range(0));
    std::string error;
    device = CreateSdlRenderDevice(options, &error);
    if (!device) {
      state.SkipWithError(("renderer not available: " + error).c_str());
      return false;
    }
    recorder = std::make_unique<FrameRecorder>(*device);
    engine = std::make_unique<Engine>(nullptr, Paths{"/nonexistent", "/nonexistent"});
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "bench"));
    scene->CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = kHeight / 2.0f;
    struct Part {
      int width, height;
      uint8_t alpha;
      Vec3 position;
    };
    const Part parts[] = {{kWidth, kHeight, 255, {0, 0, 0}},
                          {kWidth, kHeight, 96, {0, 0, 0}},
                          {1600, 300, 200, {0, -360, 0}},
                          {400, 70, 230, {-560, -190, 0}}};
    for (int i = 0; i < 4; ++i) {
      GameObject* o = scene->CreateObject("Part" + std::to_string(i));
      o->localPosition = parts[i].position;
      auto* layer = o->AddComponent<PictureLayer>();
      layer->SetTexture(Picture(parts[i].width, parts[i].height, parts[i].alpha, i));
      layer->sortingOrder = i;
      plate = layer;
    }
    RenderFrame(*recorder, *scene);  // uploads every picture once
    return true;
  }
  void Label(benchmark::State& state) const {
    state.SetLabel(SdlRendererName(*device));
    state.counters["presented"] = static_cast<double>(recorder->presentedFrames());
    state.counters["skipped"] = static_cast<double>(recorder->skippedFrames());
  }
  ~StoryFrame() {
    if (engine) engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
  }
};

// state.range(1): 1 when each frame differs from the one before (the plate's tint flips), so
// every frame is drawn and presented; 0 when nothing changes.
void BM_StillFrame(benchmark::State& state) {
  StoryFrame frame;
  if (!frame.Build(state)) return;
  const bool changing = state.range(1) != 0;
  bool flip = false;
  for (auto _ : state) {
    if (changing) {
      flip = !flip;
      frame.plate->tintColor = flip ? Color{1, 0.98f, 0.98f, 1} : Color{1, 1, 1, 1};
    }
    RenderFrame(*frame.recorder, *frame.scene);
  }
  frame.Label(state);
}

// A frame whose name plate alone changes every frame (its tint flips), drawn whole or, with
// state.range(1) 1, redrawn within the plate's rectangle on the recorder's canvas and copied to
// the screen.
void BM_PlateChange(benchmark::State& state) {
  StoryFrame frame;
  if (!frame.Build(state)) return;
  frame.recorder->SetPartialRedraw(state.range(1) != 0);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    frame.plate->tintColor = flip ? Color{1, 0.98f, 0.98f, 1} : Color{1, 1, 1, 1};
    RenderFrame(*frame.recorder, *frame.scene);
  }
  frame.Label(state);
  state.counters["regions"] = frame.recorder->lastPath() == FramePath::kRegions ? 1 : 0;
}

// Frame intervals in microseconds: their mean, and the median, 99th percentile and largest
// distance from 1/60 s.
void ReportIntervals(benchmark::State& state, std::vector<double> intervals) {
  if (intervals.empty()) return;
  double sum = 0;
  for (double& i : intervals) {
    sum += i;
    i = std::fabs(i - 1e6 / 60);
  }
  std::sort(intervals.begin(), intervals.end());
  auto at = [&](double fraction) { return intervals[static_cast<size_t>(fraction * (intervals.size() - 1))]; };
  state.counters["interval_us"] = sum / static_cast<double>(intervals.size());
  state.counters["off_p50_us"] = at(0.5);
  state.counters["off_p99_us"] = at(0.99);
  state.counters["off_max_us"] = intervals.back();
}

// A window's frames at 60 per second with nothing else to do: CPU per frame is what the pacing
// burns; the counters give the mean interval and how far intervals stray from 1/60 s.
void BM_PacedFrame(benchmark::State& state) {
  SdlPlatformOptions options;
  options.width = 320;
  options.height = 180;
  std::string error;
  auto platform = CreateSdlPlatform(options, &error);
  if (!platform) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  Engine engine(platform.get(), Paths{"/nonexistent", "/nonexistent"});
  engine.time.targetFrameRate = 60;
  std::vector<double> intervals;
  platform->NextFrameDelta(engine);  // starts the schedule
  auto last = std::chrono::steady_clock::now();
  for (auto _ : state) {
    platform->NextFrameDelta(engine);
    const auto now = std::chrono::steady_clock::now();
    intervals.push_back(std::chrono::duration<double, std::micro>(now - last).count());
    last = now;
  }
  ReportIntervals(state, intervals);
}

constexpr int kAccelerated = static_cast<int>(SdlRendererChoice::kAccelerated);
constexpr int kSoftware = static_cast<int>(SdlRendererChoice::kSoftware);

BENCHMARK(BM_StillFrame)
    ->ArgNames({"renderer", "changing"})
    ->Args({kAccelerated, 1})
    ->Args({kAccelerated, 0})
    ->Args({kSoftware, 1})
    ->Args({kSoftware, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PlateChange)
    ->ArgNames({"renderer", "partial"})
    ->Args({kAccelerated, 0})
    ->Args({kAccelerated, 1})
    ->Args({kSoftware, 0})
    ->Args({kSoftware, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PacedFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace koma::engine

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
