// PNG pictures made by tests and benchmarks: RGBA8 pixels (straight alpha, rows top to bottom)
// encoded in memory or written as a file, the folders on its way made, the file replaced whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/image_codec.h"

namespace koma::testing {

// The PNG bytes of `rgba`; none when it cannot be encoded (the reason in `error`).
inline std::vector<uint8_t> PngBytes(const std::vector<uint8_t>& rgba, int width, int height,
                                     std::string* error = nullptr) {
  std::vector<uint8_t> png;
  if (!engine::EncodePng(rgba.data(), width, height, png, error)) png.clear();
  return png;
}

// Writes `rgba` as the PNG file `file`; false with the reason in `error`.
inline bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width, int height,
                     std::string* error = nullptr) {
  const std::vector<uint8_t> png = PngBytes(rgba, width, height, error);
  if (png.empty()) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (engine::WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
    return true;
  if (error) *error = file.string() + ": cannot be written";
  return false;
}

}  // namespace koma::testing
