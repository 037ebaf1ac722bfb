// Shared by the stage tests: an engine on a platform whose screen size the test chooses (no
// window, nothing drawn, silent sound), a scene built in code, frames at a fixed step, and
// small pictures written into the engine's game folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"

namespace koma::game::testing {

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
    std::string error;
    ASSERT_TRUE(koma::testing::WritePng(dir.path() / "game" / (relative + ".png"), rgba, w, h, &error)) << error;
  }

  koma::testing::TempDir dir;
  // A screen of the size the test sets, never drawn; its input feed gives each frame's keys.
  engine::null::ScriptedPlatform platform;
  std::unique_ptr<engine::Engine> engine;
  engine::Scene* scene = nullptr;
};

}  // namespace koma::game::testing
