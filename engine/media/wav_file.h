// WAV (RIFF) files without a codec library: writing 16-bit PCM, and reading the length of a
// PCM or floating-point WAV from its header alone (a few microseconds, where opening it with a
// demuxer costs milliseconds). Compiled into the engine and into the media module.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace koma::engine::media {

// A WAV file (RIFF, 16-bit PCM) holding interleaved samples.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int sampleRate);

// What a header read tells of a clip's bytes.
enum class WavKind {
  kPcm,         // a PCM or floating-point WAV: `seconds` is its length
  kNotWav,      // not a RIFF WAVE file
  kOtherCodec,  // a WAV whose samples are compressed: its length needs the decoder
  kDamaged,     // a WAV whose header is cut short or inconsistent: `problem` says how
};

struct WavHeader {
  WavKind kind = WavKind::kNotWav;
  double seconds = 0;
  std::string problem;
};

// Reads the chunks in any order (padded to even sizes, as RIFF wants). A data chunk that
// states more bytes than the file holds (a file cut short, or the size 0xFFFFFFFF of a
// recording that never went back to write it) counts the bytes present: what plays.
WavHeader ReadWavHeader(std::span<const uint8_t> bytes);

}  // namespace koma::engine::media
