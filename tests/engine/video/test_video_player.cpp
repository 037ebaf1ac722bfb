// VideoPlayer on an engine without a platform (the silent sound device, so the player waits
// for its frames and runs repeat): frames reach the picture layer in order on the game clock,
// the end, the sound on an audio source, stop, pause, clips that cannot play, and real-time
// playback that never waits.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/engine/video/video_test_support.h"

namespace koma::engine {
namespace {

using testing::ClipCodecs;
using testing::FrameShown;
using testing::MakeClip;
using testing::TempDir;

constexpr const char* kScene = R"(<scene>
  <object name="Screen"><component type="PictureLayer"/></object>
  <object name="Movie"><component type="VideoPlayer" clip="Video/clip" targetObject="Screen"/></object>
  <object name="Music"><component type="AudioSource" playOnAwake="false" volume="0.4" loop="true"/></object>
</scene>)";

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("game/scenes/movie.xml", kScene); }

  // Separate from SetUp so that a test can put its clips in place before the engine exists.
  void Load() {
    engine = testing::MakeEngine(dir);
    ASSERT_TRUE(engine->LoadSceneNow("movie")) << engine->error();
    player = engine->scene()->Find("Movie")->GetComponent<VideoPlayer>();
    screen = engine->scene()->Find("Screen")->GetComponent<PictureLayer>();
    music = engine->scene()->Find("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(player && screen && music);
    // Counts end events, so tests can tell one event from none or from a repeat.
    player->onEnd = [this](VideoPlayer&) { ++ends; };
  }
  // With the default name this is the file the scene's "Video/clip" stands for, whichever
  // extension the codecs bring.
  std::filesystem::path ClipFile(const ClipCodecs& codecs, const std::string& name = "clip") const {
    return dir.path() / "game" / "Video" / (name + codecs.extension);
  }
  // Frames until the clip has ended (at most `limit`); the number run.
  int RunToEnd(double dt, int limit = 200) {
    int n = 0;
    // The limit keeps a player that never ends from hanging the test; 200 steps of 1/60 s are 3.3
    // s, against a clip of 0.5 s.
    while (!player->reachedEnd() && n < limit) {
      engine->Frame(dt);
      ++n;
    }
    return n;
  }

  TempDir dir;
  // Declared after the folder and so destroyed before it: the engine is gone when the game files
  // are removed.
  std::unique_ptr<Engine> engine;
  // These three point into the engine's scene and do not own anything; they are null until Load.
  VideoPlayer* player = nullptr;
  PictureLayer* screen = nullptr;
  AudioSource* music = nullptr;
  int ends = 0;
};

// The frame of a 30 fps clip due at `time`: the last one whose time has come.
int DueFrame(double time) { return std::min(14, static_cast<int>(std::floor(time * 30 + 1e-3))); }

class VideoPlayerCodecTest : public VideoPlayerTest, public ::testing::WithParamInterface<ClipCodecs> {};

