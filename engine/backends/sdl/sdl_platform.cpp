// The desktop platform on SDL: a resizable window, its renderer behind a frame recorder (a
// frame that shows nothing new is neither drawn nor presented, one that changed in places is
// redrawn in those places on SDL's software renderer, and one whose only change is slow idle
// motion waits for the idle frame rate), SDL_mixer audio opened once the first frame is on the
// screen, events into the engine's input (game controllers too, opened as they are plugged in
// and closed as they go), and frame pacing to the target frame rate by precise sleeps.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "engine/audio/deferred_audio_device.h"
#include "engine/backends/sdl/frame_pacer.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_mixer_audio_device.h"
#include "engine/backends/sdl/sdl_render_device.h"
#include "engine/core/engine.h"
#include "engine/render/frame_recorder.h"

namespace koma::engine {
namespace sdl {
namespace {

constexpr float kDesignWidth = 1920, kDesignHeight = 1080;
constexpr double kLongestFrame = 0.1;                      // seconds; a stall (a drag of the window) counts as this
constexpr int kFallbackRefreshRate = 60;                   // frames per second, when the display does not say
constexpr const char* kSoftwareRendererName = "software";  // SDL's own, drawing on the CPU
// A trigger or the stick counts as pressed past the first of these (of 32767) and released below
// the second, so that one resting near the threshold does not flicker.
constexpr Sint16 kTriggerDown = 16000, kTriggerUp = 8000;

std::optional<MouseButton> ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::kLeft;
    case SDL_BUTTON_RIGHT: return MouseButton::kRight;
    case SDL_BUTTON_MIDDLE: return MouseButton::kMiddle;
    default: return std::nullopt;
  }
}

std::optional<PadButton> PadButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::kA;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::kB;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::kX;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::kY;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::kBack;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::kDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::kDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::kDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::kDpadRight;
    default: return std::nullopt;
  }
}

// The game controllers plugged in, by joystick instance id.
class PadSet {
 public:
  PadSet() : initialised_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
  ~PadSet() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  PadSet(const PadSet&) = delete;
  PadSet& operator=(const PadSet&) = delete;

  void Added(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
  }
  // False when the id was not one of ours.
  bool Removed(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return false;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    return true;
  }

 private:
  bool initialised_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

class SdlPlatform : public Platform {
 public:
  SdlPlatform(std::unique_ptr<SdlRenderDevice> renderer, std::unique_ptr<DeferredAudioDevice> audio)
      : renderer_(std::move(renderer)),
        recorder_(*renderer_),
        audio_(std::move(audio)),
        lastFrame_(FramePacer::Clock::now()) {
    // Redrawing in places goes through a canvas of the window's size. On a GL renderer
    // (measured on a software GL driver, bench_redraw's BM_PlateChange) drawing into it and
    // copying it to the window costs more than drawing the frame whole; SDL's software
    // renderer gains by it.
    recorder_.SetPartialRedraw(renderer_->name() == kSoftwareRendererName);
  }

  void PollEvents(Engine& engine) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(engine, e);
  }

  double NextFrameDelta(Engine& engine) override {
    // The sound device starts after the first frame, so that the window shows it without
    // waiting for the system's sound start-up; before the pacing sleep, which it shortens.
    if (firstFrameDone_) audio_->Open();
    ApplyScreenSettings(engine.time);
    if (const int rate = PacingRate(engine.time); rate > 0) {
      FramePacer::SleepUntil(pacer_.NextDue(FramePacer::Clock::now(), rate));
    } else {
      pacer_.Reset();
    }
    const auto now = FramePacer::Clock::now();
    const double delta = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return std::min(delta, kLongestFrame);
  }

