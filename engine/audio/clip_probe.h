// Finds the length of an encoded sound clip (WAV, OGG, Opus, MP3, FLAC) without playing it.
// Used by the silent audio device, which needs each clip's length but never its samples, and
// by the sound device for clips loaded before it is open.
//
// A PCM WAV's length comes from its RIFF header alone and a plain Ogg Vorbis or Opus clip's
// from its header and last pages; any other clip is read by the media module's demuxer
// (media_codecs.h), loaded on the first such clip. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koma::engine {

// Seconds of audio in `bytes`; nothing when they hold no audio stream that can be read, with
// the reason in `error` when given. Without the media module a clip that neither header read
// can measure has a length of 0 (it ends at once), with the reason in `error`.
std::optional<double> ProbeClipLength(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

// The same, remembered for the process by `path` (the asset a voice replays, a loop restarts):
// later calls for that path answer from memory while the bytes keep the size and the first
// and last bytes seen, the parts that state a clip's length. An empty path is not remembered,
// nor is a clip that cannot be measured.
std::optional<double> ProbeClipLength(std::string_view path, const std::vector<uint8_t>& bytes,
                                      std::string* error = nullptr);

}  // namespace koma::engine