TEST_P(VideoPlayerCodecTest, FramesReachTheLayerInOrderOnTheGameClockAndTheClipEndsOnce) {
  MakeClip(ClipFile(GetParam()), GetParam());
  Load();
  // The layer shows the player's own texture from loading on, before anything has played.
  EXPECT_EQ(screen->texture(), player->texture());
  // Half a picture, one picture and three pictures per step. The same player runs all three, so
  // the later passes also check playing again after an end.
  for (double dt : {1 / 60.0, 1 / 30.0, 0.1}) {
    SCOPED_TRACE(dt);
    ends = 0;
    player->Play();
    EXPECT_FALSE(player->isPlaying());  // from the first frame shown on
    std::set<int> seen;
    int lastShown = -1, frames = 0;
    while (!player->reachedEnd() && frames < 200) {
      engine->Frame(dt);
      ++frames;
      const int shown = FrameShown(*screen->texture());
      seen.insert(shown);
      EXPECT_GE(shown, lastShown);
      lastShown = shown;
      // The first Frame shows picture 0 at time 0 and the clock moves from the second on, hence
      // one step fewer than frames run.
      EXPECT_NEAR(player->time(), (frames - 1) * dt, 1e-9);
      // At 0.1 s the product with 30 may fall just below 3; the small allowance in DueFrame still
      // makes it picture 3.
      EXPECT_EQ(shown, DueFrame(player->time()));
      EXPECT_EQ(player->frame(), shown);
      EXPECT_TRUE(testing::BottomIsWhite(*screen->texture()));
      // Both flags change within the same Frame, so there is no frame on which the clip is neither
      // playing nor ended.
      EXPECT_EQ(player->isPlaying(), !player->reachedEnd());
    }
    // The loop also stops at 200 frames; this tells a real end from that limit.
    ASSERT_TRUE(player->reachedEnd());
    EXPECT_EQ(screen->texture()->size(), (IntSize{160, 90}));
    // The clip ended on the first frame at which its last picture had stood its 1/30 s.
    EXPECT_NEAR(player->time(), std::ceil((0.5 - 1e-3) / dt) * dt, 1e-9);
    EXPECT_EQ(lastShown, 14);
    // Pictures passed over count as dropped. With 0.1 s steps the layer shows 0, 3, 6, 9, 12 and
    // 14, six of 15, so nine are dropped.
    EXPECT_EQ(player->droppedFrames(), 15 - static_cast<long>(seen.size()));
    if (dt <= 1 / 30.0) {
      EXPECT_EQ(player->droppedFrames(), 0);
    }
    EXPECT_EQ(ends, 1);
    for (int i = 0; i < 5; ++i) engine->Frame(dt);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_GT(player->time(), 0.1);  // an ended clip keeps its time until stopped
  }
}

TEST_P(VideoPlayerCodecTest, TheSoundTrackPlaysOnceOnTheAudioSourceAtItsVolume) {
  MakeClip(ClipFile(GetParam()), GetParam());
  Load();
  player->SetAudioSource(music);
  player->Play();
  engine->Frame(1 / 60.0);
  ASSERT_TRUE(player->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  // The player gives the source its own clip path, although the scene set none on it.
  EXPECT_EQ(music->clip(), "Video/clip");
  ASSERT_NE(music->clipData(), nullptr);
  EXPECT_NEAR(music->clipData()->length, 0.5, 0.03);
  // The silent device lets the test look at its voices, which stand for what would be heard.
  auto* device = dynamic_cast<SilentAudioDevice*>(engine->audio());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->voiceCount(), 1u);
  EXPECT_FLOAT_EQ(device->Volume(1), 0.4f);  // the engine's first voice
  EXPECT_TRUE(music->loop());                // the source keeps its setting ...
  for (int i = 0; i < 12; ++i) engine->Frame(1 / 60.0);
  // Sound and pictures on one clock: the device has already counted this frame, the player
  // counts it at the next Update.
  EXPECT_NEAR(music->time(), player->time() + 1 / 60.0, 1e-6);
  RunToEnd(1 / 60.0);
  // The sound may outlast the pictures by up to 0.03 s, so six more frames, 0.1 s, let it run out.
  // A sound that obeyed the source's loop setting would still be playing.
  for (int i = 0; i < 6; ++i) engine->Frame(1 / 60.0);
  EXPECT_FALSE(music->isPlaying());  // ... but the clip's sound played once
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoPlayerCodecTest, ::testing::Values(testing::kH264Aac, testing::kVp9Opus),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(VideoPlayerTest, ClipsThatCannotPlayEndAtOnceAndReportTheEndOnce) {
  const auto video = dir.path() / "game" / "Video";
  dir.Write("game/Video/garbage.mp4", std::string(5000, '\x17'));
  dir.Write("game/Video/empty.webm", "");
  ASSERT_EQ(
      std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=0.3 " + (video / "tone.mkv").string())
                      .c_str()),
      0);
  // A playable clip beside the game folder, so "../outside" can fail only because it leaves that
  // folder.
  MakeClip(dir.path() / "outside.mp4", testing::kH264Aac);
  Load();
  player->SetAudioSource(music);
  for (const char* clip :
       {"Video/missing", "Video/garbage", "Video/empty", "Video/tone", "../outside", "/etc/passwd", ""}) {
    SCOPED_TRACE(clip);
    ends = 0;
    player->SetClip(clip);
    player->Play();
    // The end is already known when Play returns, with no Frame needed.
    EXPECT_TRUE(player->reachedEnd());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NE(player->error(), "");
    // Several frames, so that an event repeated on each one would be counted.
    for (int i = 0; i < 3; ++i) engine->Frame(1 / 60.0);
    EXPECT_EQ(ends, 1);
    // No clock, picture or sound may start for a refused clip: -1 is the picture number and 0 the
    // texture width while there is nothing to show.
    EXPECT_EQ(player->time(), 0);
    EXPECT_EQ(player->frame(), -1);
    EXPECT_EQ(screen->texture()->width(), 0);
    EXPECT_FALSE(music->isPlaying());
  }
}

