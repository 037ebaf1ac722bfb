// AudioSource on an engine without a platform (the silent device): clips from the game
// folder, play on wake, ends and loops in frame time, pause, one-shots, volume, reports.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/render/render_test_support.h"

namespace koma::engine {
namespace {

using testing::RecordingVisitor;
using testing::TempDir;
using testing::WavBytes;

// Runs two audio sources inside a whole engine that has the silent device. Each test starts from a
// fresh game folder holding two WAV clips, a file that is no sound and a scene; the scene is
// loaded and its two sources are kept at hand. The music is already playing when a test body
// begins, so voice counts include it unless the test stops it. Time moves by the frame lengths the
// tests pass in, which lets them state positions exactly without sleeping.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The clips and the scene have to be on disk before the scene loads, because loading it also
  // loads the clips its sources name.
  void SetUp() override {
    WriteWav("game/Sound/BGM/theme.wav", 2.0);
    WriteWav("game/Sound/SE/click.wav", 0.25);
    dir.Write("game/Sound/SE/broken.ogg", "not a sound");
    dir.Write("game/scenes/sound.xml", R"(<scene>
  <object name="Music" tag="BGM">
    <component type="AudioSource" clip="Sound/BGM/theme" volume="0.5" loop="true"/>
  </object>
  <object name="Effect" tag="SE">
    <component type="AudioSource" clip="Sound/SE/click" playOnAwake="false"/>
  </object>
</scene>)");
    engine = testing::MakeEngine(dir);
    ASSERT_TRUE(engine->LoadSceneNow("sound")) << engine->error();
    music = engine->scene()->FindWithTag("BGM")->GetComponent<AudioSource>();
    effect = engine->scene()->FindWithTag("SE")->GetComponent<AudioSource>();
    ASSERT_TRUE(music && effect);
    // The cast gives the tests voiceCount() and stops the setup if the engine has picked some
    // other device.
    device = dynamic_cast<SilentAudioDevice*>(engine->audio());
    ASSERT_NE(device, nullptr);
  }
  void WriteWav(const std::string& relative, double seconds) {
    const auto bytes = WavBytes(seconds);
    // Built from a pair of iterators, so the zero bytes in the WAV header don't cut the string
    // short.
    dir.Write(relative, std::string(bytes.begin(), bytes.end()));
  }
  void Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) engine->Frame(seconds);
  }

  // Declared before the engine and so destroyed after it: the folder outlives the engine that
  // reads from it.
  TempDir dir;
  std::unique_ptr<Engine> engine;
  AudioSource* music = nullptr;
  AudioSource* effect = nullptr;
  SilentAudioDevice* device = nullptr;
};

// The scene gives the music no playOnAwake, so its playing here also shows that the default is on.
TEST_F(AudioSourceTest, SceneFieldsLoadTheClipAndPlayOnAwake) {
  EXPECT_EQ(music->clip(), "Sound/BGM/theme");
  ASSERT_NE(music->clipData(), nullptr);
  EXPECT_NEAR(music->clipData()->length, 2.0, 1e-3);
  EXPECT_FLOAT_EQ(music->volume(), 0.5f);
  EXPECT_TRUE(music->loop());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NE(effect->clipData(), nullptr);
  EXPECT_FALSE(effect->isPlaying());
}

TEST_F(AudioSourceTest, ClipStopsAfterItsLengthInFrameTimeUnlessLooping) {
  effect->Play();
  Frames(6, 1 / 30.0);  // 0.2 s
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_NEAR(effect->time(), 0.2, 1e-6);
  Frames(2, 1 / 30.0);  // 0.2667 s > 0.25 s
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_EQ(effect->time(), 0);
  Frames(50, 0.1);  // the music, a 2 s loop, has now played 8/30 s + 5 s
  EXPECT_TRUE(music->isPlaying());
  // 8/30 + 5 is about 5.267 s; two full loops take away 4 s and leave 8/30 + 1, about 1.267 s.
  EXPECT_NEAR(music->time(), 8 / 30.0 + 1.0, 1e-6);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
  Frames(5, 0.1);
  music->Play();
  EXPECT_EQ(music->time(), 0);
  EXPECT_EQ(device->voiceCount(), 1u);  // the old voice is gone, not left playing
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndIsNotPlaying) {
  Frames(3, 0.1);
  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(music->isPaused());
  Frames(10, 0.1);
  // The ten paused frames, a whole second, add nothing to the 0.3 s played before.
  EXPECT_NEAR(music->time(), 0.3, 1e-6);
  music->UnPause();
  EXPECT_TRUE(music->isPlaying());
  Frames(1, 0.1);
  EXPECT_NEAR(music->time(), 0.4, 1e-6);
}

