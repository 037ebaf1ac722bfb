// The scripted platform's frame steps: the fed input, quit requests and the frames to draw.
#include "engine/backends/null/scripted_platform.h"

#include "engine/core/engine.h"

namespace koma::engine::null {

void ScriptedPlatform::PollEvents(Engine& engine) {
  if (feed_) feed_(engine.input);
  if (quitRequested_) {
    quitRequested_ = false;
    engine.app.RequestQuit();
  }
}

bool ScriptedPlatform::ShouldRender(Engine&) {
  const bool draw = drawEveryFrame_ || drawNextFrame_;
  drawNextFrame_ = false;
  return draw;
}

void ScriptedPlatform::SetResolution(int width, int height, bool fullScreen) {
  screen_ = {width, height};
  fullScreen_ = fullScreen;
}

}  // namespace koma::engine::null