  bool ShouldRender(Engine& engine) override {
    recorder_.SetIdleRate(engine.time.idleFrameRate);
    recorder_.BeginFrame(std::chrono::duration<double>(FramePacer::Clock::now().time_since_epoch()).count());
    return (SDL_GetWindowFlags(renderer_->window()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
  }
  void AfterFrame(Engine&) override { firstFrameDone_ = true; }

  RenderDevice& renderer() override { return recorder_; }
  SDL_Window* window() const { return renderer_->window(); }
  AudioDevice& audio() override { return *audio_; }

  IntSize screenSize() const override { return renderer_->OutputSize(); }
  IntSize displaySize() const override {
    SDL_Window* window = renderer_->window();
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable) != 0) return screenSize();
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);  // 0s where the system cannot say
    return {std::max(usable.w - left - right, 1), std::max(usable.h - top - bottom, 1)};
  }
  bool fullScreen() const override { return (SDL_GetWindowFlags(renderer_->window()) & SDL_WINDOW_FULLSCREEN) != 0; }
  void SetResolution(int width, int height, bool fullScreen) override {
    SDL_Window* window = renderer_->window();
    if (fullScreen) return FillDisplay(window);
    SDL_SetWindowFullscreen(window, 0);
    if (width > 0 && height > 0) {
      SDL_SetWindowSize(window, width, height);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  void OpenURL(const std::string& url) override { SDL_OpenURL(url.c_str()); }
  SystemLanguage systemLanguage() const override { return SystemLanguageFromEnvironment(); }
  std::optional<PresentationState> presentation() const override { return recorder_.presentation(); }

 private:
  void Handle(Engine& engine, const SDL_Event& e) {
    Input& input = engine.input;
    switch (e.type) {
      // Closing the window asks the game, which may cancel and confirm first; SDL_QUIT
      // comes only from a signal or the session ending (the device turns off SDL's own quit
      // on closing), and those end the run.
      case SDL_QUIT: engine.app.Quit(); break;
      case SDL_KEYDOWN:
        if (auto key = KeyFromName(SDL_GetKeyName(e.key.keysym.sym)); key && !e.key.repeat) input.KeyDown(*key);
        break;
      case SDL_KEYUP:
        if (auto key = KeyFromName(SDL_GetKeyName(e.key.keysym.sym))) input.KeyUp(*key);
        break;
      case SDL_TEXTINPUT: input.Text(e.text.text); break;
      case SDL_MOUSEMOTION: input.Pointer(ToDesign(e.motion.x, e.motion.y)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        input.Pointer(ToDesign(e.button.x, e.button.y));
        if (auto button = ButtonOf(e.button.button)) {
          if (e.type == SDL_MOUSEBUTTONDOWN) input.MouseDown(*button);
          else input.MouseUp(*button);
        }
        break;
      case SDL_MOUSEWHEEL: {
        const float dy = e.wheel.preciseY;
        input.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: pads_.Added(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // What the pad held goes up with it, or a skip would go on with no pad to stop it.
        if (pads_.Removed(e.cdevice.which))
          for (int b = 0; b < static_cast<int>(PadButton::kCount); ++b) input.PadUp(static_cast<PadButton>(b));
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (auto button = PadButtonOf(e.cbutton.button)) {
          if (e.type == SDL_CONTROLLERBUTTONDOWN) input.PadDown(*button);
          else input.PadUp(*button);
        }
        break;
      case SDL_CONTROLLERAXISMOTION: Trigger(input, e.caxis); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine.app.RequestQuit();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
        if (LosesWindowContent(e.window.event)) recorder_.Invalidate();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: recorder_.Invalidate(); break;
      default: break;
    }
  }

  // The triggers and the left stick are axes; each presses its pad button as a button would:
  // a trigger pulled, the stick pushed one way or the other.
  static void Trigger(Input& input, const SDL_ControllerAxisEvent& axis) {
    switch (axis.axis) {
      case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PressPast(input, PadButton::kLeftTrigger, axis.value);
      case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PressPast(input, PadButton::kRightTrigger, axis.value);
      case SDL_CONTROLLER_AXIS_LEFTX:
        PressPast(input, PadButton::kStickLeft, -axis.value);
        return PressPast(input, PadButton::kStickRight, axis.value);
      case SDL_CONTROLLER_AXIS_LEFTY:  // down is positive
        PressPast(input, PadButton::kStickUp, -axis.value);
        return PressPast(input, PadButton::kStickDown, axis.value);
      default: return;
    }
  }
  static void PressPast(Input& input, PadButton button, int value) {
    if (value > kTriggerDown) input.PadDown(button);
    else if (value < kTriggerUp) input.PadUp(button);
  }

  // Full screen on the window's display. The window first takes the display's bounds: in an X
  // session without a window manager the full-screen request alone changes nothing.
  void FillDisplay(SDL_Window* window) {
    SDL_Rect bounds{};
    if (!fullScreen() && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0) {
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  // Window coordinates to design units over the whole window.
  Vec2 ToDesign(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(renderer_->window(), &w, &h);
    if (w <= 0 || h <= 0) return {0, 0};
    return {x * kDesignWidth / w, y * kDesignHeight / h};
  }

  // Window events after which the window may no longer show the last frame presented.
  static bool LosesWindowContent(Uint8 windowEvent) {
    switch (windowEvent) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
      default: return false;
    }
  }

  // Frames per second to sleep to, 0 for none. With vsync the present waits for the display,
  // but a frame that was not presented would not wait at all: it sleeps a refresh instead.
  int PacingRate(const Time& time) const {
    if (time.targetFrameRate > 0) return time.targetFrameRate;
    if (!vsync_ || !recorder_.lastFrameSkipped()) return 0;
    SDL_DisplayMode mode{};
    const bool known = SDL_GetWindowDisplayMode(renderer_->window(), &mode) == 0 && mode.refresh_rate > 0;
    return known ? mode.refresh_rate : kFallbackRefreshRate;
  }

  void ApplyScreenSettings(const Time& time) {
    if (time.neverSleep != screenSaverOff_) {
      screenSaverOff_ = time.neverSleep;
      if (screenSaverOff_) SDL_DisableScreenSaver();
      else SDL_EnableScreenSaver();
    }
    const bool vsync = time.vSyncCount > 0;
    if (vsync != vsync_) {
      vsync_ = vsync;
      renderer_->SetVSync(vsync);
    }
  }

  std::unique_ptr<SdlRenderDevice> renderer_;
  FrameRecorder recorder_;  // what the engine draws on; destroyed before the device it sends to
  std::unique_ptr<DeferredAudioDevice> audio_;
  bool firstFrameDone_ = false;
  FramePacer pacer_;
  FramePacer::Clock::time_point lastFrame_;
  bool screenSaverOff_ = false;
  bool vsync_ = false;
  PadSet pads_;
};

// The window asked where it goes, from the usable area of its display and its decorations,
// which SDL knows once the window is open (and not always then: 0s).
void PlaceWindow(SDL_Window* window, const std::function<ScreenRect(const ScreenRect&, const WindowBorders&)>& place) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable) != 0) return;
  WindowBorders borders;
  if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) borders = {};
  const ScreenRect inside = place({usable.x, usable.y, usable.w, usable.h}, borders);
  if (inside.width <= 0 || inside.height <= 0) return;
  SDL_SetWindowSize(window, inside.width, inside.height);
  SDL_SetWindowPosition(window, inside.x, inside.y);
}

}  // namespace
}  // namespace sdl

