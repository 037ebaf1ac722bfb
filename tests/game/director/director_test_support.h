// Shared by the director tests: a story stage in a temporary game folder — every tagged layer,
// the cameras, the music source, the movie surface and the rain — with a resource database of
// small one-colour pictures packed by the picture packer, image assets for the shades and the
// decorative object, and a director whose advance and CG unlocks are recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"
#include "game/data/player/cg_collection_recorder.h"
#include "game/data/register_data_components.h"
#include "game/director/director_ctrl.h"
#include "game/stage/picture_fader.h"
#include "game/stage/register_stage_components.h"
#include "tests/game/stage/stage_test_support.h"
#include "tests/support/png_file.h"
#include "tools/story/picture_packer.h"

namespace koma::game::testing {

namespace fs = std::filesystem;

inline constexpr const char* kTestKey = "director-test-key";

// The player's CG collection as the director reaches it: each unlock, in order.
class RecordingCGCollection : public engine::Component, public CGCollectionRecorder {
  KOMA_COMPONENT(RecordingCGCollection)
 public:
  std::vector<std::string> unlocked;
  void setCGCollInfo(const std::string& CGName) override { unlocked.push_back(CGName); }
};

// The director with its advance counted, running the movie step in its frame as the core
// loop does (the core loop itself is not part of these tests).
class RecordingDirector : public DirectorCtrl {
  KOMA_COMPONENT(RecordingDirector)
 public:
  int advances = 0;
  void refreshDialog() override { ++advances; }
  void Update() override {
    if (isPlayingOP()) FullScreenMovStep();
  }
  // A timed pass under way, as a pass cut would start it.
  void StartPass() { readingToSetUp().StartPass(2); }
};

struct Rgb {
  uint8_t r, g, b;
};

// The pictures of the test stage: name, size and colour, so a layer's texture says which it is.
struct TestPicture {
  const char* folder;  // "bg", "cg" (packed) or an asset folder under the game
  const char* name;
  int width, height;
  Rgb color;
};
inline const std::vector<TestPicture> kTestPictures = {
    {"bg", "bg_a", 48, 27, {200, 40, 40}},
    {"bg", "bg_b", 32, 18, {40, 40, 200}},
    {"bg", "part_cloud", 96, 12, {230, 230, 230}},
    {"bg", "shade_dusk", 16, 9, {250, 150, 60}},
    {"cg", "ev_0a", 64, 36, {30, 160, 60}},
    {"cg", "ev_0b", 64, 36, {160, 30, 160}},
    {"image/FrontShade", "vignette", 20, 10, {10, 10, 10}},
    {"image/SDObj", "petal", 8, 8, {250, 180, 200}},
};

inline std::vector<uint8_t> PngOf(int w, int h, Rgb c) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = 255;
  }
  return koma::testing::PngBytes(rgba, w, h);
}