TEST_F(AudioSourceTest, MissingOrUndecodableClipsLeaveTheSourceSilent) {
  // In turn: no such file, a file whose bytes are no sound, and a path leading out of the game
  // folder.
  for (const char* path : {"Sound/SE/absent", "Sound/SE/broken", "../outside"}) {
    EXPECT_FALSE(music->SetClip(path)) << path;
    EXPECT_EQ(music->clip(), "") << path;
    EXPECT_EQ(music->clipData(), nullptr) << path;
    EXPECT_FALSE(music->isPlaying()) << path;  // changing the clip stopped it
    music->Play();
    EXPECT_FALSE(music->isPlaying()) << path;
  }
  EXPECT_TRUE(music->SetClip(""));  // clearing is not a failure
}

TEST_F(AudioSourceTest, NewClipReplacesAndStopsTheOld) {
  ASSERT_TRUE(music->SetClip("Sound/SE/click"));
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(device->voiceCount(), 0u);
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clipData(), effect->clipData());  // one decoded clip shared by both sources
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithIt) {
  effect->PlayOneShot(music->clipData(), 0.5f);
  EXPECT_FALSE(effect->isPlaying());  // a one-shot is not the source's own clip
  // The looping music and the one-shot. No frame runs in this test, so the one-shot can only go
  // away by being stopped.
  EXPECT_EQ(device->voiceCount(), 2u);
  RecordingVisitor playing;
  effect->ReportState(playing);
  EXPECT_EQ(playing.Get<int>("oneShotsPlaying"), 1);
  effect->Stop();
  EXPECT_EQ(device->voiceCount(), 1u);
  RecordingVisitor stopped;
  effect->ReportState(stopped);
  EXPECT_EQ(stopped.Get<int>("oneShotsPlaying"), 0);
  effect->PlayOneShot(nullptr);
  EXPECT_EQ(device->voiceCount(), 1u);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReported) {
  music->SetVolume(1.7f);
  EXPECT_FLOAT_EQ(music->volume(), 1);
  music->SetVolume(-0.2f);
  EXPECT_FLOAT_EQ(music->volume(), 0);
  RecordingVisitor report;
  music->ReportState(report);
  EXPECT_EQ(report.Get<std::string>("clip"), "Sound/BGM/theme");
  EXPECT_FLOAT_EQ(report.Get<float>("volume"), 0);
  EXPECT_TRUE(report.Get<bool>("loop"));
  // Volume 0 mutes the source but doesn't stop it.
  EXPECT_TRUE(report.Get<bool>("playing"));
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
  music->SetEnabled(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(device->voiceCount(), 0u);
  music->SetEnabled(true);
  EXPECT_TRUE(music->isPlaying());
  effect->gameObject().SetActive(false);
  effect->gameObject().SetActive(true);
  EXPECT_FALSE(effect->isPlaying());  // playOnAwake off
}

TEST_F(AudioSourceTest, DestroyedSourcesAndReplacedScenesFallSilent) {
  effect->Play();
  music->gameObject().Destroy();
  // At 0.01 s the frame is far shorter than the 0.25 s click, so the one voice left is the
  // effect's, still playing until the scene is replaced.
  Frames(1, 0.01);
  EXPECT_EQ(device->voiceCount(), 1u);
  engine->SetScene(std::make_unique<Scene>(*engine, "next"));
  EXPECT_EQ(device->voiceCount(), 0u);
}

}  // namespace
}  // namespace koma::engine
