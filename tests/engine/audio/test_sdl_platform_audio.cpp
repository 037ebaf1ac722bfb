// The SDL platform's sound: the device opens after the first frame, before the next one's
// pacing, and a music loop that started in the first frame is playing on it then.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/deferred_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/render_pipeline.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/temp_dir.h"

namespace koma::engine {
namespace {

TEST(SdlPlatformSound, OpensAfterTheFirstFrameWithTheMusicStartedInIt) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  koma::testing::TempDir dir;
  dir.Write("game/Sound/BGM/theme.wav", testing::WavBytes(0.3, 22050));
  dir.Write("game/scenes/title.xml", R"(<scene>
  <object name="Music"><component type="AudioSource" clip="Sound/BGM/theme" loop="true" volume="0.4"/></object>
</scene>)");
  SdlPlatformOptions options;
  options.width = 320;
  options.height = 180;
  std::string error;
  auto platform = CreateSdlPlatform(options, &error);
  ASSERT_NE(platform, nullptr) << error;
  auto* sound = dynamic_cast<DeferredAudioDevice*>(&platform->audio());
  ASSERT_NE(sound, nullptr) << "the platform's sound device opens when asked";
  EXPECT_FALSE(sound->isOpen()) << "not before the first frame";

  Engine engine(platform.get(), Paths{dir.path() / "game", dir.path() / "data"});
  InstallRenderPipeline(engine);
  ASSERT_TRUE(engine.LoadSceneNow("title")) << engine.error();
  auto* music = engine.scene()->Find("Music")->GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  engine.Frame(platform->NextFrameDelta(engine));
  EXPECT_FALSE(sound->isOpen()) << "the first frame is drawn before the sound starts";
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->time(), 0) << "held at its start";

  engine.Frame(platform->NextFrameDelta(engine));
  ASSERT_TRUE(sound->isOpen());
  EXPECT_EQ(dynamic_cast<SilentAudioDevice*>(sound->device()), nullptr) << "plays on the mixer";
  // The loop plays in real time on the mixer, past its clip's length and on.
  const auto start = std::chrono::steady_clock::now();
  double furthest = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(450)) {
    engine.Frame(platform->NextFrameDelta(engine));
    ASSERT_TRUE(music->isPlaying());
    furthest = std::max(furthest, music->time());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(furthest, 0.1);
  EXPECT_LT(music->time(), music->clipData()->length);
}

}  // namespace
}  // namespace koma::engine
