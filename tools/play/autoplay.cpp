// Watching the scenes of an autoplay run, and ending it with the story.
#include "tools/play/autoplay.h"

#include <cstdio>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/engine.h"

namespace koma::tools {
namespace {

constexpr double kScreenshotDelay = 1.0;
constexpr double kTimeEpsilon = 1e-9;

std::string OneDecimal(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

}  // namespace

Autoplay::Autoplay(engine::headless::HeadlessPlatform& platform, std::filesystem::path screenshotDir, double timeLimit,
                   std::ostream& out, std::ostream& err)
    : platform_(platform), screenshotDir_(std::move(screenshotDir)), timeLimit_(timeLimit), out_(out), err_(err) {}

void AutoplayDriver::StoryEnded() { app_.Quit(0); }

std::string Autoplay::ScreenshotName(const std::string& scene) {
  // A scene reached again gets its own picture: title.png, title-2.png, ...
  const int n = ++visits_[scene];
  return n == 1 ? scene + ".png" : scene + "-" + std::to_string(n) + ".png";
}

void Autoplay::WritePendingScreenshot(engine::Engine& engine) {
  if (!pending_) return;
  const std::filesystem::path file = std::move(*pending_);
  pending_.reset();
  // The frame just drawn belongs to the scene the screenshot is named after only if no
  // switch came in between.
  if (engine.scene() != scene_) return;
  shot_ = true;  // one attempt per visit: a failure is said once, not every frame
  std::string error;
  if (!platform_.WriteCapturedFrame(file, error))
    err_ << "koma play: screenshot of scene \"" << sceneName_ << "\" not written: " << error << "\n";
}

void Autoplay::AfterFrame(engine::Engine& engine) {
  WritePendingScreenshot(engine);
  const engine::Scene* scene = engine.scene();
  const double now = engine.time.unscaledTime;
  if (scene && (scene != scene_ || scene->name() != sceneName_)) {
    scene_ = scene;
    sceneName_ = scene->name();
    reachedAt_ = now - engine.time.unscaledDeltaTime;  // it was loaded when its first frame began
    shot_ = false;
    out_ << "scene " << sceneName_ << " at " << OneDecimal(reachedAt_) << " s" << std::endl;
  }
  if (scene && !shot_ && !pending_ && now - reachedAt_ + kTimeEpsilon >= kScreenshotDelay) {
    pending_ = screenshotDir_ / ScreenshotName(sceneName_);
    platform_.DrawNextFrame();
  }
  WatchProgress(engine);
}

void Autoplay::WatchProgress(engine::Engine& engine) {
  const double now = engine.time.unscaledTime;
  if (engine.app.progressMarks() != progressMarks_) {
    progressMarks_ = engine.app.progressMarks();
    progressAt_ = now;
  }
  if (now - progressAt_ + kTimeEpsilon >= timeLimit_ && !engine.app.quitting()) {
    stoppedAtLimit_ = true;
    engine.app.Quit(0);
  }
}

}  // namespace koma::tools
