// How loud a sound clip is over time: the root-mean-square level of its decoded samples over
// short windows, so that a character's mouth can follow the voice she speaks with. Measured
// once per clip; reading the level at a moment is a look-up.
//
// MeasureClipLoudness decodes the clip's file whole through the media module (the same decoder
// that gives a movie its sound), on the calling thread: meant for voice lines of a few seconds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace koma::engine {

class LoudnessEnvelope {
 public:
  static constexpr double kWindowSeconds = 0.01;

  LoudnessEnvelope() = default;
  // `interleaved` holds `channels` samples per frame at `sampleRate` frames a second.
  LoudnessEnvelope(std::span<const int16_t> interleaved, int channels, int sampleRate);

  // The level (0: silence, 1: a full-scale square wave) at `seconds` into the clip, between
  // the windows' levels; 0 before the start and after the end.
  float At(double seconds) const;
  double length() const { return static_cast<double>(levels_.size()) * kWindowSeconds; }

 private:
  std::vector<float> levels_;  // one per window
};

// The envelope of the sound file `file`; nothing, with the reason in `error`, when it cannot
// be decoded (or the media module is missing).
std::optional<LoudnessEnvelope> MeasureClipLoudness(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace koma::engine
