// One save with its screenshot, as the save menu's button makes it: the stage drawn off-screen
// at 1458 x 1080 (a 1080-pixel screen) by the main camera and a camera below it, read back,
// encoded as JPEG at quality 20, written beside its name and renamed, and the slot's row
// written and named in one transaction of the player database (write-ahead log, full sync).
// The stage is a story frame: an opaque background, two translucent full-screen shades and a
// character picture; the UI camera beside it is left out. Runs on SDL's offscreen video
// driver with each renderer (headless runs use the accelerated one when it starts). The quick
// save (its own slot, overwritten each time) is measured beside the overwrite. Also
// measured apart: the capture alone and the database
// alone, to show how a save's time divides.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/backends/null/scripted_platform.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/screen_shot_ctrl.h"
#include "game/data/player/screen_shot_path_define.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "tests/support/temp_dir.h"

namespace koma::bench {
namespace {

namespace fs = std::filesystem;
constexpr const char* kKey = "bench key";

std::shared_ptr<engine::Texture> Picture(int width, int height, uint8_t alpha, int seed) {
  auto texture = engine::Texture::Create(width, height);
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x / 4 + seed * 40);
      p[1] = static_cast<uint8_t>(y / 4 + seed * 20);
      p[2] = static_cast<uint8_t>((x ^ y) / 8);
      p[3] = alpha;
    }
  texture->SetPixels(std::move(rgba));
  return texture;
}

// The story scene with the shared data object and the stage, its first frame run.
class Stage {
 public:
  explicit Stage(benchmark::State& state) {
    engine::SdlRenderOptions options;
    options.renderer = static_cast<engine::SdlRendererChoice>(state.range(0));
    std::string error;
    auto device = engine::CreateSdlRenderDevice(options, &error);
    if (!device) {
      state.SkipWithError(("renderer not available: " + error).c_str());
      return;
    }
    state.SetLabel(engine::SdlRendererName(*device));
    // A platform that only draws: the SDL renderer chosen by the benchmark's argument, on the
    // offscreen video driver, with silent sound.
    device_ = std::move(device);
    platform_ = std::make_unique<engine::null::ScriptedPlatform>(device_->OutputSize());
    platform_->DrawOn(*device_);
    fs::create_directories(root_ / "data");  // the player starts by making it
    engine = std::make_unique<engine::Engine>(platform_.get(), engine::Paths{root_ / "game", root_ / "data"});
    engine->log.SetStderr(false);

    auto scene = std::make_unique<engine::Scene>(*engine, "gamestart");
    scene->CreateObject(kKey)->SetTag("EffTotal");
    engine::GameObject* data = scene->CreateObject("DataBase");
    data->SetTag("DataBase");
    data->AddComponent<game::DataTransfer>();
    link = data->AddComponent<game::UserIOLink>();

    engine::GameObject* main = scene->CreateObject("StageCamera");
    main->SetTag("MainCamera");
    AddCamera(*main, "Default", 0, "color");
    shots = main->AddComponent<game::ScreenShotCtrl>();
    AddCamera(*scene->CreateObject("EffectCamera", main), "Effects", 1, "none");
    Layer(*scene, "Default", Picture(1920, 1080, 255, 0), 0);
    Layer(*scene, "Default", Picture(1920, 1080, 96, 1), 1);
    Layer(*scene, "Default", Picture(600, 900, 255, 2), 2);
    Layer(*scene, "Effects", Picture(1920, 1080, 64, 3), 0);
    AddCamera(*scene->CreateObject("UICamera"), "UI", 100, "none");
    Layer(*scene, "UI", Picture(1920, 300, 200, 4), 0);

    engine->SetScene(std::move(scene));
    engine->Frame(1.0 / 60);
    if (!link->dataService()) {
      state.SkipWithError(("the player database cannot be opened: " + engine->error()).c_str());
      return;
    }
    // The first capture uploads the pictures; a save in the story finds them on the GPU.
    if (shots->AddSaveScreenShot(0).empty()) {
      state.SkipWithError("the stage cannot be drawn");
      return;
    }
    ready = true;
  }
  ~Stage() {
    engine.reset();
    platform_.reset();
    device_.reset();
  }

