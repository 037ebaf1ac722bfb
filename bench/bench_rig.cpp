// One character per frame: an animator of 8 layers stepping a rigged model of 30 parts and
// 40 parameters, then the pose and its meshes prepared and handed to a drawing device that
// only counts. Also the parts alone (pose and meshes from changed values) and the animator
// alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/backends/null/recording_render_device.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "rig/rig_model.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
namespace koma_engine = koma::engine;

// Layers times parameters per layer must not exceed kParameters: 8 * 5 = 40, so the curves drive
// P0 to P39, all of which the model defines.
constexpr int kParts = 30, kParameters = 40, kLayers = 8, kParametersPerLayer = 5;

// 30 parts in a tree five deep on two atlases, half of them with a 4 x 4 warp grid; each
// parameter moves two parts (translation, rotation, scale, opacity, squash or bend).
std::string ModelText() {
  json parts = json::array(), parameters = json::array(), bindings = json::array();
  for (int i = 0; i < kParts; ++i) {
    json part = {{"id", "p" + std::to_string(i)},
                 {"texture", i < kParts / 2 ? "atlas0" : "atlas1"},
                 {"rect", {100 + 10 * i, 100 + 20 * i, 200, 300}},
                 {"pivot", {200 + 10 * i, 400 + 20 * i}},
                 {"uv", {0.0, 0.0, 0.5, 0.5}},
                 {"order", i}};
    // Parts whose index divides by 5 are roots and the others hang from the part before: p5 is a
    // root, p6 to p9 a chain below it. A parent is thus listed before its child.
    if (i % 5 != 0) part["parent"] = "p" + std::to_string(i - 1);
    if (i % 2 == 0) part["grid"] = {4, 4};
    parts.push_back(part);
  }
  const char* properties[] = {"translation", "rotation", "scale", "opacity", "squash", "bend"};
  for (int i = 0; i < kParameters; ++i) {
    const std::string id = "P" + std::to_string(i);
    parameters.push_back({{"id", id}, {"min", -1}, {"max", 1}});
    for (int k = 0; k < 2; ++k) {
      // Parameter 5 bends p5 (35 % 30) and translates p18 (48 % 30). From P30 on the targets
      // repeat: P30 moves the same properties of the same parts as P0, so some properties have two
      // parameters acting on them.
      const std::string property = properties[(i + k) % 6];
      // Translation needs a pair and the others one number, so both arms are wrapped as json to
      // give the conditional one type. Scale and opacity stay between 0.8 and 1.0, which keeps the
      // parts visible.
      json low =
          property == "translation" ? json{-10, 5} : json(property == "scale" || property == "opacity" ? 0.8 : -0.2);
      json high =
          property == "translation" ? json{10, -5} : json(property == "scale" || property == "opacity" ? 1.0 : 0.2);
      bindings.push_back({{"parameter", id},
                          {"part", "p" + std::to_string((i * 7 + k * 13) % kParts)},
                          {"property", property},
                          {"keys", {{-1, low}, {0, high}, {1, low}}}});
    }
  }
  return json{{"canvas", {{"width", 1000}, {"height", 1500}}},
              {"parameters", parameters},
              {"parts", parts},
              {"bindings", bindings}}
      .dump();
}

// 8 layers, each with two looping states of 5 parameters (6 keys each).
std::string AnimatorText() {
  json clips = json::object(), layers = json::array();
  for (int l = 0; l < kLayers; ++l) {
    json states = json::array();
    for (int s = 0; s < 2; ++s) {
      json curves = json::object();
      for (int p = 0; p < kParametersPerLayer; ++p) {
        // Key times run from 0 to 2.0, the clip's length, with values alternating between -1 and
        // 1, or -0.5 and 0.5 in the second state, inside the parameters' range.
        json keys = json::array();
        for (int k = 0; k <= 5; ++k) keys.push_back({0.4 * k, (k % 2 ? 1.0 : -1.0) * (s ? 0.5 : 1.0)});
        // Both states of a layer drive the same five parameters, and no two layers share one:
        // layer 3 has P15 to P19.
        curves["P" + std::to_string(l * kParametersPerLayer + p)] = {{"keys", keys}, {"ease", "smooth"}};
      }
      const std::string name = "l" + std::to_string(l) + "s" + std::to_string(s);
      clips[name] = {{"length", 2.0}, {"loop", true}, {"curves", curves}};
      states.push_back({{"name", name}, {"clip", name}});
    }
    layers.push_back({{"name", "layer" + std::to_string(l)}, {"states", states}});
  }
  return json{{"clips", clips}, {"layers", layers}}.dump();
}

