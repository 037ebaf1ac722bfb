// The length of an Ogg Vorbis or Ogg Opus clip without a codec library and without decoding:
// the identification header on the first page gives the sample rate (Opus counts at 48 kHz
// and states its pre-skip, the samples the decoder drops at the start), and the last page's
// granule position counts the samples up to the end of the stream. Only the pages up to the
// first audio page and the last page are looked at, a few kilobytes, where opening the clip
// with a demuxer costs a few hundred microseconds. The pages that give the length are checked
// against their CRC. Compiled into the engine.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace koma::engine::media {

// What the page read tells of a clip's bytes.
enum class OggKind {
  kLength,       // one Vorbis or Opus stream: `seconds` is what plays
  kNotOgg,       // does not start with an Ogg page
  kUnsupported,  // Ogg, but another codec, several streams (multiplexed or chained), or a
                 // stream cut from a longer one that starts past its first sample: its length
                 // needs a demuxer
  kDamaged,      // the headers are cut short or corrupt, or no audio follows them: `problem` says how
};

struct OggLength {
  OggKind kind = OggKind::kNotOgg;
  double seconds = 0;
  std::string problem;  // for kDamaged and kUnsupported
};

// A file cut short counts the audio up to its last whole page: what a decoder plays of it.
OggLength ReadOggLength(std::span<const uint8_t> bytes);

}  // namespace koma::engine::media