  fs::path SaveFile(int id) const {
    return game::ScreenShotPathDefine::saveScreenShotDir(*engine) +
           game::ScreenShotPathDefine::FileName(game::ScreenShotPathDefine::screenShotNamePrefix, id);
  }

  std::unique_ptr<engine::Engine> engine;
  game::UserIOLink* link = nullptr;
  game::ScreenShotCtrl* shots = nullptr;
  bool ready = false;

 private:
  static void AddCamera(engine::GameObject& object, const std::string& layer, float depth, const char* clear) {
    auto* camera = object.AddComponent<engine::Camera>();
    camera->orthographicSize = 540;
    camera->layers = {layer};
    camera->depth = depth;
    camera->clearMode = clear;
  }
  static void Layer(engine::Scene& scene, const std::string& layer, std::shared_ptr<engine::Texture> texture,
                    int order) {
    engine::GameObject* object = scene.CreateObject(layer + std::to_string(order));
    object->SetLayer(layer);
    auto* picture = object->AddComponent<engine::PictureLayer>();
    picture->SetTexture(std::move(texture));
    picture->sortingOrder = order;
  }

  std::unique_ptr<engine::RenderDevice> device_;
  std::unique_ptr<engine::null::ScriptedPlatform> platform_;
  koma::testing::TempDir temp_{"koma-bench-records"};
  const fs::path root_ = temp_.path();
};

// The save menu's "new save": a new slot, its picture and its row.
void BM_NewSaveWithScreenshot(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready) return;
  for (auto _ : state) stage.link->AddSaveInfo();
  state.counters["jpeg_bytes"] = static_cast<double>(fs::file_size(stage.SaveFile(1)));
}

// Overwriting one slot again and again: the row replaced, the picture renamed over the old one.
void BM_OverwriteSaveWithScreenshot(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready) return;
  stage.link->AddSaveInfo();
  for (auto _ : state) stage.link->RewriteSaveInfo(1);
}

// The quick save (F5) again and again: the quick slot's row replaced and its picture renamed
// over the old one, as overwriting a slot does.
void BM_QuickSaveWithScreenshot(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready) return;
  for (auto _ : state) stage.link->RewriteQuickSaveInfo(game::QuickSaveInfo::kQuickId);
}

// The picture alone: drawing, read-back, JPEG and the file.
void BM_ScreenshotOnly(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready) return;
  for (auto _ : state) benchmark::DoNotOptimize(stage.shots->AddSaveScreenShot(1));
}

// The rows alone, in one transaction as a save writes them.
void BM_SaveRowsOnly(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready) return;
  game::DataService& ds = *stage.link->dataService();
  for (auto _ : state)
    ds.connection().InTransaction([&] {
      const int id = ds.player().AddSaveInfo(12, 3, "Harbour", "A line of the story that was on the board.");
      ds.player().UpdateSaveInfoScreenShot(id, "ScreenShot0001.jpg");
    });
}

constexpr int kAccelerated = static_cast<int>(engine::SdlRendererChoice::kAccelerated);
constexpr int kSoftware = static_cast<int>(engine::SdlRendererChoice::kSoftware);

BENCHMARK(BM_NewSaveWithScreenshot)
    ->ArgName("renderer")
    ->Arg(kAccelerated)
    ->Arg(kSoftware)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OverwriteSaveWithScreenshot)
    ->ArgName("renderer")
    ->Arg(kAccelerated)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_QuickSaveWithScreenshot)
    ->ArgName("renderer")
    ->Arg(kAccelerated)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScreenshotOnly)
    ->ArgName("renderer")
    ->Arg(kAccelerated)
    ->Arg(kSoftware)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveRowsOnly)->ArgName("renderer")->Arg(kAccelerated)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace koma::bench

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
