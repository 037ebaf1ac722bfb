// The SDL_mixer audio device on the dummy audio driver (which plays in real time): clip
// lengths, playing and stopping, natural ends, loops (SDL_mixer counts extra plays, so a
// single play must not repeat) and voices started part-way into a clip.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/backends/sdl/sdl_backend.h"
#include "tests/engine/audio/audio_test_support.h"

namespace koma::engine {
namespace {

using testing::WavBytes;

class SdlMixerAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    device = CreateSdlAudioDevice(&error);
    ASSERT_NE(device, nullptr) << error;
  }
  // Updates the device until `done` holds or a generous real-time limit passes.
  template <class F>
  bool UpdateUntil(F done, double limitSeconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < end) {
      device->Update(0.005);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::unique_ptr<AudioDevice> device;
};

TEST_F(SdlMixerAudioDeviceTest, DecodesClipsAndTellsTheirLength) {
  auto clip = device->LoadClip(WavBytes(0.5, 22050), "Sound/SE/half");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Sound/SE/half");
  EXPECT_NEAR(clip->length, 0.5, 0.01);
  EXPECT_EQ(device->LoadClip({'n', 'o', 'p', 'e'}, "bad"), nullptr);
  EXPECT_EQ(device->LoadClip({}, "empty"), nullptr);
}

TEST_F(SdlMixerAudioDeviceTest, VoicePlaysOnceAndEnds) {
  auto clip = device->LoadClip(WavBytes(0.1), "short");
  ASSERT_NE(clip, nullptr);
  const VoiceId voice = device->Play(clip, false, 0.5f, 0);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(device->IsPlaying(voice));
  const double position = device->Position(voice);
  EXPECT_GE(position, 0);
  EXPECT_LE(position, clip->length);
  EXPECT_TRUE(UpdateUntil([&] { return !device->IsPlaying(voice); }));
  EXPECT_EQ(device->Position(voice), 0);
}

TEST_F(SdlMixerAudioDeviceTest, LoopingVoiceOutlastsItsClipUntilStopped) {
  auto clip = device->LoadClip(WavBytes(0.05), "tick");
  const VoiceId voice = device->Play(clip, true, 1, 0);
  // Five times the clip's length later it still plays.
  EXPECT_FALSE(UpdateUntil([&] { return !device->IsPlaying(voice); }, 0.25));
  EXPECT_LT(device->Position(voice), clip->length);
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_F(SdlMixerAudioDeviceTest, StartOffsetsAndPauses) {
  auto clip = device->LoadClip(WavBytes(0.4), "mid");
  const VoiceId late = device->Play(clip, false, 1, 0.3);
  EXPECT_GE(device->Position(late), 0.3);
  EXPECT_EQ(device->Play(clip, false, 1, 0.5), 0u);  // starts past the end: nothing to play

  const VoiceId looped = device->Play(clip, true, 1, 0.35);  // the tail, then loops whole
  EXPECT_FALSE(UpdateUntil([&] { return !device->IsPlaying(looped); }, 0.3));

  const VoiceId paused = device->Play(clip, false, 1, 0);
  device->SetPaused(paused, true);
  const double held = device->Position(paused);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_DOUBLE_EQ(device->Position(paused), held);
  EXPECT_TRUE(device->IsPlaying(paused));
  device->SetPaused(paused, false);
  EXPECT_TRUE(UpdateUntil([&] { return !device->IsPlaying(paused); }));
}

TEST_F(SdlMixerAudioDeviceTest, ManyVoicesAtOnceGetChannels) {
  auto clip = device->LoadClip(WavBytes(1), "long");
  std::vector<VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(device->Play(clip, false, 0.1f, 0));
  for (VoiceId v : voices) EXPECT_TRUE(device->IsPlaying(v));
  for (VoiceId v : voices) device->Stop(v);
  for (VoiceId v : voices) EXPECT_FALSE(device->IsPlaying(v));
}

}  // namespace
}  // namespace koma::engine