TEST_F(VideoPlayerTest, ADamagedClipPlaysWhatDecodesAndEnds) {
  // The index first, so that a clip cut short still opens.
  const ClipCodecs indexFirst{"IndexFirst", ".mp4", "-c:v libx264 -pix_fmt yuv420p -movflags +faststart", "-c:a aac"};
  MakeClip(ClipFile(indexFirst, "whole"), indexFirst, {.seconds = 2});
  std::ifstream in(ClipFile(indexFirst, "whole"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // A few bytes flipped in the middle and the tail cut off.
  for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 200; i += 7) bytes[i] = static_cast<char>(~bytes[i]);
  // Two thirds are kept, so the flipped bytes, which start at one third, lie inside what is
  // played. The result takes the name the scene plays; "whole" only served as its source.
  dir.Write("game/Video/clip.mp4", bytes.substr(0, bytes.size() * 2 / 3));
  Load();
  player->SetAudioSource(music);
  player->Play();
  const int frames = RunToEnd(1 / 60.0, 400);
  EXPECT_TRUE(player->reachedEnd());
  // Fewer frames than the limit means the clip ended by itself, not that RunToEnd gave up.
  EXPECT_LT(frames, 400);
  EXPECT_GT(player->frame(), 5);  // it did play
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, StopEndsPlaybackWithoutTheEndEventAndPlayStartsOver) {
  MakeClip(ClipFile(testing::kH264Aac), testing::kH264Aac);
  Load();
  player->SetAudioSource(music);
  player->Play();
  for (int i = 0; i < 10; ++i) engine->Frame(1 / 60.0);
  ASSERT_TRUE(player->isPlaying());
  // Ten frames put the clock at 9/60 = 0.15 s, and 0.15 * 30 = 4.5 makes picture 4 the one due.
  EXPECT_EQ(FrameShown(*player->texture()), 4);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->reachedEnd());
  EXPECT_EQ(player->time(), 0);
  EXPECT_FALSE(music->isPlaying());
  // 40 frames last longer than the whole clip, so playback that had gone on unseen would have
  // reported its end.
  for (int i = 0; i < 40; ++i) engine->Frame(1 / 60.0);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(FrameShown(*player->texture()), 4);  // the last picture stays until released
  player->ReleaseTexture();
  EXPECT_EQ(player->texture()->width(), 0);

  player->Play();
  engine->Frame(1 / 60.0);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  EXPECT_EQ(FrameShown(*player->texture()), 0);
  EXPECT_TRUE(music->isPlaying());
  // The frame above stood at time 0, so exactly 30 steps of 1/60 s remain to 0.5 s. Any time left
  // over from the stopped run would make it fewer.
  EXPECT_EQ(RunToEnd(1 / 60.0), 30);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, PauseHoldsTheClockThePictureAndTheSound) {
  MakeClip(ClipFile(testing::kH264Aac), testing::kH264Aac);
  Load();
  player->SetAudioSource(music);
  player->Play();
  for (int i = 0; i < 7; ++i) engine->Frame(1 / 60.0);
  player->Pause();
  // Seven frames put the clock at 6/60 = 0.1 s, which is why picture 3 is expected below.
  const double held = player->time();
  for (int i = 0; i < 20; ++i) engine->Frame(1 / 60.0);
  EXPECT_TRUE(player->isPaused());
  EXPECT_FALSE(player->isPlaying());
  // Compared exactly, because a paused clock must not be touched at all.
  EXPECT_EQ(player->time(), held);
  EXPECT_EQ(FrameShown(*player->texture()), 3);
  EXPECT_TRUE(music->isPaused());
  player->Play();  // resumes
  EXPECT_FALSE(music->isPaused());
  engine->Frame(1 / 60.0);
  // One step only: the 20 frames spent paused must not be made up on resuming.
  EXPECT_NEAR(player->time(), held + 1 / 60.0, 1e-9);
  // The sound is one step ahead, as in unpaused playback, so pausing has not moved it against the
  // pictures.
  EXPECT_NEAR(music->time(), player->time() + 1 / 60.0, 1e-6);
  RunToEnd(1 / 60.0);
  EXPECT_NEAR(player->time(), 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, AClipWithoutSoundPlaysAndLeavesTheSourceAlone) {
  MakeClip(ClipFile(testing::kH264Aac), testing::kH264Aac, {.sound = false});
  Load();
  player->SetAudioSource(music);
  player->Play();
  engine->Frame(1 / 60.0);
  EXPECT_TRUE(player->isPlaying());
  // The source was handed over, but with no sound track it must not be given any clip data.
  EXPECT_EQ(music->clipData(), nullptr);
  EXPECT_EQ(RunToEnd(1 / 60.0), 30);
}

TEST_F(VideoPlayerTest, DisablingStopsAndPlayOnAwakeStartsWhenEnabled) {
  MakeClip(ClipFile(testing::kH264Aac), testing::kH264Aac);
  Load();
  player->playOnAwake = true;
  // playOnAwake was set after loading, so only this switch off and on can start the clip.
  player->SetEnabled(false);
  player->SetEnabled(true);
  engine->Frame(1 / 60.0);
  EXPECT_TRUE(player->isPlaying());
  // Deactivating the game object, not just the component, must stop the clip and reset its clock
  // too.
  player->gameObject().SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
}

TEST_F(VideoPlayerTest, TheStateReportSaysWhatPlays) {
  MakeClip(ClipFile(testing::kH264Aac), testing::kH264Aac);
  Load();
  player->Play();
  for (int i = 0; i < 5; ++i) engine->Frame(1 / 60.0);
  testing::RecordingVisitor report;
  player->ReportState(report);
  EXPECT_EQ(report.Get<std::string>("clip"), "Video/clip");
  EXPECT_TRUE(report.Get<bool>("playing"));
  EXPECT_FALSE(report.Get<bool>("reachedEnd"));
  // Five frames are four steps of the clock, 0.067 s, and that is when picture 2 is due.
  EXPECT_NEAR(report.Get<double>("time"), 4 / 60.0, 1e-9);
  EXPECT_EQ(report.Get<int>("frame"), 2);
  EXPECT_EQ(report.Get<std::vector<int>>("textureSize"), (std::vector<int>{160, 90}));
}

TEST_F(VideoPlayerTest, RealTimePlaybackNeverWaitsAndStillShowsTheClipInOrder) {
  MakeClip(ClipFile(testing::kH264Aac), testing::kH264Aac);
  Load();
  // Without waiting, a Frame may find no decoded picture yet; FrameShown then gives -1, which is
  // why lastShown starts there.
  player->frameWait = VideoPlayer::FrameWait::kNever;
  player->Play();
  int lastShown = -1, frames = 0;
  bool played = false;
  // Real frames of 1/60 s; a loaded machine may show frames late, never out of order.
  while (!player->reachedEnd() && frames < 600) {
    // The worker decodes in real time, so the loop has to spend real time as well; without the
    // sleep the clock would run ahead of it.
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
    engine->Frame(1 / 60.0);
    ++frames;
    // Remembered across frames, since playing may begin some frames after Play and is over again
    // when the loop ends.
    played = played || player->isPlaying();
    const int shown = FrameShown(*player->texture());
    EXPECT_GE(shown, lastShown);
    lastShown = shown;
  }
  EXPECT_TRUE(played);
  EXPECT_TRUE(player->reachedEnd());
  // Earlier pictures may be skipped when the machine is slow, but the last one must still be
  // shown.
  EXPECT_EQ(lastShown, 14);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace koma::engine
