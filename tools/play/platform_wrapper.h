// A platform that hands every call on to another platform: the base of the platforms that wrap
// a running one (the frame limit, the source watch), which override only what they add.
#pragma once

#include <optional>
#include <string>

#include "engine/core/platform.h"

namespace koma::tools {

class PlatformWrapper : public engine::Platform {
 public:
  explicit PlatformWrapper(engine::Platform& inner) : inner_(inner) {}

  void PollEvents(engine::Engine& e) override { inner_.PollEvents(e); }
  double NextFrameDelta(engine::Engine& e) override { return inner_.NextFrameDelta(e); }
  bool ShouldRender(engine::Engine& e) override { return inner_.ShouldRender(e); }
  void AfterFrame(engine::Engine& e) override { inner_.AfterFrame(e); }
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

 protected:
  engine::Platform& inner_;
};

}  // namespace koma::tools
