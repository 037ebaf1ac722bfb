// The platform behind the engine: one interface, implemented by the SDL backend (a window, the
// GPU renderer, SDL_mixer audio) and the headless backend (offscreen drawing of captured frames
// only, a fixed frame time, an input script, a silent audio sink). The engine core never sees
// which one runs; only engine/backends/sdl includes SDL headers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/math.h"

namespace koma::engine {

class Engine;
class RenderDevice;
class AudioDevice;

// How the platform presents frames now, for state reports.
struct PresentationState {
  int rate = 0;            // frames per second at which what changes is presented now
  std::string path;        // how the last frame reached the screen ("whole", "regions", ...)
  uint64_t presented = 0;  // frames presented so far
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Feeds this frame's events into engine.input; a window close becomes
  // engine.app.RequestQuit(). Called at the start of every frame.
  virtual void PollEvents(Engine& engine) = 0;
  // Waits for the next frame's turn as the frame-rate settings say and returns the real
  // seconds it stands for (the headless backend returns its fixed frame time at once).
  virtual double NextFrameDelta(Engine& engine) = 0;
  // Whether this frame is to be drawn: always in a window; headless only when captured.
  virtual bool ShouldRender(Engine& engine) = 0;
  // After the frame was updated and drawn (headless: screenshots, reports, conditions).
  virtual void AfterFrame(Engine& engine) = 0;

  virtual RenderDevice& renderer() = 0;
  virtual AudioDevice& audio() = 0;

  virtual IntSize screenSize() const = 0;
  // The largest window the display shows whole (its usable area less the window's frame).
  virtual IntSize displaySize() const = 0;
  virtual bool fullScreen() const = 0;
  // A window of width x height pixels, or the whole display when `fullScreen`.
  virtual void SetResolution(int width, int height, bool fullScreen) = 0;
  virtual void OpenURL(const std::string& url) = 0;
  virtual SystemLanguage systemLanguage() const = 0;
  // Nothing where frames are not drawn as a window draws them.
  virtual std::optional<PresentationState> presentation() const { return std::nullopt; }
};

}  // namespace koma::engine
