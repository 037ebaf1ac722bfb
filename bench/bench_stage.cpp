// The story stage of the demo game (scenes/gamestart.xml on the built games/demo folder, or
// $KOMA_DEMO_GAME), on the SDL render device of the offscreen driver.
//
// Frame: one captured frame at 1920 x 1080 with every layer showing — background with a
// cross-fade running, the scrolling cloud band, the background shade, both characters, the
// decorative object, the foreground shade, the moving light, a CG at 0.6, the main-view shade
// and the rain — and a camera move under way: the engine frame (fades, movers, particles,
// characters), then every stage camera drawn into a target and the pixels read back.
// Arguments: the renderer (0 auto: OpenGL when there is one, 2 software). Counters: update_ms
// and draw_ms, the two halves; draws, the draw calls that reached the device.
// DecodeBackground: a 1920 x 1080 JPEG background from rsinfo.db decoded into the background
// layer's texture by the background step (the query and the decode), and the same followed by
// the texture's upload to the device (+upload).
// Movie: the opening movie (1280 x 720, 30 fps, 6 s) played full screen by the movie step in
// real time at 60 game frames a second, the player never waiting for its decoder; each
// frame's main-thread work is timed — the engine frame (the player taking the due picture)
// and the upload of the movie surface's texture. The benchmark's time is the mean per game
// frame. Counters: picture_ms, the mean over the frames that show a new picture; worst_ms;
// dropped (pictures passed over because they were not decoded in time, over all clips
// played); clips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/scene.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/picture_layer.h"
#include "engine/video/video_player.h"
#include "game/characters/director_l2d_steps.h"
#include "tests/game/stage/demo_stage.h"
#include "tests/support/temp_dir.h"

namespace koma::game {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path DemoGame() {
  if (const char* game = std::getenv("KOMA_DEMO_GAME")) return game;
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "games/demo";
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The demo stage with a render device; skips the benchmark when either cannot be made.
struct BenchStage {
  koma::testing::TempDir temp{"koma-bench-stage"};
  fs::path data = temp.path() / "data";
  std::unique_ptr<engine::RenderDevice> device;
  testing::DemoStage stage;

