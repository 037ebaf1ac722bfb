// The check a movie file passes before the media module opens it by name: FFmpeg opens files
// itself, so a FIFO would stall it and a device would be read without end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace koma::engine::video {

// The most bytes of a movie file handed to the media module.
inline constexpr uint64_t kMaxMovieFileBytes = uint64_t{16} << 30;

// Whether `file` is a regular file within kMaxMovieFileBytes; otherwise false, with `error`
// (when given) naming the file and saying why.
bool AcceptMovieFile(const std::filesystem::path& file, std::string* error);

}  // namespace koma::engine::video
