// Finds the length of an encoded sound clip (WAV, OGG, Opus, MP3, FLAC) without playing it:
// a PCM WAV's from its RIFF header alone, any other clip's by reading its container from
// memory with FFmpeg's libavformat. Used by the silent audio device, which needs each clip's
// length but never its samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koma::engine {

// Seconds of audio in `bytes`; nothing when they hold no audio stream that can be read, with
// the reason in `error` when given.
std::optional<double> ProbeClipLength(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace koma::engine
