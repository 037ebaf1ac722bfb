// The window of `koma play`: the text form of --window (WIDTHxHEIGHT in pixels), where the
// first window goes on a display, and the window kept from the last run, put back on the
// display it now has. Stateless arithmetic; the SDL backend measures the display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/math.h"

namespace koma::tools {

// "1280x720" → 1280, 720; false for anything else (sizes of 1 to 16384), leaving both alone.
bool ParseWindowSize(std::string_view text, int& width, int& height);

// The inside of the first window: the largest 16:9 size whose window, decorations and all,
// fits the display's usable area, up to `largest` (the design frame: the config panel shows
// and applies the same choice), centred in that area.
engine::ScreenRect FirstWindow(const engine::ScreenRect& usable, const engine::WindowBorders& borders,
                               engine::IntSize largest);

// A window kept from an earlier run, on the display the player has now: shrunk to what the
// usable area holds with its decorations (its own shape kept) and moved onto it where it lay
// partly off it, as after a change of screen.
engine::ScreenRect KeptWindow(const engine::ScreenRect& kept, const engine::ScreenRect& usable,
                              const engine::WindowBorders& borders);

// The kept window's text in the player's settings: "X,Y,WIDTHxHEIGHT"; none for another text.
std::string WindowPlaceText(const engine::ScreenRect& place);
std::optional<engine::ScreenRect> ParseWindowPlace(std::string_view text);

}  // namespace koma::tools
