// The headless platform: no window and no sound card, a fixed frame time returned at once,
// input from a script, and drawing only of the frames that something captures.
//
// Frames are drawn offscreen at the window size (OffscreenRenderDevice), through a frame
// recorder, when the input script's current step is a screenshot or DrawNextFrame asked for
// one; or every frame, as a window draws them (only what changed, slow idle motion at the idle
// frame rate, the state report saying how), when `drawEveryFrame`: frames that changed in
// places are then redrawn in those places whatever the renderer, so that the path is checked;
// sound goes to a silent device that advances each voice by the frame time. Web pages are
// recorded, never opened. The system language comes from the locale variables (LC_ALL,
// LC_MESSAGES, LANG). Two runs with the same script and frame time give the same frames.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/silent_audio_device.h"
#include "engine/backends/headless/input_script.h"
#include "engine/backends/headless/offscreen_render_device.h"
#include "engine/backends/headless/script_runner.h"
#include "engine/core/platform.h"
#include "engine/render/frame_recorder.h"

namespace koma::engine::headless {

struct HeadlessOptions {
  double fixedDt = 1.0 / 60;
  IntSize window{1920, 1080};          // the offscreen frame in pixels
  std::filesystem::path outputFolder;  // screenshots and the script's reports
  bool drawEveryFrame = false;         // draw and present as a window does
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessOptions options);
  ~HeadlessPlatform() override;

  // Drives the run by `script` from here on (its end ends the run; none: on until the game
  // quits), and runs its first steps that need no frame; call once before the first frame.
  // The script is read against the engine's condition aliases, so it is handed over here,
  // once the engine exists.
  void Start(Engine& engine, std::optional<InputScript> script = std::nullopt);

  void PollEvents(Engine& engine) override;
  double NextFrameDelta(Engine& engine) override;
  bool ShouldRender(Engine& engine) override;
  void AfterFrame(Engine& engine) override;

  RenderDevice& renderer() override { return recorder_; }
  AudioDevice& audio() override { return audio_; }

  // The size the game last asked for; the offscreen frame keeps the window size.
  IntSize screenSize() const override { return screenSize_; }
  // The offscreen frame stands for the display: no window larger than it fits.
  IntSize displaySize() const override { return options_.window; }
  bool fullScreen() const override { return fullScreen_; }
  void SetResolution(int width, int height, bool fullScreen) override;
  void OpenURL(const std::string& url) override { openedUrls_.push_back(url); }
  SystemLanguage systemLanguage() const override;
  std::optional<PresentationState> presentation() const override;

  // Draws and keeps the next frame; the frame observer may then write it with WriteCapturedFrame.
  void DrawNextFrame() { drawNextFrame_ = true; }
  // Called after each frame, after the script's step (autoplay watches the scenes here).
  void SetFrameObserver(std::function<void(Engine&)> observer) { observer_ = std::move(observer); }
  // Called as each frame begins, after the script's input: feeds more input to the frame
  // (autoplay presses buttons here, as a player would).
  void SetInputFeeder(std::function<void(Engine&)> feeder) { feeder_ = std::move(feeder); }

  // Writes the frame drawn and kept this frame as PNG; false with a message when there is none.
  bool WriteCapturedFrame(const std::filesystem::path& file, std::string& error);

  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  const OffscreenRenderDevice& offscreen() const { return renderer_; }
  SilentAudioDevice& silentAudio() { return audio_; }

 private:
  HeadlessOptions options_;
  OffscreenRenderDevice renderer_;
  FrameRecorder recorder_{renderer_};  // what the engine draws on; goes before the device
  SilentAudioDevice audio_;
  std::optional<ScriptRunner> runner_;
  bool drawNextFrame_ = false;
  std::function<void(Engine&)> observer_;
  std::function<void(Engine&)> feeder_;
  IntSize screenSize_;
  bool fullScreen_ = false;
  std::vector<std::string> openedUrls_;
};

}  // namespace koma::engine::headless