struct Character {
  // Members are built in declaration order, so temp exists before MakeDir reads it, and the engine
  // is destroyed before the folder it points to.
  Character() : dir(MakeDir(temp)), engine(nullptr, {dir / "game", dir / "data"}) {
    const std::vector<uint8_t> white(64 * 64 * 4, 255);
    // The file names must match the textures named in ModelText.
    for (const char* name : {"atlas0", "atlas1"})
      koma::testing::WritePng(dir / "game" / (std::string(name) + ".png"), white, 64, 64);
    scene = &engine.SetScene(std::make_unique<koma_engine::Scene>(engine, "bench"));
    auto* object = scene->CreateObject("model");
    model = object->AddComponent<koma::rig::RigModel>();
    animator = object->AddComponent<koma_engine::Animator>();
    camera = scene->CreateObject("camera")->AddComponent<koma_engine::Camera>();
    std::string error;
    if (!model->LoadModel(ModelText(), "bench model", &error) ||
        !animator->LoadAsset(AnimatorText(), "bench animator", &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
  }
  static std::filesystem::path MakeDir(const koma::testing::TempDir& temp) {
    std::filesystem::create_directories(temp.path() / "game");
    return temp.path();
  }
  void Draw() {
    // Maps 100 pixels to a unit with y turned downwards and the origin at the screen's centre: (1,
    // 1) lands on (1060, 440).
    koma_engine::DrawContext context(device, *camera, koma_engine::Affine2D{100, 0, 960, 0, -100, 540},
                                     {0, 0, 1920, 1080});
    model->Draw(context);
  }

  koma::testing::TempDir temp{"koma-bench"};
  std::filesystem::path dir;
  koma_engine::Engine engine;
  koma_engine::Scene* scene = nullptr;
  koma::rig::RigModel* model = nullptr;
  koma_engine::Animator* animator = nullptr;
  koma_engine::Camera* camera = nullptr;
  koma_engine::null::RecordingRenderDevice device{
      {1920, 1080}, koma_engine::null::Keeping::kCountsOnly};  // counts the triangles only
};

// The whole per-frame work of one character; every few frames a layer starts a cross-fade.
void BM_CharacterFrame(benchmark::State& state) {
  Character c;
  long frame = 0;
  for (auto _ : state) {
    // Each turn takes the next layer, and the target state changes every 240 frames: frame 30
    // fades layer 1 to l1s0, frame 270 to l1s1. A fade lasts 0.5 s, or 30 steps of 1/60 s, so one
    // ends about when the next starts.
    if (++frame % 30 == 0) {
      const int layer = static_cast<int>(frame / 30 % kLayers);
      c.animator->CrossFade("l" + std::to_string(layer) + "s" + std::to_string(frame / 240 % 2), 0.5f, layer);
    }
    c.animator->Evaluate(1.0f / 60);
    c.Draw();
  }
  // The device's count adds up over the whole run, hence the division.
  state.counters["triangles/frame"] =
      benchmark::Counter(static_cast<double>(c.device.counts().triangles) / state.iterations());
}
BENCHMARK(BM_CharacterFrame)->Unit(benchmark::kMicrosecond);

// Without cross-fades or drawing, this is the cost of plain playback.
void BM_AnimatorStep(benchmark::State& state) {
  Character c;
  for (auto _ : state) c.animator->Evaluate(1.0f / 60);
}
BENCHMARK(BM_AnimatorStep)->Unit(benchmark::kMicrosecond);

void BM_PoseAndMeshes(benchmark::State& state) {
  Character c;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    // The sine keeps the value within -1 to 1 while it moves on between iterations.
    c.model->SetParameterValue(0, std::sin(t));  // one change makes the whole pose due again
    benchmark::DoNotOptimize(c.model->pose());
  }
}
BENCHMARK(BM_PoseAndMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
