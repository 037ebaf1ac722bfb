// The text form of `koma play --window`: WIDTHxHEIGHT in pixels.
#pragma once

#include <string_view>

namespace koma::tools {

// "1280x720" → 1280, 720; false for anything else (sizes of 1 to 16384), leaving both alone.
bool ParseWindowSize(std::string_view text, int& width, int& height);

}  // namespace koma::tools
