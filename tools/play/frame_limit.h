// A platform that ends the run after a number of frames, around any other platform.
//
// The end is asked for in the frame's after-frame step, like a quit from the game itself:
// components get OnApplicationQuit and a scene switch asked for in that frame does not
// happen, so a last state report shows the scene that ran the last frame.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/platform.h"

namespace koma::tools {

class FrameLimit : public engine::Platform {
 public:
  FrameLimit(engine::Platform& inner, long maxFrames) : inner_(inner), maxFrames_(maxFrames) {}

  void PollEvents(engine::Engine& e) override { inner_.PollEvents(e); }
  double NextFrameDelta(engine::Engine& e) override { return inner_.NextFrameDelta(e); }
  bool ShouldRender(engine::Engine& e) override { return inner_.ShouldRender(e); }
  void AfterFrame(engine::Engine& e) override {
    inner_.AfterFrame(e);
    if (maxFrames_ > 0 && e.time.frameCount >= maxFrames_) e.app.Quit(0);
  }
  engine::RenderDevice& renderer() override { return inner_.renderer(); }
  engine::AudioDevice& audio() override { return inner_.audio(); }
  engine::IntSize screenSize() const override { return inner_.screenSize(); }
  engine::IntSize displaySize() const override { return inner_.displaySize(); }
  bool fullScreen() const override { return inner_.fullScreen(); }
  void SetResolution(int width, int height, bool fullScreen) override {
    inner_.SetResolution(width, height, fullScreen);
  }
  void OpenURL(const std::string& url) override { inner_.OpenURL(url); }
  engine::SystemLanguage systemLanguage() const override { return inner_.systemLanguage(); }
  std::optional<engine::PresentationState> presentation() const override { return inner_.presentation(); }

 private:
  engine::Platform& inner_;
  long maxFrames_;  // 0: no limit
};

}  // namespace koma::tools
