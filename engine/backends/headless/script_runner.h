// Runs an input script against an engine, one step at a time, frame by frame.
//
// Each frame the platform calls BeginFrame (in PollEvents: the step feeds this frame's input)
// and EndFrame (in AfterFrame: the step sees the frame's outcome and may finish). Steps that
// need no frame of their own (report, quit, exit, an until whose condition already holds)
// run between frames, as soon as the step before them has finished; Start runs those at the
// head of the script before the first frame. How many frames the other steps take:
//   frames N: N; wait S: until S seconds of frame time have passed;
//   key, hold, click, right_click, click_xy: the press frame(s), then one frame for the release;
//   down, up, wheel, type: one; screenshot: the one frame it captures;
//   until: until the condition holds after a frame, or its timeout has passed (a failure).
// Timing uses unscaled frame time, so a game that pauses its clock cannot stall a script.
// A step that cannot be done ends the run with Engine::Fail("FILE:LINE: ..."); the end of the
// script ends it with exit code 0.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/headless/input_script.h"

namespace koma::engine {
class Engine;
}

namespace koma::engine::headless {

class ScriptRunner {
 public:
  // Writes the frame just drawn as a PNG file; false with a message when it cannot.
  using ScreenshotWriter = std::function<bool(const std::filesystem::path& file, std::string& error)>;

  ScriptRunner(InputScript script, std::filesystem::path outputFolder, ScreenshotWriter writeScreenshot);

  void Start(Engine& engine);
  void BeginFrame(Engine& engine);
  void EndFrame(Engine& engine);
  // The current step captures this frame, so it must be drawn.
  bool capturing() const;
  bool finished() const { return index_ >= script_.steps.size() || failed_; }

 private:
  const ScriptStep& step() const { return script_.steps[index_]; }
  // Finishes the current step and runs the steps after it that need no frame.
  void Next(Engine& engine);
  void RunStepsWithoutFrames(Engine& engine);
  // Begins the current step; true when it is already done (it needs no frame).
  bool Enter(Engine& engine);
  bool ConditionHolds(Engine& engine);
  void Fail(Engine& engine, const std::string& message);
  void PressOrRelease(Engine& engine, bool press);

  InputScript script_;
  std::filesystem::path outputFolder_;
  ScreenshotWriter writeScreenshot_;
  size_t index_ = 0;
  bool failed_ = false;
  // State of the current step.
  double startedAt_ = 0;  // unscaled time when it began
  int framesDone_ = 0;
  bool releasing_ = false;  // a press step: the next frame releases
  Vec2 clickAt_;
  // Log lines seen so far, and how many of them earlier log conditions used up.
  std::vector<std::string> logLines_;
  size_t logLinesUsed_ = 0;
};

}  // namespace koma::engine::headless
