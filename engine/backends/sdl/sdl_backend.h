// The SDL backend's public entry points; SDL's own headers stay inside this folder.
//
// CreateSdlPlatform opens a resizable window with an SDL renderer (accelerated, software as a
// fallback) and SDL_mixer audio (the dummy driver when no sound device opens). The engine
// draws on it through a FrameRecorder, so a frame that shows nothing new is not drawn again. The headless
// backend uses CreateSdlRenderDevice alone, on a hidden window of the offscreen video driver
// (the caller sets SDL_VIDEODRIVER=offscreen before the first SDL call).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/platform.h"
#include "engine/render/render_device.h"

namespace koma::engine {

// A rectangle of the screen in pixels: a display's area, or the inside of a window.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};
// The sizes of a window's decorations (title bar, frame) around its inside, in pixels.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct SdlPlatformOptions {
  int width = 1920, height = 1080;  // window size in pixels
  bool fullscreen = false;
  std::string title = "Koma";
  // Where a window (not a full-screen one) goes once it is open: given the usable area of the
  // display it opened on (without the system's panels) and its decorations (0s where the
  // system cannot tell), the inside of the window. Unset, it stays at width × height, centred.
  std::function<ScreenRect(const ScreenRect& usable, const WindowBorders& borders)> placeWindow;
};
// Null with the reason in `error` when no window or renderer can be made.
std::unique_ptr<Platform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* error);
// The X11 window of a platform made by CreateSdlPlatform, for a helper program that lays a
// window of its own into it; 0 when the window is not on X11 or the platform is another.
unsigned long SdlX11WindowOf(const Platform& platform);
// Where the window of a platform made by CreateSdlPlatform lies on the screen, in pixels (its
// top-left corner); {0, 0} for another platform.
Vec2 SdlWindowPositionOf(const Platform& platform);
// The inside of that window on the screen; none for another platform or a full-screen window.
std::optional<ScreenRect> SdlWindowPlaceOf(const Platform& platform);

enum class SdlRendererChoice {
  kAuto,  // accelerated (OpenGL) when available, else software
  kAccelerated,
  kSoftware,
};
struct SdlRenderOptions {
  int width = 1920, height = 1080;
  bool hidden = true;  // a window that is never shown (offscreen drawing)
  SdlRendererChoice renderer = SdlRendererChoice::kAuto;
  std::string title = "Koma";
};
std::unique_ptr<RenderDevice> CreateSdlRenderDevice(const SdlRenderOptions& options, std::string* error);
// The SDL renderer behind a device made here ("opengl", "software", …); empty for others.
std::string SdlRendererName(const RenderDevice& device);

// Shows `message` in the system's error dialog and waits until the player closes it: for a game
// that cannot start, whose player may have no console. No dialog where the video driver asked for
// is one that shows nothing (offscreen, dummy), as in tests and CI; false when none was shown.
bool ShowErrorDialog(const std::string& title, const std::string& message);

// SDL_mixer playback; falls back to the dummy audio driver when no sound device opens.
// Null with the reason in `error` when even that fails.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error);

}  // namespace koma::engine
