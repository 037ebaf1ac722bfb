// Game controllers on the SDL platform, through SDL's virtual joystick: a pad plugged in while
// the game runs is opened, its A reads on as Return does and its Start goes to the menu as
// Escape does, its d-pad and left stick move as the arrows, its right trigger holds the skip key, and unplugging it
// lets go of all it held.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

class SdlGamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlPlatformOptions options;
    options.width = 320;
    options.height = 180;
    std::string error;
    platform = CreateSdlPlatform(options, &error);
    ASSERT_NE(platform, nullptr) << error;
    engine = std::make_unique<Engine>(platform.get(), Paths{dir.path() / "game", dir.path() / "data"});
    engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
  }
  void TearDown() override {
    if (pad_) SDL_JoystickClose(pad_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    engine.reset();
  }
  // A virtual pad with the buttons and axes of a game controller, plugged in.
  void PlugIn() {
    // The offscreen window never has the focus, without which SDL drops what pads do.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(device_);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    Poll();
  }
  void Unplug() {
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
    device_ = -1;
    Poll();
  }
  void Button(SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0), 0) << SDL_GetError();
    Poll();
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad_, axis, value), 0) << SDL_GetError();
    Poll();
  }
  // A frame's events: the virtual pad's state goes out as events when SDL updates joysticks.
  void Poll() {
    engine->input.BeginFrame();
    SDL_JoystickUpdate();
    platform->PollEvents(*engine);
  }
  TempDir dir;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Engine> engine;

 private:
  int device_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(SdlGamepadTest, APadPluggedInPlaysThroughTheKeysAndLetsGoWhenUnplugged) {
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(engine->input.GetPadButtonDown(PadButton::kA));
  EXPECT_TRUE(engine->input.GetKeyDown(Key::kReturn)) << "A reads on";
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(engine->input.GetKey(Key::kReturn));
  Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(engine->input.GetKeyDown(Key::kEscape)) << "Start opens the menu";
  Button(SDL_CONTROLLER_BUTTON_START, false);
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_TRUE(engine->input.GetKeyDown(Key::kDown));
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);

  Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_TRUE(engine->input.GetKeyDown(Key::kUp)) << "the stick pushed up moves as the d-pad";
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_FALSE(engine->input.GetKey(Key::kUp));

  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  EXPECT_TRUE(engine->input.GetKey(Key::kLeftCtrl)) << "the right trigger held skips";
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);
  EXPECT_TRUE(engine->input.GetKey(Key::kLeftCtrl)) << "between the thresholds it stays as it was";
  Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_TRUE(engine->input.GetKey(Key::kPageUp));

  Unplug();
  EXPECT_FALSE(engine->input.GetKey(Key::kLeftCtrl)) << "an unplugged pad holds nothing";
  EXPECT_FALSE(engine->input.GetKey(Key::kPageUp));
  EXPECT_FALSE(engine->input.GetPadButton(PadButton::kRightTrigger));
}

}  // namespace
}  // namespace koma::engine
