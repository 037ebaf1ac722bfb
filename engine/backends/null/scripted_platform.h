// The null backend's platform: no window, no sound card and no clock of its own; what a real
// platform would learn from the system, the test (or benchmark, or maker's tool) sets.
//
// Contract: the screen size, the system language and the frame time returned by
// NextFrameDelta are set by the caller (default 1920 x 1080, English, 1/60 s); a resolution the
// game asks for becomes the screen size, as a window would resize. Each frame's input comes
// from the input feed, called in PollEvents after the engine reset the frame's input; a quit
// request made with RequestQuit reaches the engine in the next PollEvents, as a window close
// does. No frame is drawn unless DrawNextFrame or DrawEveryFrame asks for it. Drawing goes to
// the platform's RecordingRenderDevice and sound to a SilentAudioDevice unless DrawOn or PlayOn
// name other devices, which must outlive the platform's use. Web pages are recorded, never
// opened. Includes no SDL header; main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/silent_audio_device.h"
#include "engine/backends/null/recording_render_device.h"
#include "engine/core/platform.h"

namespace koma::engine {
class Input;
}

namespace koma::engine::null {

class ScriptedPlatform : public Platform {
 public:
  explicit ScriptedPlatform(IntSize screen = {1920, 1080}) : screen_(screen), display_(screen), recorder_(screen) {}

  void SetScreenSize(IntSize screen) { screen_ = screen; }
  void SetDisplaySize(IntSize display) { display_ = display; }  // by default the first screen size
  void SetSystemLanguage(SystemLanguage language) { language_ = language; }
  void SetFrameTime(double seconds) { frameTime_ = seconds; }
  // Called every frame with the engine's input; an empty feed gives no input.
  void SetInputFeed(std::function<void(Input&)> feed) { feed_ = std::move(feed); }
  void RequestQuit() { quitRequested_ = true; }
  void DrawNextFrame() { drawNextFrame_ = true; }
  void DrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  void DrawOn(RenderDevice& device) { renderer_ = &device; }
  void PlayOn(AudioDevice& device) { audio_ = &device; }

  void PollEvents(Engine& engine) override;
  double NextFrameDelta(Engine&) override { return frameTime_; }
  bool ShouldRender(Engine& engine) override;
  void AfterFrame(Engine&) override {}

  RenderDevice& renderer() override { return *renderer_; }
  AudioDevice& audio() override { return *audio_; }

  IntSize screenSize() const override { return screen_; }
  IntSize displaySize() const override { return display_; }
  bool fullScreen() const override { return fullScreen_; }
  void SetResolution(int width, int height, bool fullScreen) override;
  void OpenURL(const std::string& url) override { openedUrls_.push_back(url); }
  SystemLanguage systemLanguage() const override { return language_; }

  RecordingRenderDevice& recorder() { return recorder_; }  // the platform's own device
  SilentAudioDevice& silentAudio() { return silentAudio_; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  IntSize screen_;
  IntSize display_;
  bool fullScreen_ = false;
  SystemLanguage language_ = SystemLanguage::kEnglish;
  double frameTime_ = 1.0 / 60;
  std::function<void(Input&)> feed_;
  bool quitRequested_ = false;
  bool drawNextFrame_ = false;
  bool drawEveryFrame_ = false;
  RecordingRenderDevice recorder_;
  SilentAudioDevice silentAudio_;
  RenderDevice* renderer_ = &recorder_;
  AudioDevice* audio_ = &silentAudio_;
  std::vector<std::string> openedUrls_;
};

}  // namespace koma::engine::null
