// Shared by the stage tests: an engine on a platform whose screen size the test chooses (no
// window, nothing drawn, silent sound), a scene built in code, frames at a fixed step, and
// small pictures written into the engine's game folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_device.h"
#include "tests/support/temp_dir.h"

namespace koma::game::testing {

// A render device that draws nothing; enough for a platform that never renders.
class NullRenderDevice : public engine::RenderDevice {
 public:
  engine::GpuTexture CreateTexture(int, int, bool) override { return ++last_; }
  void UploadTexture(engine::GpuTexture, const uint8_t*, int, int) override {}
  void DestroyTexture(engine::GpuTexture) override {}
  engine::IntSize OutputSize() const override { return {1920, 1080}; }
  void SetTarget(engine::GpuTexture) override {}
  void SetViewport(engine::IntRect) override {}
  void Clear(engine::Color) override {}
  void DrawTriangles(engine::GpuTexture, const engine::Vertex*, int, const int*, int) override {}
  bool ReadPixels(std::vector<uint8_t>&, engine::IntSize&) override { return false; }
  void Present() override {}

 private:
  engine::GpuTexture last_ = 0;
};

// A platform with a screen of the size the test sets, that never renders; `events` feeds
// each frame's input (keys pressed in that frame).
class ScreenPlatform : public engine::Platform {
 public:
  engine::IntSize screen{1920, 1080};
  std::function<void(engine::Input&)> events;
  void PollEvents(engine::Engine& e) override {
    if (events) events(e.input);
  }
  double NextFrameDelta(engine::Engine& e) override { return e.time.fixedDeltaTime; }
  bool ShouldRender(engine::Engine&) override { return false; }
  void AfterFrame(engine::Engine&) override {}
  engine::RenderDevice& renderer() override { return renderer_; }
  engine::AudioDevice& audio() override { return audio_; }
  engine::IntSize screenSize() const override { return screen; }
  bool fullScreen() const override { return false; }
  void SetResolution(int width, int height, bool) override { screen = {width, height}; }
  void OpenURL(const std::string&) override {}
  engine::SystemLanguage systemLanguage() const override { return engine::SystemLanguage::kEnglish; }

 private:
  NullRenderDevice renderer_;
  engine::SilentAudioDevice audio_;
};

// 1/64 s sums exactly in binary, so frame counts and times agree without rounding.
inline constexpr double kDt = 1.0 / 64;

class StageTest : public ::testing::Test {
 protected:
  StageTest() {
    engine = std::make_unique<engine::Engine>(&platform, engine::Paths{dir.path() / "game", dir.path() / "data"});
    scene = &engine->SetScene(std::make_unique<engine::Scene>(*engine, "stage"));
  }
  ~StageTest() override { engine.reset(); }

  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
    return scene->CreateObject(name, parent);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kDt);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

  // A w × h picture of one colour as game/<relative>.png.
  void WritePicture(const std::string& relative, int w, int h, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = r;
      rgba[i + 1] = g;
      rgba[i + 2] = b;
      rgba[i + 3] = 255;
    }
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(engine::EncodePng(rgba.data(), w, h, png, &error)) << error;
    dir.Write("game/" + relative + ".png", png);
  }

  koma::testing::TempDir dir;
  ScreenPlatform platform;
  std::unique_ptr<engine::Engine> engine;
  engine::Scene* scene = nullptr;
};

}  // namespace koma::game::testing
