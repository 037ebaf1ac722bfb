// Finds the length of an encoded sound clip (WAV, OGG, Opus, MP3, FLAC) without playing it.
// Used by the silent audio device, which needs each clip's length but never its samples.
//
// A PCM WAV's length comes from its RIFF header alone; any other clip is read by the media
// module's demuxer (media_codecs.h), loaded on the first such clip. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koma::engine {

// Seconds of audio in `bytes`; nothing when they hold no audio stream that can be read, with
// the reason in `error` when given. Without the media module a clip that is not a PCM WAV has
// a length of 0 (it ends at once), with the reason in `error`.
std::optional<double> ProbeClipLength(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace koma::engine
