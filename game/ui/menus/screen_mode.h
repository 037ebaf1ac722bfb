// The window the player chose in the config menu: an entry of the resolution table
// ("1280x720"), fitted to what the display can show, windowed or full screen. Stateless; the
// settings "resolutionIdx" and "fullScreenEn" hold the choice.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/math.h"

namespace koma::game {

// "1280x720" as 1280 by 720; none for a text that is not WIDTHxHEIGHT in positive decimals.
std::optional<engine::IntSize> ParseResolution(std::string_view text);

// The largest size of exactly the aspect ratio of `ratio` (positive) that `display` shows
// whole; the ratio's smallest whole size when the display is smaller still.
engine::IntSize LargestOfRatio(engine::IntSize ratio, engine::IntSize display);

// `wanted`, or the largest size of exactly its aspect ratio that `display` shows whole.
engine::IntSize FitToDisplay(engine::IntSize wanted, engine::IntSize display);

// Asks the application for the resolution table's entry `resolutionIdx` (the default entry for
// an index out of range), fitted to the display, and for full screen or a window.
void ApplyScreenMode(engine::Application& app, int resolutionIdx, bool fullScreen);

}  // namespace koma::game