std::unique_ptr<Platform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* error) {
  SdlRenderOptions render;
  render.width = options.width;
  render.height = options.height;
  render.hidden = false;
  render.title = options.title;
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  auto renderer = sdl::SdlRenderDevice::Create(render, flags, error);
  if (!renderer) return nullptr;
  if (options.placeWindow && !options.fullscreen) sdl::PlaceWindow(renderer->window(), options.placeWindow);
  auto audio = std::make_unique<DeferredAudioDevice>([]() -> std::unique_ptr<AudioDevice> {
    std::string why;
    auto device = sdl::SdlMixerAudioDevice::Create(&why);
    if (!device) std::fprintf(stderr, "koma: playing without sound: %s\n", why.c_str());
    return device;
  });
  return std::make_unique<sdl::SdlPlatform>(std::move(renderer), std::move(audio));
}

std::optional<ScreenRect> SdlWindowPlaceOf(const Platform& platform) {
  const auto* sdlPlatform = dynamic_cast<const sdl::SdlPlatform*>(&platform);
  if (!sdlPlatform || sdlPlatform->fullScreen()) return std::nullopt;
  ScreenRect place;
  SDL_GetWindowPosition(sdlPlatform->window(), &place.x, &place.y);
  SDL_GetWindowSize(sdlPlatform->window(), &place.width, &place.height);
  return place;
}

Vec2 SdlWindowPositionOf(const Platform& platform) {
  const auto* sdlPlatform = dynamic_cast<const sdl::SdlPlatform*>(&platform);
  int x = 0, y = 0;
  if (sdlPlatform) SDL_GetWindowPosition(sdlPlatform->window(), &x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

unsigned long SdlX11WindowOf(const Platform& platform) {
  const auto* sdlPlatform = dynamic_cast<const sdl::SdlPlatform*>(&platform);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdlPlatform || !SDL_GetWindowWMInfo(sdlPlatform->window(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace koma::engine
