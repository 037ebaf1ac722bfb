// The two demo characters on stage, as the story scene holds them (the scene part
// content/demo/scenes/parts/characters.xml in the stage canvas, on the built demo game's
// rigs), both shown with a looping base motion and a state on every expression layer,
// blinking and breathing.
//
//   BM_TwoCharactersAnimate: one frame of CPU work for both — the engine frame (animators on
//     all eight layers, fades, movers, parameter helpers) and each shown model's pose with
//     its meshes built from the new values; nothing is drawn.
//   BM_TwoCharactersSpeaking: the same frame while both speak, each character's voice playing
//     one of her lines over and over on the silent device, the mouth following its loudness
//     (measured when the line is loaded, outside the timing), the eyes blinking and glancing.
//   BM_TwoCharactersSubmit: handing both posed models to a drawing device that only counts.
//   BM_TwoCharactersDrawOffscreen: drawing both on the offscreen GPU renderer and waiting for
//     the picture (read back), the stage camera at 1920 x 1080.
//   BM_TwoCharactersDrawOffscreenFading: the same with both at half opacity, each drawn whole
//     into the shared fade target and blended from there.
//
// The game folder is the build's games/demo beside this program's folder, or $KOMA_DEMO_GAME.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/backends/null/recording_render_device.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "game/characters/director_l2d_steps.h"
#include "game/characters/register_character_components.h"
#include "game/stage/obj_move_ctrl.h"
#include "rig/rig_components.h"
#include "rig/rig_model.h"
#include "tests/game/characters/character_stage.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace eng = koma::engine;
using koma::game::directorL2DModel;

constexpr double kDt = 1.0 / 60;

fs::path DemoGame() {
  if (const char* dir = std::getenv("KOMA_DEMO_GAME")) return dir;
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "games/demo";
}

struct Stage {
  Stage() : engine(nullptr, {MakeFolder() / "game", dir / "data"}) {
    koma::rig::RegisterRigComponents(engine.registry);
    koma::game::RegisterCharacterComponents(engine.registry);
    engine.registry.Register<koma::game::ObjMoveCtrl>();
    if (!engine.LoadSceneNow("stage")) {
      std::fprintf(stderr, "%s\n", engine.error().c_str());
      std::abort();
    }
    camera = engine.scene()->Find("StageCamera")->GetComponent<eng::Camera>();
    const auto roots = koma::game::L2DCharaRoots::Find(*engine.scene(), koma::game::L2DCharaDefine{{"mori", "ruri"}});
    engine.Frame(kDt);
    for (const auto& [name, x, face] : {std::tuple{"mori", -380.0f, "smile"}, std::tuple{"ruri", 380.0f, "laugh"}}) {
      directorL2DModel c;
      c.name = name;
      c.pose = "miko";
      c.visible = true;
      c.posX = x;
      c.scale = 1;
      c.opaValue = 1;
      c.mtn = "wave";
      c.mtnLoop = "loop";
      c.face = face;
      c.head = "tilt";
      c.breath = "deep";
      c.ear = "perk";
      c.tail = "wag";
      c.hair = "wind";
      koma::game::L2DModelDirector(roots, c);
    }
    for (int i = 0; i < 120; ++i) engine.Frame(kDt);  // faded in, every blend done
    engine.scene()->ForEachObject([&](eng::GameObject& o) {
      if (auto* model = o.GetComponent<koma::rig::RigModel>(); model && o.activeInHierarchy()) shown.push_back(model);
    });
    if (shown.size() != 2) {
      std::fprintf(stderr, "expected two shown models, found %zu\n", shown.size());
      std::abort();
    }
  }
  fs::path MakeFolder() {
    koma::game::testing::MakeCharacterStage(DemoGame(), dir / "game");
    return dir;
  }
  // Each character's voice plays her first line of the demo, looping, its loudness followed.
  void Speak() {
    for (const char* name : {"mori", "ruri"}) {
      std::string line;
      for (const auto& entry : fs::directory_iterator(DemoGame() / "Sound/Voice"))
        if (entry.path().stem().string().rfind(std::string(name) + "_", 0) == 0 &&
            (line.empty() || entry.path().stem().string() < line))
          line = entry.path().stem().string();
      fs::create_directories(dir / "game/Sound/Voice");
      for (const auto& entry : fs::directory_iterator(DemoGame() / "Sound/Voice"))
        if (entry.path().stem() == line)
          fs::copy_file(entry.path(), dir / "game/Sound/Voice" / entry.path().filename(),
                        fs::copy_options::overwrite_existing);
      auto* voice = engine.scene()->FindWithTag("L2DM_" + std::string(name))->GetComponent<eng::AudioSource>();
      voice->SetLoop(true);
      if (line.empty() || !voice->SetClip("Sound/Voice/" + line)) {
        std::fprintf(stderr, "no voice line of %s\n", name);
        std::abort();
      }
      voice->Play();
    }
  }
  void Animate() {
    engine.Frame(kDt);
    for (auto* model : shown) benchmark::DoNotOptimize(model->pose());
  }

  koma::testing::TempDir temp{"koma-bench"};
  const fs::path dir = temp.path();
  eng::Engine engine;
  eng::Camera* camera = nullptr;
  std::vector<koma::rig::RigModel*> shown;
};

void BM_TwoCharactersAnimate(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) stage.Animate();
}
BENCHMARK(BM_TwoCharactersAnimate)->Unit(benchmark::kMicrosecond);

void BM_TwoCharactersSpeaking(benchmark::State& state) {
  Stage stage;
  stage.Speak();
  for (auto _ : state) stage.Animate();
}
BENCHMARK(BM_TwoCharactersSpeaking)->Unit(benchmark::kMicrosecond);

void BM_TwoCharactersSubmit(benchmark::State& state) {
  Stage stage;
  eng::null::RecordingRenderDevice device{{1920, 1080}, eng::null::Keeping::kCountsOnly};  // counts the triangles only
  for (auto _ : state) {
    state.PauseTiming();
    stage.Animate();
    state.ResumeTiming();
    eng::DrawContext context(device, *stage.camera, eng::Affine2D{72, 0, 960, 0, -72, 540}, {0, 0, 1920, 1080});
    for (auto* model : stage.shown) model->Draw(context);
  }
  state.counters["triangles/frame"] =
      benchmark::Counter(double(device.counts().triangles) / double(state.iterations()));
}
BENCHMARK(BM_TwoCharactersSubmit)->Unit(benchmark::kMicrosecond);

void DrawOffscreen(benchmark::State& state, float opacity) {
  std::string error;
  auto device = eng::CreateSdlRenderDevice({}, &error);
  if (!device) {
    state.SkipWithError(("no offscreen renderer: " + error).c_str());
    return;
  }
  Stage stage;
  for (auto* model : stage.shown) model->opacity = opacity;
  auto target = eng::RenderTexture::Create(1920, 1080);
  stage.camera->SetTargetTexture(target);
  for (auto _ : state) {
    state.PauseTiming();
    stage.Animate();
    state.ResumeTiming();
    eng::RenderCamera(*device, *stage.camera);
    benchmark::DoNotOptimize(target->ReadPixels());
  }
}

void BM_TwoCharactersDrawOffscreen(benchmark::State& state) { DrawOffscreen(state, 1); }
BENCHMARK(BM_TwoCharactersDrawOffscreen)->Unit(benchmark::kMillisecond);

void BM_TwoCharactersDrawOffscreenFading(benchmark::State& state) { DrawOffscreen(state, 0.5f); }
BENCHMARK(BM_TwoCharactersDrawOffscreenFading)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
