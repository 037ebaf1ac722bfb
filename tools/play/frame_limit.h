// A platform that ends the run after a number of frames, around any other platform.
//
// The end is asked for in the frame's after-frame step, like a quit from the game itself:
// components get OnApplicationQuit and a scene switch asked for in that frame does not
// happen, so a last state report shows the scene that ran the last frame.
#pragma once

#include "engine/core/engine.h"
#include "tools/play/platform_wrapper.h"

namespace koma::tools {

class FrameLimit : public PlatformWrapper {
 public:
  FrameLimit(engine::Platform& inner, long maxFrames) : PlatformWrapper(inner), maxFrames_(maxFrames) {}

  void AfterFrame(engine::Engine& e) override {
    inner_.AfterFrame(e);
    if (maxFrames_ > 0 && e.time.frameCount >= maxFrames_) e.app.Quit(0);
  }

 private:
  long maxFrames_;  // 0: no limit
};

}  // namespace koma::tools
