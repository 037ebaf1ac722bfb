// A captured frame: 12 full-screen 1920 x 1080 picture layers with tint and fade drawn by a
// camera into a render target and read back, on the SDL offscreen device, with each renderer
// available. "translucent": every layer half transparent, so all 12 must be drawn; "opaque":
// opaque layers, where only the topmost (which hides the rest) is drawn. The read-back alone
// is measured too, to show how the frame's time divides, and the whole save-slot screenshot:
// a fresh 1458 x 1080 target, the camera drawn into it, read back, encoded as JPEG at 20.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"

namespace koma::engine {
namespace {

constexpr int kWidth = 1920, kHeight = 1080, kLayers = 12;

std::shared_ptr<Texture> LayerPicture(int seed) {
  auto texture = Texture::Create(kWidth, kHeight);
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<uint8_t>(x + seed * 20);
      p[1] = static_cast<uint8_t>(y + seed * 10);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = 255;
    }
  texture->SetPixels(std::move(rgba));
  return texture;
}

// The stage: a camera with a full-screen target and the 12 layers, textures already uploaded.
struct Stage {
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  std::shared_ptr<RenderTexture> target;
  RenderStats stats;

  bool Build(benchmark::State& state) {
    SdlRenderOptions options;
    options.renderer = static_cast<SdlRendererChoice>(state.range(0));
    std::string error;
    device = CreateSdlRenderDevice(options, &error);
    if (!device) {
      state.SkipWithError(("renderer not available: " + error).c_str());
      return false;
    }
    engine = std::make_unique<Engine>(nullptr, Paths{"/nonexistent", "/nonexistent"});
    Scene& scene = engine->SetScene(std::make_unique<Scene>(*engine, "bench"));
    camera = scene.CreateObject("StageCamera")->AddComponent<Camera>();
    camera->orthographicSize = kHeight / 2.0f;  // one design pixel per world unit
    target = RenderTexture::Create(kWidth, kHeight);
    camera->SetTargetTexture(target);
    const bool translucent = state.range(1) != 0;
    for (int i = 0; i < kLayers; ++i) {
      auto* layer = scene.CreateObject("Layer" + std::to_string(i))->AddComponent<PictureLayer>();
      layer->SetTexture(LayerPicture(i));
      layer->sortingOrder = i;
      layer->tintColor = {1, 0.9f, 0.8f, 1};
      layer->fadeColor = {0.9f, 1, 1, translucent ? 0.5f : 1.0f};
    }
    Capture();
    return true;
  }
  void Capture() {
    stats = RenderCamera(*device, *camera);
    benchmark::DoNotOptimize(target->ReadPixels());
  }
  void Label(benchmark::State& state) const {
    state.SetLabel(SdlRendererName(*device) + ", " + std::to_string(stats.draws) + " layers drawn");
  }
  ~Stage() {
    if (engine) engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
  }
};

void BM_CapturedFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.Build(state)) return;
  for (auto _ : state) stage.Capture();
  stage.Label(state);
}

void BM_ReadBackOnly(benchmark::State& state) {
  Stage stage;
  if (!stage.Build(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(stage.target->ReadPixels());
  stage.Label(state);
}

void BM_SaveScreenshot(benchmark::State& state) {
  Stage stage;
  if (!stage.Build(state)) return;
  const int height = kHeight, width = static_cast<int>(height * 1.35);
  Texture screenShot(900, 667);
  size_t bytes = 0;
  for (auto _ : state) {
    auto target = RenderTexture::Create(width, height);
    stage.camera->SetTargetTexture(target);
    stage.stats = RenderCamera(*stage.device, *stage.camera);
    target->ReadPixels();
    screenShot.CopyFrom(*target);
    bytes = screenShot.EncodeToJPG(20).size();
  }
  stage.camera->SetTargetTexture(stage.target);
  stage.Label(state);
  state.counters["bytes"] = static_cast<double>(bytes);
}

constexpr int kAccelerated = static_cast<int>(SdlRendererChoice::kAccelerated);
constexpr int kSoftware = static_cast<int>(SdlRendererChoice::kSoftware);

BENCHMARK(BM_CapturedFrame)
    ->ArgNames({"renderer", "translucent"})
    ->Args({kAccelerated, 1})
    ->Args({kSoftware, 1})
    ->Args({kAccelerated, 0})
    ->Args({kSoftware, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveScreenshot)
    ->ArgNames({"renderer", "translucent"})
    ->Args({kAccelerated, 0})
    ->Args({kAccelerated, 1})
    ->Args({kSoftware, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadBackOnly)
    ->ArgNames({"renderer", "translucent"})
    ->Args({kAccelerated, 1})
    ->Args({kSoftware, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace koma::engine

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
