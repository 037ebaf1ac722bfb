// Watching the scenes of an autoplay run, and ending it with the story.
#include "tools/play/autoplay.h"

#include <cstdio>
#include <iterator>

#include "engine/backends/headless/headless_platform.h"
#include "engine/core/engine.h"
#include "game/shell/scene_define.h"

namespace koma::tools {
namespace {

constexpr double kScreenshotDelay = 1.0;
constexpr double kTimeEpsilon = 1e-9;

// The title's buttons of a new game, by path of names from the UI root, each pressed its delay
// after the title was reached or the button before it was let go: the title is shown (and its
// screenshot taken) first, and the load menu has opened before its button is pressed. The
// privacy notice, shown until it is accepted, is accepted first; a button that may not be
// shown is passed over when it is not.
struct TitleClick {
  const char* path;
  double delay;
  bool ifShown;
};
constexpr TitleClick kNewGameClicks[] = {{"PrivacyPanel/PanelStruct/BtnOk", 2.0, true},
                                         {"Menu/BtnStart", 2.0, false},
                                         {"LoadMainPanel/Con/BtnRestart", 1.0, false}};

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
    titleClicks_ = 0;
    titleClickAt_ = reachedAt_;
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

void Autoplay::BeforeFrame(engine::Engine& engine) {
  if (held_) {
    engine.input.Pointer(*held_);
    engine.input.MouseUp(engine::MouseButton::kLeft);
    held_.reset();
    ++titleClicks_;
    titleClickAt_ = engine.time.unscaledTime;
    return;
  }
  if (scene_ && scene_ == engine.scene() && sceneName_ == game::sceneDefine::OPENING_SCENE) PressNewGameButton(engine);
}

void Autoplay::PressNewGameButton(engine::Engine& engine) {
  if (titleClicks_ >= std::size(kNewGameClicks) || !engine.locateUiObject) return;
  const TitleClick& click = kNewGameClicks[titleClicks_];
  if (engine.time.unscaledTime - titleClickAt_ + kTimeEpsilon < click.delay) return;
  const std::optional<engine::Vec2> at = engine.locateUiObject(click.path);
  if (!at && click.ifShown) ++titleClicks_;
  if (!at) return;
  engine.input.Pointer(*at);
  engine.input.MouseDown(engine::MouseButton::kLeft);
  held_ = at;
}

}  // namespace koma::tools