// The colour of a texture's first pixel in 0..255, or {0, 0, 0} without a texture.
inline Rgb ColorOf(const engine::PictureLayer* layer) {
  if (!layer || !layer->texture() || layer->texture()->width() == 0) return {0, 0, 0};
  const engine::Color c = layer->texture()->GetPixel(0, 0);
  auto byte = [](float v) { return static_cast<uint8_t>(v * 255 + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}
inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

inline const char* kStageScene = R"(<scene>
  <object name="director-test-key" tag="EffTotal"/>
  <object name="DataBase" tag="DataBase">
    <component type="SysSettingLink"/>
    <component type="DBRsLoadLink"/>
    <component type="RecordingCGCollection"/>
  </object>
  <object name="MainCamera" tag="MainCamera" position="0 0 -10">
    <component type="Camera" orthographicSize="7.5" layers="Stage"/>
    <component type="CameraMoveCtrl"/>
    <component type="CameraShakeCtrl"/>
    <object name="CGCamera">
      <component type="Camera" orthographicSize="7.5" layers="CG" depth="3" clearMode="none"/>
      <component type="CameraForCGCtrl"/>
    </object>
  </object>
  <object name="MovCamera">
    <component type="Camera" orthographicSize="7.5" layers="Movie" depth="10" clearMode="none"/>
  </object>
  <object name="Canvas" scale="0.0138889 0.0138889 1">
    <object name="BackGround" tag="BackGround" layer="Stage"><component type="PictureLayer"/></object>
    <object name="BgForFade" tag="BgForFade" layer="Stage"><component type="PictureLayer" sortingOrder="1" fadeColor="1 1 1 0"/></object>
    <object name="EffBgMovePart" tag="EffBgMovePart" layer="Stage">
      <component type="PictureLayer" sortingOrder="2" fadeColor="1 1 1 0"/>
      <component type="Rigidbody2D" gravityScale="0"/>
      <component type="BGMovePartMovingCtrl"/>
    </object>
    <object name="EffBgShade" tag="EffBgShade" layer="Stage"><component type="PictureLayer" sortingOrder="3" fadeColor="1 1 1 0"/></object>
    <object name="EffSDObj" tag="EffSDObj" layer="Stage">
      <component type="PictureLayer" sortingOrder="60" fadeColor="1 1 1 0"/>
      <component type="ObjMoveLinearCtrl"/>
    </object>
    <object name="EffFgShade" tag="EffFgShade" layer="Stage"><component type="PictureLayer" sortingOrder="70" fadeColor="1 1 1 0"/></object>
    <object name="EffFgMoveShade" tag="EffFgMoveShade" layer="Stage">
      <component type="PictureLayer" sortingOrder="71" fadeColor="1 1 1 0"/>
      <component type="ObjMoveLinearCtrl"/>
    </object>
    <object name="EffFgMoveShadeColor" tag="EffFgMoveShadeColor" layer="Stage"><component type="PictureLayer" sortingOrder="72"/></object>
    <object name="EffCG" tag="EffCG" layer="CG"><component type="PictureLayer" fadeColor="1 1 1 0"/></object>
    <object name="EffCGForFade" tag="EffCGForFade" layer="CG"><component type="PictureLayer" sortingOrder="1" fadeColor="1 1 1 0"/></object>
    <object name="EffMainViewShade" tag="EffMainViewShade" layer="Stage"><component type="PictureLayer" sortingOrder="80" fadeColor="1 1 1 0"/></object>
    <object name="EffRain" tag="EffRain" layer="Stage"><component type="ParticleEmitter" sortingOrder="90"/></object>
    <object name="EffDust" tag="EffDust"/>
    <object name="FullScreenMov" tag="FullScreenMov" layer="Movie">
      <component type="PictureLayer" tintColor="0 0 0 0"/>
      <component type="VideoPlayer"/>
    </object>
  </object>
  <object name="BGM" tag="BGM"><component type="AudioSource" playOnAwake="false"/></object>
  <object name="DirectorSystem" tag="DirectorSystem"><component type="RecordingDirector"/></object>
</scene>)";

class DirectorTest : public StageTest {
 protected:
  void SetUp() override {
    for (const TestPicture& p : kTestPictures) {
      const std::string folder = std::string(p.folder);
      const bool packed = folder == "bg" || folder == "cg";
      dir.Write((packed ? "pictures/" + folder : "game/" + folder) + "/" + p.name + ".png",
                PngOf(p.width, p.height, p.color));
    }
    const tools::PackResult packed =
        tools::PackPictures(dir.path() / "pictures", dir.path() / "game/rsinfo.db", kTestKey);
    ASSERT_TRUE(packed.errors.empty());
    dir.Write("game/scenes/story.xml", kStageScene);
    fs::create_directories(dir.path() / "data");
    RegisterDataComponents(engine->registry);
    RegisterStageComponents(engine->registry);
    engine->registry.Register<RecordingDirector>();
    engine->registry.Register<RecordingCGCollection>();
    LoadStage();
  }

  // Loads the stage afresh and runs its first frame.
  void LoadStage() {
    ASSERT_TRUE(engine->LoadSceneNow("story")) << engine->error();
    scene = engine->scene();
    Frames(1);
    ASSERT_TRUE(engine->error().empty()) << engine->error();
    director = scene->FindWithTag("DirectorSystem")->GetComponent<RecordingDirector>();
    cgCollection = scene->FindWithTag("DataBase")->GetComponent<RecordingCGCollection>();
    ASSERT_NE(director, nullptr);
  }

  engine::PictureLayer* Layer(const char* tag) const {
    engine::GameObject* o = scene->FindWithTag(tag);
    return o ? o->GetComponent<engine::PictureLayer>() : nullptr;
  }
  float Alpha(const char* tag) const { return Layer(tag)->fadeColor.a; }

  RecordingDirector* director = nullptr;
  RecordingCGCollection* cgCollection = nullptr;
};

}  // namespace koma::game::testing