  bool Build(benchmark::State& state, engine::SdlRendererChoice renderer) {
    std::string error;
    engine::SdlRenderOptions options;
    options.renderer = renderer;
    device = engine::CreateSdlRenderDevice(options, &error);
    if (!device) {
      state.SkipWithError(("renderer not available: " + error).c_str());
      return false;
    }
    fs::remove_all(data);
    if (!stage.Load(DemoGame(), nullptr, data)) {
      state.SkipWithError(("the demo stage does not load: " + stage.error).c_str());
      return false;
    }
    return true;
  }
  ~BenchStage() {
    stage.engine.reset();
    device.reset();
  }
  DirectorCtrl& director() const { return *stage.director; }
  engine::Scene& scene() const { return *stage.engine->scene(); }
};

void ShowEveryLayer(BenchStage& b) {
  DirectorCtrl& d = b.director();
  d.BackGroundDirector({0, "bg_street_night", false});
  d.EffBGMovePartDirector(true, {0, true, "part_clouds", true, 2});
  d.EffBGShadeDirector(true, {0, true, "shade_night", 0.5f, 0.5f, 0});
  const auto roots = L2DCharaRoots::Find(b.scene(), L2DCharaDefine{{"mori", "ruri"}});
  for (const auto& [name, x] : {std::pair{"mori", -380.0f}, std::pair{"ruri", 380.0f}}) {
    directorL2DModel c;
    c.name = name;
    c.pose = "casual";
    c.visible = true;
    c.posX = x;
    c.scale = 1;
    c.opaValue = 1;
    L2DModelDirector(roots, c);
  }
  d.EffSDObjDirector(true, {0, true, "lantern", 600, 150, 600, 150, 0, false});
  d.EffFGShadeDirector(true, {0, true, "vignette", 1, 0.5f, 0.5f, 0});
  d.EffFGMoveShadeDirector(true, {0, true, "light_beam", -900, 0, 900, 0, 600, false});
  d.EffCGDirector(true, {0, true, "ev_0a", false});
  engine::PictureLayer* cg = d.stage().effCGRes;
  cg->fadeColor.a = 0.6f;
  d.EffMainViewShadeDirector(true, {0, true, "memory", 0.5f, 0.5f, 0});
  b.scene().FindWithTag("EffRain")->GetComponent<engine::ParticleEmitter>()->Play();
}

void BM_StageFrame(benchmark::State& state) {
  BenchStage b;
  if (!b.Build(state, static_cast<engine::SdlRendererChoice>(state.range(0)))) return;
  ShowEveryLayer(b);
  DirectorCtrl& d = b.director();
  auto target = engine::RenderTexture::Create(1920, 1080);
  double update = 0, draw = 0;
  long frames = 0;
  int draws = 0;
  for (auto _ : state) {
    // Keep a cross-fade and a camera move under way all the time.
    if (frames % 40 == 0) {
      d.BackGroundDirector({0, frames % 80 ? "bg_dusk" : "bg_street_night", true});
      d.CameraDirector(true, {0, true, frames % 80 ? 0.6f : -0.6f, 0.3f, frames % 80 ? 6.5f : 7.0f, 8});
    }
    const auto t0 = Clock::now();
    b.stage.engine->Frame(1.0 / 60);
    const auto t1 = Clock::now();
    draws = 0;
    for (engine::Camera* camera : engine::AllCameras(b.scene())) {
      if (camera->DrawsLayer("UI")) continue;
      auto own = camera->targetTexture();
      camera->SetTargetTexture(target);
      draws += engine::RenderCamera(*b.device, *camera).draws;
      camera->SetTargetTexture(std::move(own));
    }
    benchmark::DoNotOptimize(target->ReadPixels());
    const auto t2 = Clock::now();
    update += Ms(t1 - t0);
    draw += Ms(t2 - t1);
    ++frames;
  }
  state.counters["update_ms"] = update / std::max(1L, frames);
  state.counters["draw_ms"] = draw / std::max(1L, frames);
  state.counters["draws"] = draws;
  state.SetLabel(engine::SdlRendererName(*b.device));
}
BENCHMARK(BM_StageFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_DecodeBackground(benchmark::State& state) {
  BenchStage b;
  if (!b.Build(state, engine::SdlRendererChoice::kAuto)) return;
  DirectorCtrl& d = b.director();
  const bool upload = state.range(0) != 0;
  long n = 0;
  for (auto _ : state) {
    d.BackGroundDirector({0, ++n % 2 ? "bg_room" : "bg_sky_day", false});
    if (upload) benchmark::DoNotOptimize(d.stage().backGroundTex->Prepare(*b.device));
  }
  if (d.stage().backGroundTex->size() != engine::IntSize{1920, 1080})
    state.SkipWithError("the backgrounds are not 1920 x 1080");
  state.SetLabel(upload ? "+upload" : "decode");
}
BENCHMARK(BM_DecodeBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Movie(benchmark::State& state) {
  BenchStage b;
  if (!b.Build(state, engine::SdlRendererChoice::kAuto)) return;
  DirectorCtrl& d = b.director();
  engine::GameObject* surfaceObject = b.scene().FindWithTag("FullScreenMov");
  auto* player = surfaceObject->GetComponent<engine::VideoPlayer>();
  auto* surface = surfaceObject->GetComponent<engine::PictureLayer>();
  player->frameWait = engine::VideoPlayer::FrameWait::kNever;
  const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  long dropped = 0, clips = 0, pictures = 0;
  double worst = 0, pictureMs = 0;
  int shown = -1;
  auto next = Clock::now();
  for (auto _ : state) {
    if (!d.isPlayingOP()) {
      if (clips > 0) dropped += player->droppedFrames();
      d.FullScreenMovDirector(true, {0, true, "op_festival", false, true});
      ++clips;
    }
    const auto t0 = Clock::now();
    b.stage.engine->Frame(1.0 / 60);
    if (d.isPlayingOP()) d.FullScreenMovStep();
    if (surface->texture()) benchmark::DoNotOptimize(surface->texture()->Prepare(*b.device));
    const double ms = Ms(Clock::now() - t0);
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
    if (player->frame() != shown && player->frame() >= 0) {
      pictureMs += ms;
      ++pictures;
    }
    shown = player->frame();
    next += frameTime;
    std::this_thread::sleep_until(next);
  }
  dropped += player->droppedFrames();
  state.counters["worst_ms"] = worst;
  state.counters["picture_ms"] = pictureMs / std::max(1L, pictures);
  state.counters["dropped"] = static_cast<double>(dropped);
  state.counters["clips"] = static_cast<double>(clips);
  if (!player->error().empty()) state.SkipWithError(("the movie does not play: " + player->error()).c_str());
}
BENCHMARK(BM_Movie)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::game

BENCHMARK_MAIN();
