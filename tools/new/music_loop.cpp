// The chords of the new game's music loop, each a few sine tones under an envelope that rises
// and falls to silence, so that the loop has no click where it starts again.
#include "tools/new/music_loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/media/wav_file.h"

namespace koma::tools {
namespace {

constexpr int kSampleRate = 22050;
constexpr double kChordSeconds = 2.0;
constexpr double kFadeSeconds = 0.25;
constexpr double kToneLoudness = 0.12;  // of full scale, per tone: three tones stay well below clipping

// Four chords of a major key (I, vi, IV, V around A3), as the frequencies of their tones in Hz.
constexpr std::array<std::array<double, 3>, 4> kChords = {{
    {220.00, 277.18, 329.63},
    {185.00, 220.00, 277.18},
    {146.83, 185.00, 220.00},
    {164.81, 207.65, 246.94},
}};

// 0 at the chord's edges, 1 between its fades.
double Envelope(double t) { return std::clamp(std::min(t, kChordSeconds - t) / kFadeSeconds, 0.0, 1.0); }

}  // namespace

std::vector<uint8_t> MakeMusicLoop() {
  const int perChord = int(kChordSeconds * kSampleRate);
  std::vector<int16_t> samples;
  samples.reserve(size_t(perChord) * kChords.size());
  for (const auto& chord : kChords) {
    for (int i = 0; i < perChord; ++i) {
      const double t = double(i) / kSampleRate;
      double value = 0;
      for (double frequency : chord) value += std::sin(2 * std::numbers::pi * frequency * t);
      samples.push_back(int16_t(std::lround(value * kToneLoudness * Envelope(t) * 32767)));
    }
  }
  return engine::media::MakeWav(samples, 1, kSampleRate);
}

}  // namespace koma::tools
