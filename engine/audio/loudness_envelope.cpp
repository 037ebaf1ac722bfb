// The loudness envelope: RMS levels of fixed windows, and the decoding that feeds it.
#include "engine/audio/loudness_envelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "engine/media/wav_file.h"

namespace koma::engine {
namespace {

// The decoder's WAV: a plain 44-byte RIFF header, then interleaved 16-bit samples.
constexpr size_t kDecodedWavHeader = 44;

}  // namespace

// Each window's level is the root of the mean square over the samples of all its channels
// together. A channel count or rate of 0 or less leaves no levels, so length() and At then give 0.
LoudnessEnvelope::LoudnessEnvelope(std::span<const int16_t> interleaved, int channels, int sampleRate) {
  if (channels <= 0 || sampleRate <= 0) return;
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  // 48000 frames a second give 480 per window; a rate under 100 would give 0 and the loop would
  // never advance, hence the minimum of 1.
  const size_t window = std::max<size_t>(1, static_cast<size_t>(sampleRate * kWindowSeconds));
  for (size_t start = 0; start < frames; start += window) {
    const size_t end = std::min(frames, start + window);
    double sum = 0;
    for (size_t i = start * channels; i < end * channels; ++i) {
      const double s = interleaved[i] / 32768.0;
      sum += s * s;
    }
    // The last window may be short and is divided by its own sample count: 1000 frames in windows
    // of 480 give three levels, the last from 40 frames.
    levels_.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>((end - start) * channels))));
  }
}

float LoudnessEnvelope::At(double seconds) const {
  if (levels_.empty() || seconds < 0 || seconds >= length()) return 0;
  // Each level stands for the middle of its window.
  const double place = seconds / kWindowSeconds - 0.5;
  // At 0.012 s place is 0.7, so the result lies 70% of the way from level 0 to level 1. In the
  // first half window t clamps to 0, and in the last half both indexes name the last level.
  const size_t before = place <= 0 ? 0 : static_cast<size_t>(place);
  const size_t after = std::min(before + 1, levels_.size() - 1);
  const float t = static_cast<float>(std::clamp(place - static_cast<double>(before), 0.0, 1.0));
  return levels_[before] + (levels_[after] - levels_[before]) * t;
}

std::optional<LoudnessEnvelope> MeasureClipLoudness(const std::filesystem::path& file, std::string* error) {
  const media::MediaCodecs* codecs = media::SharedMediaCodecs(error);
  if (!codecs) return std::nullopt;
  const auto wav = codecs->ExtractAudioTrackAsWav(file, {}, error);
  if (!wav) return std::nullopt;
  // The size is tested first because the subtraction below is unsigned and would wrap for a
  // shorter buffer.
  if (wav->size() < kDecodedWavHeader || media::ReadWavHeader(*wav).kind != media::WavKind::kPcm) {
    if (error) *error = file.string() + ": the decoder gave no plain samples";
    return std::nullopt;
  }
  std::vector<int16_t> samples((wav->size() - kDecodedWavHeader) / sizeof(int16_t));
  std::memcpy(samples.data(), wav->data() + kDecodedWavHeader, samples.size() * sizeof(int16_t));
  return LoudnessEnvelope(samples, media::kWavChannels, media::kWavSampleRate);
}

}  // namespace koma::engine
