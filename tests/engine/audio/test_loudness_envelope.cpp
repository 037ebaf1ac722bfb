// The loudness of a clip over time, from its decoded samples: levels of silence and of a tone,
// the level read while a source that follows loudness plays it on the silent device, and the
// measuring of an encoded (Ogg Vorbis) clip through the media module.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/loudness_envelope.h"
#include "engine/core/engine.h"
#include "engine/media/wav_file.h"
#include "tests/engine/audio/ogg_test_support.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

constexpr int kRate = 8000;
constexpr double kAmplitude = 0.25;

// Mono samples: `silence` seconds, a 440 Hz tone of `tone` seconds, `silence` again.
std::vector<int16_t> SpokenOnce(double silence, double tone) {
  std::vector<int16_t> samples;
  const int quiet = static_cast<int>(silence * kRate), loud = static_cast<int>(tone * kRate);
  samples.assign(static_cast<size_t>(quiet), 0);
  for (int i = 0; i < loud; ++i)
    samples.push_back(static_cast<int16_t>(kAmplitude * 32767 * std::sin(2 * 3.14159265 * 440 * i / kRate)));
  samples.insert(samples.end(), static_cast<size_t>(quiet), 0);
  return samples;
}

TEST(LoudnessEnvelopeTest, SilenceIsZeroAndAToneItsRootMeanSquareLevel) {
  const LoudnessEnvelope envelope(SpokenOnce(0.3, 0.4), 1, kRate);
  EXPECT_NEAR(envelope.length(), 1.0, 0.011);
  EXPECT_EQ(envelope.At(0.1), 0);
  EXPECT_NEAR(envelope.At(0.5), kAmplitude / std::sqrt(2.0), 0.01);
  EXPECT_EQ(envelope.At(0.9), 0);
  const float edge = envelope.At(0.3);
  EXPECT_GT(edge, 0.02f) << "between windows the level is interpolated";
  EXPECT_LT(edge, 0.16f);
  EXPECT_EQ(envelope.At(-1), 0);
  EXPECT_EQ(envelope.At(5), 0);
  EXPECT_EQ(LoudnessEnvelope({}, 1, kRate).At(0), 0) << "an empty clip is silent";
}

TEST(LoudnessEnvelopeTest, ASourceThatFollowsLoudnessTellsTheLevelWhereItIsPlaying) {
  testing::TempDir dir;
  const auto wav = media::MakeWav(SpokenOnce(0.3, 0.4), 1, kRate);
  dir.Write("game/Sound/Voice/line.wav", std::string(wav.begin(), wav.end()));
  auto engine = testing::MakeEngine(dir);
  auto& scene = engine->SetScene(std::make_unique<Scene>(*engine, "voice"));
  auto* voice = scene.CreateObject("voice")->AddComponent<AudioSource>();
  voice->SetPlayOnAwake(false);

  ASSERT_TRUE(voice->SetClip("Sound/Voice/line"));
  voice->Play();
  EXPECT_EQ(voice->loudness(), 0) << "a source that does not follow loudness measures nothing";

  voice->SetFollowsLoudness(true);
  ASSERT_TRUE(voice->SetClip("Sound/Voice/line"));
  voice->Play();
  std::vector<float> levels;  // every 0.1 s
  for (int frame = 0; frame < 12; ++frame) {
    levels.push_back(voice->loudness());
    engine->Frame(0.1);
  }
  EXPECT_EQ(levels[1], 0);
  EXPECT_GT(levels[5], 0.15f);
  EXPECT_EQ(levels[9], 0);
  EXPECT_EQ(levels[11], 0) << "ended";

  voice->Play();
  engine->Frame(0.5);
  EXPECT_GT(voice->loudness(), 0.15f);
  voice->Stop();
  EXPECT_EQ(voice->loudness(), 0) << "stopped";
}

TEST(LoudnessEnvelopeTest, AnEncodedClipIsMeasuredFromItsDecodedSamples) {
  testing::TempDir dir;
  const auto file = dir.path() / "tone.ogg";
  ASSERT_FALSE(testing::EncodeTone(file, 1.0, 22050, "-c:a libvorbis").empty());
  std::string error;
  const auto envelope = MeasureClipLoudness(file, &error);
  ASSERT_TRUE(envelope) << error;
  EXPECT_NEAR(envelope->length(), 1.0, 0.05);
  // The tone generator's sine is at an eighth of full scale.
  EXPECT_NEAR(envelope->At(0.5), 0.125 / std::sqrt(2.0), 0.02);

  EXPECT_FALSE(MeasureClipLoudness(dir.path() / "none.ogg", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace koma::engine
