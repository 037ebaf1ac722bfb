// Shared by the headless tests: an engine on a HeadlessPlatform driven by a script given as
// text or built as a playthrough, and a component that records each frame's input.
//
// The engine's condition aliases hold "cut" for the field cutNoNow, as the player registers it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/engine.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/support/playthrough.h"

namespace koma::engine::headless::testing {

using engine::testing::TempDir;

struct FrameInput {
  long frame = 0;
  bool held = false, pressed = false, released = false;  // the recorder's key
  bool left = false, leftDown = false, leftUp = false, rightDown = false, rightUp = false;
  Vec2 pointer;
  float wheel = 0;
  std::string typed;
};

class InputRecorder : public Component {
  KOMA_COMPONENT(InputRecorder)

 public:
  Key key = Key::kReturn;
  std::vector<FrameInput> frames;

  void Update() override {
    const Input& in = engine().input;
    frames.push_back({engine().time.frameCount, in.GetKey(key), in.GetKeyDown(key), in.GetKeyUp(key),
                      in.GetMouseButton(MouseButton::kLeft), in.GetMouseButtonDown(MouseButton::kLeft),
                      in.GetMouseButtonUp(MouseButton::kLeft), in.GetMouseButtonDown(MouseButton::kRight),
                      in.GetMouseButtonUp(MouseButton::kRight), in.pointer(), in.wheelDelta(), in.typedText()});
  }
  // The frames in which `pick` holds.
  std::vector<long> FramesWhere(const std::function<bool(const FrameInput&)>& pick) const {
    std::vector<long> out;
    for (const auto& f : frames)
      if (pick(f)) out.push_back(f.frame);
    return out;
  }
};

class HeadlessRun {
 public:
  // Parses `script`; false (with `error`) when it is refused.
  bool Prepare(const std::string& script, double dt = 0.25, IntSize window = {64, 36}) {
    HeadlessOptions options;
    options.fixedDt = dt;
    options.window = window;
    options.outputFolder = outputFolder();
    platform = std::make_unique<HeadlessPlatform>(std::move(options));
    engine = std::make_unique<Engine>(platform.get(), Paths{dir.path() / "game", dir.path() / "data"});
    ConditionAliases& aliases = ConditionAliases::Of(*engine);
    aliases.Add("cut", {"cutNoNow", "", AliasValue::kWholeNumber, "the cut number"});
    parsed_.emplace();
    return InputScript::Parse(script, "s.jsonl", aliases, *parsed_, error);
  }
  // A scene in code holding a recorder; returns the recorder.
  InputRecorder* RecorderScene() {
    auto scene = std::make_unique<Scene>(*engine, "recorded");
    InputRecorder* recorder = scene->CreateObject("Recorder")->AddComponent<InputRecorder>();
    engine->SetScene(std::move(scene));
    return recorder;
  }
  bool Prepare(const koma::testing::Playthrough& playthrough, double dt = 0.25, IntSize window = {64, 36}) {
    return Prepare(playthrough.Script(), dt, window);
  }
  int Run() {
    platform->Start(*engine, std::move(parsed_));
    return engine->Run();
  }
  std::filesystem::path outputFolder() const { return dir.path() / "out"; }

  TempDir dir;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Engine> engine;
  std::string error;

 private:
  std::optional<InputScript> parsed_;
};

}  // namespace koma::engine::headless::testing
