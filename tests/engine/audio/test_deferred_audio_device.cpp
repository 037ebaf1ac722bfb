// The deferred sound device: before it opens, clips are measured and voices held where they
// start (volume, loop, pause and stop kept); opening decodes the clips in place and starts
// the held voices on the device made then, silently when none opens; afterwards every call
// goes through. Checked against a device that records what it is asked, the silent device
// (whose positions follow the frame time) and SDL_mixer on the dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/clip_probe.h"
#include "engine/audio/deferred_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "tests/engine/audio/audio_test_support.h"

namespace koma::engine {
namespace {

using testing::WavBytes;

// Records what it is asked to do; plays on a silent device underneath, so that voices end.
class RecordingDevice : public SilentAudioDevice {
 public:
  struct Played {
    std::string clip;
    bool loop;
    float volume;
    double startAt;
    VoiceId voice;
  };
  std::vector<std::string> loaded;
  std::vector<Played> played;
  std::vector<std::pair<VoiceId, bool>> pauses;
  std::vector<VoiceId> stopped;
  std::string refuse;  // a clip name it cannot decode

  std::shared_ptr<AudioClipData> LoadClip(const std::vector<uint8_t>& bytes, const std::string& name) override {
    loaded.push_back(name);
    if (name == refuse) return nullptr;
    auto clip = SilentAudioDevice::LoadClip(bytes, name);
    if (clip) clip->impl = std::make_shared<int>(static_cast<int>(loaded.size()));  // decoded here
    return clip;
  }
  VoiceId Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) override {
    const VoiceId voice = SilentAudioDevice::Play(clip, loop, volume, startAt);
    played.push_back({clip->name, loop, volume, startAt, voice});
    return voice;
  }
  void SetPaused(VoiceId voice, bool paused) override {
    pauses.emplace_back(voice, paused);
    SilentAudioDevice::SetPaused(voice, paused);
  }
  void Stop(VoiceId voice) override {
    stopped.push_back(voice);
    SilentAudioDevice::Stop(voice);
  }
};

class DeferredAudioDeviceTest : public ::testing::Test {
 protected:
  DeferredAudioDeviceTest()
      : device([this]() -> std::unique_ptr<AudioDevice> {
          ++opened;
          auto made = std::make_unique<RecordingDevice>();
          made->refuse = refuse;
          recording = made.get();
          return made;
        }) {}
  int opened = 0;
  std::string refuse;
  RecordingDevice* recording = nullptr;
  DeferredAudioDevice device;
};

TEST_F(DeferredAudioDeviceTest, ClipsAreMeasuredBeforeTheDeviceOpensAndDecodedInPlaceAfter) {
  auto music = device.LoadClip(WavBytes(2.0), "Sound/BGM/theme");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(opened, 0) << "loading a clip does not open the device";
  EXPECT_EQ(music->name, "Sound/BGM/theme");
  EXPECT_NEAR(music->length, 2.0, 1e-3);
  EXPECT_EQ(device.LoadClip({'n', 'o', 'p', 'e'}, "Sound/SE/broken"), nullptr);
  EXPECT_EQ(device.LoadClip({}, "Sound/SE/empty"), nullptr);
  const void* encoded = music->impl.get();

  device.Open();
  ASSERT_TRUE(device.isOpen());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(device.device(), recording);
  EXPECT_EQ(recording->loaded, std::vector<std::string>{"Sound/BGM/theme"});
  EXPECT_NE(music->impl.get(), encoded) << "the same clip object now holds the decoded sound";
  EXPECT_NEAR(music->length, 2.0, 1e-3);
  // Clips loaded once the device is open go straight to it.
  auto click = device.LoadClip(WavBytes(0.1), "Sound/SE/click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(recording->loaded.back(), "Sound/SE/click");
  device.Open();
  EXPECT_EQ(opened, 1) << "opened once";
}

TEST_F(DeferredAudioDeviceTest, ClipsNobodyHoldsAreNotDecoded) {
  device.LoadClip(WavBytes(1.0), "Sound/Voice/dropped");
  auto kept = device.LoadClip(WavBytes(1.0), "Sound/Voice/kept");
  ASSERT_NE(kept, nullptr);
  device.Open();
  EXPECT_EQ(recording->loaded, std::vector<std::string>{"Sound/Voice/kept"});
}

// Held voices stand still at their start until the device opens, then start from there with
// what was asked of them in the meantime.
TEST_F(DeferredAudioDeviceTest, VoicesAreHeldUntilOpenAndStartWithTheirState) {
  auto music = device.LoadClip(WavBytes(2.0), "Sound/BGM/theme");
  auto voice = device.LoadClip(WavBytes(1.0), "Sound/Voice/line");
  auto effect = device.LoadClip(WavBytes(0.5), "Sound/SE/door");
  const VoiceId loop = device.Play(music, true, 0.5f, 2.5);  // a loop started past its length wraps
  const VoiceId line = device.Play(voice, false, 1, 0);
  const VoiceId door = device.Play(effect, false, 1, 0);
  const VoiceId quiet = device.Play(voice, false, 1, 0.25);
  ASSERT_TRUE(loop && line && door && quiet);
  EXPECT_EQ(device.Play(effect, false, 1, 0.5), 0u) << "starts at its end: nothing to play";
  EXPECT_EQ(device.Play(nullptr, false, 1, 0), 0u);

  device.SetVolume(loop, 0.8f);
  device.SetPaused(line, true);
  device.Stop(door);
  device.SetVolume(quiet, 0.1f);
  for (int i = 0; i < 10; ++i) device.Update(0.5);  // five seconds of frames before the device opens
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(device.IsPlaying(loop));
  EXPECT_TRUE(device.IsPlaying(line));
  EXPECT_FALSE(device.IsPlaying(door));
  EXPECT_DOUBLE_EQ(device.Position(loop), 0.5);
  EXPECT_DOUBLE_EQ(device.Position(quiet), 0.25);
  EXPECT_EQ(device.Position(door), 0);

  device.Open();
  ASSERT_EQ(recording->played.size(), 3u);
  const auto& p = recording->played;
  EXPECT_EQ(p[0].clip, "Sound/BGM/theme");
  EXPECT_TRUE(p[0].loop);
  EXPECT_FLOAT_EQ(p[0].volume, 0.8f);
  EXPECT_DOUBLE_EQ(p[0].startAt, 0.5);
  EXPECT_EQ(p[1].clip, "Sound/Voice/line");
  EXPECT_FALSE(p[1].loop);
  EXPECT_DOUBLE_EQ(p[1].startAt, 0);
  EXPECT_FLOAT_EQ(p[2].volume, 0.1f);
  EXPECT_DOUBLE_EQ(p[2].startAt, 0.25);
  EXPECT_EQ(recording->pauses, (std::vector<std::pair<VoiceId, bool>>{{p[1].voice, true}}));

  // The ids handed out before still name the voices; positions now move with the device.
  EXPECT_TRUE(device.IsPlaying(loop));
  device.Update(0.25);
  EXPECT_DOUBLE_EQ(device.Position(loop), 0.75);
  EXPECT_DOUBLE_EQ(device.Position(line), 0) << "still paused";
  EXPECT_DOUBLE_EQ(device.Position(quiet), 0.5);
  device.SetPaused(line, false);
  device.Update(0.5);
  EXPECT_DOUBLE_EQ(device.Position(line), 0.5);
  // The quiet line, started 0.25 s into a 1 s clip, has played to its end: forgotten.
  EXPECT_FALSE(device.IsPlaying(quiet));
  EXPECT_EQ(device.Position(quiet), 0);
  EXPECT_EQ(recording->Volume(p[0].voice), 0.8f);
  device.SetVolume(loop, 0.3f);
  EXPECT_EQ(recording->Volume(p[0].voice), 0.3f);
  device.Stop(loop);
  EXPECT_EQ(recording->stopped, std::vector<VoiceId>{p[0].voice});
  EXPECT_FALSE(device.IsPlaying(loop));
}

TEST_F(DeferredAudioDeviceTest, VoicesStartedAfterOpeningGetIdsOfTheirOwn) {
  auto clip = device.LoadClip(WavBytes(1.0), "Sound/SE/tick");
  const VoiceId held = device.Play(clip, false, 1, 0);
  device.Open();
  const VoiceId later = device.Play(clip, false, 1, 0.5);
  ASSERT_NE(later, 0u);
  EXPECT_NE(later, held);
  device.Stop(held);
  EXPECT_FALSE(device.IsPlaying(held));
  EXPECT_TRUE(device.IsPlaying(later)) << "stopping one voice leaves the other";
  EXPECT_DOUBLE_EQ(device.Position(later), 0.5);
  EXPECT_EQ(device.Play(clip, false, 1, 1.5), 0u) << "the opened device refuses it";
}

// A clip that measured well but that the opened device cannot decode stays silent: its voice
// ends when the device opens, and the clip no longer claims a decoded sound.
TEST_F(DeferredAudioDeviceTest, AClipTheDeviceCannotDecodeFallsSilent) {
  refuse = "Sound/SE/odd";
  auto odd = device.LoadClip(WavBytes(1.0), "Sound/SE/odd");
  ASSERT_NE(odd, nullptr);
  const VoiceId voice = device.Play(odd, false, 1, 0);
  EXPECT_TRUE(device.IsPlaying(voice));
  device.Open();
  EXPECT_EQ(odd->impl, nullptr);
  EXPECT_EQ(recording->loaded, std::vector<std::string>{"Sound/SE/odd"});
}

TEST(DeferredAudioDevice, WithoutADeviceVoicesPlaySilentlyInFrameTime) {
  DeferredAudioDevice device([] { return std::unique_ptr<AudioDevice>(); });
  auto clip = device.LoadClip(WavBytes(0.5), "Sound/Voice/line");
  const VoiceId voice = device.Play(clip, false, 1, 0);
  device.Open();
  ASSERT_TRUE(device.isOpen());
  EXPECT_NE(dynamic_cast<SilentAudioDevice*>(device.device()), nullptr);
  device.Update(0.25);
  EXPECT_DOUBLE_EQ(device.Position(voice), 0.25);
  device.Update(0.3);
  EXPECT_FALSE(device.IsPlaying(voice));
}

// On SDL_mixer: a music loop started before the device opened plays once it is open, from its
// start, in real time, and a clip loaded before is decoded by the mixer.
TEST(DeferredAudioDevice, OnTheMixerAHeldLoopPlaysOnceOpen) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  DeferredAudioDevice device([&] { return CreateSdlAudioDevice(&error); });
  auto music = device.LoadClip(WavBytes(0.2, 22050), "Sound/BGM/theme");
  ASSERT_NE(music, nullptr);
  const VoiceId loop = device.Play(music, true, 0.5f, 0);
  ASSERT_NE(loop, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_DOUBLE_EQ(device.Position(loop), 0) << "held at its start";
  device.Open();
  ASSERT_NE(device.device(), nullptr);
  EXPECT_EQ(dynamic_cast<SilentAudioDevice*>(device.device()), nullptr) << "the mixer did not open: " << error;
  EXPECT_TRUE(device.IsPlaying(loop));
  // It plays in real time, through the end of the clip and on.
  const auto start = std::chrono::steady_clock::now();
  double furthest = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(350)) {
    device.Update(0.01);
    ASSERT_TRUE(device.IsPlaying(loop));
    furthest = std::max(furthest, device.Position(loop));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(furthest, 0.1);
  EXPECT_LT(device.Position(loop), music->length);
  // The clip now belongs to the mixer: it plays there directly too.
  const VoiceId again = device.Play(music, false, 1, 0);
  EXPECT_TRUE(device.IsPlaying(again));
}

}  // namespace
}  // namespace koma::engine
