// Shared by the toolkit tests: an engine without a platform holding a scene with a UI root,
// the test fonts, the test package, and frames of pointer input driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::toolkit::testing {

inline const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline std::filesystem::path TestPackageFolder() {
  return std::filesystem::path(KOMA_SOURCE_DIR) / "tests/toolkit/TestUI";
}

using TempFolder = koma::testing::TempDir;

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>(nullptr, engine::Paths{dir.path() / "game", dir.path() / "data"});
    auto& scene = engine->SetScene(std::make_unique<engine::Scene>(*engine, "test"));
    root = scene.CreateObject("UI")->AddComponent<UIRoot>();
    toolkit = &UIToolkit::Of(*engine);
    ASSERT_TRUE(toolkit->fonts().RegisterFont("Sans", kLatinFont));
    ASSERT_TRUE(toolkit->fonts().RegisterFont("CJK", kCjkFont));
    toolkit->fonts().SetDefaultFont("Sans");
  }

  UIPackage* LoadTestPackage() {
    std::string error;
    UIPackage* p = toolkit->packages().AddPackage(TestPackageFolder(), &error);
    EXPECT_NE(p, nullptr) << error;
    return p;
  }

  std::shared_ptr<UIComponent> Create(const std::string& component) {
    std::string error;
    auto c = toolkit->packages().CreateObject("TestUI", component, &error);
    EXPECT_NE(c, nullptr) << error;
    return c;
  }

  // One frame: input set by `feed` (after the frame's reset), then the root's dispatch.
  void Frame(const std::function<void(engine::Input&)>& feed = nullptr, float dt = 1.0f / 60) {
    engine->input.BeginFrame();
    if (feed) feed(engine->input);
    root->Dispatch(dt);
  }

  // Press and release the left (or right) button at a point in the engine's pointer units.
  void ClickAtInput(engine::Vec2 p, engine::MouseButton button = engine::MouseButton::kLeft) {
    Frame([&](engine::Input& in) {
      in.Pointer(p);
      in.MouseDown(button);
    });
    Frame([&](engine::Input& in) {
      in.Pointer(p);
      in.MouseUp(button);
    });
  }
  void ClickAtDesign(engine::Vec2 design, engine::MouseButton button = engine::MouseButton::kLeft) {
    ClickAtInput(root->DesignToInput(design), button);
  }

  TempFolder dir;
  std::unique_ptr<engine::Engine> engine;
  UIRoot* root = nullptr;
  UIToolkit* toolkit = nullptr;
};

}  // namespace koma::toolkit::testing
