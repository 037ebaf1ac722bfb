// The silent audio device: clip lengths probed from the bytes, voice positions advanced only
// by Update, ends, loops, pauses and start offsets.
#include <gtest/gtest.h>

#include "engine/audio/clip_probe.h"
#include "engine/audio/silent_audio_device.h"
#include "tests/engine/audio/audio_test_support.h"

namespace koma::engine {
namespace {

using testing::WavBytes;

// The tolerance of 1e-3 leaves room for a length that is rounded to whole samples.
TEST(ClipProbe, WavLengthComesFromItsData) {
  for (double seconds : {0.25, 1.5, 7.0}) {
    std::string error;
    auto length = ProbeClipLength(WavBytes(seconds), &error);
    // An empty optional stops the test here, before the next line dereferences it.
    ASSERT_TRUE(length) << seconds << ": " << error;
    EXPECT_NEAR(*length, seconds, 1e-3);
  }
}

TEST(ClipProbe, BytesWithoutSoundAreRefused) {
  const auto wav = WavBytes(1);
  // Twenty bytes hold the 12-byte RIFF/WAVE header and the 8-byte head of the first chunk, so no
  // format can be read from the last case.
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'},
      std::vector<uint8_t>(wav.begin(), wav.begin() + 20),  // header cut short
  };
  for (const auto& bytes : cases) {
    // Declared anew for each case, so a message left by an earlier case cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(ProbeClipLength(bytes, &error)) << bytes.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
}

class SilentAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clip = device.LoadClip(WavBytes(1.5), "Sound/SE/test");
    // A fatal failure in SetUp keeps the test body from running, so the tests may dereference clip
    // freely.
    ASSERT_NE(clip, nullptr);
  }
  SilentAudioDevice device;
  std::shared_ptr<AudioClipData> clip;
};

TEST_F(SilentAudioDeviceTest, ClipEndsWhenItsLengthHasPassed) {
  EXPECT_EQ(clip->name, "Sound/SE/test");
  EXPECT_NEAR(clip->length, 1.5, 1e-3);
  const VoiceId voice = device.Play(clip, false, 1, 0);
  ASSERT_NE(voice, 0u);
  device.Update(1.0);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_DOUBLE_EQ(device.Position(voice), 1.0);
  // 1.0 + 0.49 = 1.49 s is just short of the end, and the next 0.02 s brings it to 1.51 s, just
  // past it.
  device.Update(0.49);
  EXPECT_TRUE(device.IsPlaying(voice));
  device.Update(0.02);
  EXPECT_FALSE(device.IsPlaying(voice));
  // An ended voice reports 0 rather than its last position, and it no longer counts as a voice.
  EXPECT_EQ(device.Position(voice), 0);
  EXPECT_EQ(device.voiceCount(), 0u);
}

TEST_F(SilentAudioDeviceTest, LoopingVoiceWrapsAndKeepsPlaying) {
  const VoiceId voice = device.Play(clip, true, 1, 0);
  // Seven steps make 3.5 s, and 3.5 - 2 * 1.5 leaves 0.5 s in the third pass.
  for (int i = 0; i < 7; ++i) device.Update(0.5);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_NEAR(device.Position(voice), 0.5, 1e-9);  // 3.5 s into a 1.5 s loop
}

TEST_F(SilentAudioDeviceTest, PausedVoiceHoldsItsPosition) {
  const VoiceId voice = device.Play(clip, false, 1, 0);
  device.Update(0.5);
  device.SetPaused(voice, true);
  // Ten seconds would end the clip many times over. A paused voice still counts as playing.
  device.Update(10);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_DOUBLE_EQ(device.Position(voice), 0.5);
  device.SetPaused(voice, false);
  // 0.5 + 1.1 = 1.6 s is past the end. Had the pause lost the position, the voice would be at 1.1
  // s and still playing.
  device.Update(1.1);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(SilentAudioDeviceTest, StartOffsetsShortenThePlay) {
  const VoiceId late = device.Play(clip, false, 1, 1.0);
  EXPECT_DOUBLE_EQ(device.Position(late), 1.0);
  device.Update(0.6);
  EXPECT_FALSE(device.IsPlaying(late));
  // An offset equal to the length is refused with voice id 0 when the clip doesn't loop. With
  // looping, 4.0 - 2 * 1.5 gives 1.0.
  EXPECT_EQ(device.Play(clip, false, 1, 1.5), 0u);         // nothing left to play
  const VoiceId looped = device.Play(clip, true, 1, 4.0);  // an offset past the end wraps
  EXPECT_NEAR(device.Position(looped), 1.0, 1e-9);
}

TEST_F(SilentAudioDeviceTest, StopVolumeAndUnknownVoices) {
  const VoiceId a = device.Play(clip, true, 0.5f, 0), b = device.Play(clip, true, 3, 0);
  EXPECT_NE(a, b);
  EXPECT_FLOAT_EQ(device.Volume(a), 0.5f);
  EXPECT_FLOAT_EQ(device.Volume(b), 1);  // clamped
  device.SetVolume(a, -1);
  EXPECT_FLOAT_EQ(device.Volume(a), 0);
  device.Stop(a);
  EXPECT_FALSE(device.IsPlaying(a));
  EXPECT_TRUE(device.IsPlaying(b));
  // No voice has this id. The calls must do nothing, and SetPaused must not bring a voice into
  // being.
  device.Stop(12345);
  device.SetPaused(12345, true);
  EXPECT_FALSE(device.IsPlaying(12345));
  EXPECT_EQ(device.Play(nullptr, false, 1, 0), 0u);
  EXPECT_EQ(device.LoadClip({1, 2, 3}, "bad"), nullptr);
}

}  // namespace
}  // namespace koma::engine
