// The headless platform's frame steps: script input and captures.
#include "engine/backends/headless/headless_platform.h"

#include <system_error>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/render/image_codec.h"

namespace koma::engine::headless {

// Steps a run frame by frame without a window. PollEvents feeds in the script's input and then the
// feeder's, ShouldRender arms the renderer when the runner or DrawNextFrame wants the picture, and
// AfterFrame lets the runner and then the observer take it through WriteCapturedFrame. The arming
// has to come before the frame is drawn, or there is nothing to take.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : options_(std::move(options)), renderer_(options_.window), screenSize_(options_.window) {
  recorder_.SetPartialRedraw(options_.drawEveryFrame);
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::Start(Engine& engine, std::optional<InputScript> script) {
  if (!script) return;
  // The callback holds this, so the platform must stay at its address while the runner lives.
  runner_.emplace(
      std::move(*script), options_.outputFolder,
      [this](const std::filesystem::path& file, std::string& error) { return WriteCapturedFrame(file, error); });
  runner_->Start(engine);
}

void HeadlessPlatform::PollEvents(Engine& engine) {
  if (runner_) runner_->BeginFrame(engine);
  if (feeder_) feeder_(engine);
}

double HeadlessPlatform::NextFrameDelta(Engine&) { return options_.fixedDt; }

bool HeadlessPlatform::ShouldRender(Engine& engine) {
  const bool capture = (runner_ && runner_->capturing()) || drawNextFrame_;
  // Cleared once read, so a DrawNextFrame call covers one frame.
  drawNextFrame_ = false;
  if (capture) {
    renderer_.ArmCapture();
    recorder_.PresentNextFrame();
  }
  if (!options_.drawEveryFrame) return capture;
  recorder_.SetIdleRate(engine.time.idleFrameRate);
  recorder_.BeginFrame(engine.time.unscaledTime);
  return true;
}

std::optional<PresentationState> HeadlessPlatform::presentation() const {
  // Only with drawEveryFrame does ShouldRender give the recorder the frame's time and idle rate.
  if (!options_.drawEveryFrame) return std::nullopt;
  return recorder_.presentation();
}

void HeadlessPlatform::AfterFrame(Engine& engine) {
  if (runner_) runner_->EndFrame(engine);
  if (observer_) observer_(engine);
}

bool HeadlessPlatform::WriteCapturedFrame(const std::filesystem::path& file, std::string& error) {
  std::vector<uint8_t> rgba;
  IntSize size;
  if (!renderer_.TakeCapture(rgba, size)) {
    error = renderer_.startError().empty() ? "nothing was drawn in this frame"
                                           : "the offscreen renderer cannot be started: " + renderer_.startError();
    return false;
  }
  std::vector<uint8_t> png;
  if (!EncodePng(rgba.data(), size.width, size.height, png, &error)) return false;
  std::error_code ec;
  // A folder that cannot be made shows up as the failed write below, so ec is not read. A bare
  // file name has no parent to make.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

// Changes only what screenSize and fullScreen report; the renderer is not resized.
void HeadlessPlatform::SetResolution(int width, int height, bool fullScreen) {
  screenSize_ = {width, height};
  fullScreen_ = fullScreen;
}

SystemLanguage HeadlessPlatform::systemLanguage() const { return SystemLanguageFromEnvironment(); }

}  // namespace koma::engine::headless
