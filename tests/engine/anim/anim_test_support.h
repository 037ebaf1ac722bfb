// Shared by the animator tests: a scene object with an animator and a target of named
// parameters that records what the animator writes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine::testing {

// Parameters "X", "Y", "Z" (defaults 0, 0, -1) by index; the values are free, unclamped.
class ParameterTarget : public Component, public AnimatedParameters {
  KOMA_COMPONENT(ParameterTarget)

 public:
  std::vector<std::string> ids{"X", "Y", "Z"};
  std::vector<float> defaults{0, 0, -1};
  std::vector<float> values{0, 0, -1};
  int ParameterIndex(std::string_view id) const override {
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return static_cast<int>(i);
    return -1;
  }
  float ParameterValue(int i) const override { return values[i]; }
  float ParameterDefault(int i) const override { return defaults[i]; }
  void SetParameterValue(int i, float v) override { values[i] = v; }
  uint64_t parameterLayoutVersion() const override { return 1; }
  float Value(const std::string& id) const { return values[ParameterIndex(id)]; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "test"));
    object = scene->CreateObject("model");
    target = object->AddComponent<ParameterTarget>();
    animator = object->AddComponent<Animator>();
  }
  // Loads the asset or fails the test with the loader's message.
  void Load(const std::string& json) {
    std::string error;
    ASSERT_TRUE(animator->LoadAsset(json, "test.json", &error)) << error;
  }
  float X() const { return target->Value("X"); }
  float Y() const { return target->Value("Y"); }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  GameObject* object = nullptr;
  ParameterTarget* target = nullptr;
  Animator* animator = nullptr;
};

}  // namespace koma::engine::testing
