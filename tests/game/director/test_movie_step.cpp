// The full-screen movie: started by its record, brought up from black while it plays, not
// skippable up to its first playing frame, finished by a key, by the end of the clip, by a
// disabled record, or at once when the clip cannot be played; the story's music back on its
// source after it.
#include <functional>
#include <string>

#include "engine/core/keys.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/video/video_test_support.h"
#include "tests/game/director/director_test_support.h"

namespace koma::game::testing {
namespace {

directorFullScreenMov Movie(bool isEnable, const char* mov) {
  directorFullScreenMov r;
  r.isEnable = isEnable;
  r.mov = mov;
  return r;
}

class MovieStep : public DirectorTest {
 protected:
  void SetUp() override {
    engine::testing::ClipShape shape;
    shape.seconds = 0.5;
    engine::testing::MakeClip(dir.path() / "game/Video/op.mp4", engine::testing::kH264Aac, shape);
    DirectorTest::SetUp();
    player = scene->FindWithTag("FullScreenMov")->GetComponent<engine::VideoPlayer>();
    surface = Layer("FullScreenMov");
    movCamera = scene->Find("MovCamera")->GetComponent<engine::Camera>();
    bgm = scene->FindWithTag("BGM")->GetComponent<engine::AudioSource>();
  }
  void PressAKeyEveryFrame() {
    platform.SetInputFeed([](engine::Input& input) {
      input.KeyDown(engine::Key::kSpace);
      input.KeyUp(engine::Key::kSpace);
    });
  }
  // Frames until the movie has finished; the number it took, or -1 past the limit.
  int FramesUntilFinished(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (!director->isPlayingOP()) return i;
    }
    return -1;
  }

  engine::VideoPlayer* player = nullptr;
  engine::PictureLayer* surface = nullptr;
  engine::Camera* movCamera = nullptr;
  engine::AudioSource* bgm = nullptr;
};

TEST_F(MovieStep, StartsBlackWithTheCameraOnAndTheSoundOnTheMusicSource) {
  EXPECT_FALSE(movCamera->enabled());  // switched off when the director starts
  // A music fade-in under way, then a fade-out asked for on top of it: both run.
  directorSEBGM music;
  music.isEnable = true;
  music.clip = "theme";
  music.isFadeIn = true;
  director->SEBGMDirector(true, music);
  director->SEBGMDirector(false, music);
  ASSERT_TRUE(director->sound().fades().bgmFadeIn && director->sound().fades().bgmFadeOut);
  director->FullScreenMovDirector(true, Movie(true, "op"));
  EXPECT_TRUE(director->isPlayingOP());
  EXPECT_FALSE(director->movCanBeSkiped());
  EXPECT_FALSE(director->sound().fades().bgmFadeIn);
  EXPECT_FALSE(director->sound().fades().bgmFadeOut);
  EXPECT_TRUE(movCamera->enabled());
  EXPECT_EQ(surface->tintColor, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(player->audioSource(), bgm);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);  // the setting's default of 50, as a fraction
  Frames(1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(bgm->clip().empty(), false);
}

TEST_F(MovieStep, AKeyDoesNotSkipUpToTheFirstPlayingFrameAndSkipsOnTheNext) {
  PressAKeyEveryFrame();
  director->FullScreenMovDirector(true, Movie(true, "op"));
  int firstPlaying = 0;
  for (int i = 1; i <= 30 && !firstPlaying; ++i) {
    Frames(1);
    ASSERT_TRUE(director->isPlayingOP()) << "skipped at frame " << i << " before playing";
    if (player->isPlaying()) firstPlaying = i;
  }
  ASSERT_GT(firstPlaying, 0) << "the clip never played";
  EXPECT_TRUE(director->movCanBeSkiped());
  EXPECT_EQ(director->advances, 0);
  Frames(1);
  EXPECT_FALSE(director->isPlayingOP());
  EXPECT_EQ(director->advances, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(movCamera->enabled());
  EXPECT_EQ(surface->tintColor, (engine::Color{0, 0, 0, 0}));
}

TEST_F(MovieStep, ThePictureComesUpFromBlackClosingTheFrameTimesShareOfTheGapEachFrame) {
  director->FullScreenMovDirector(true, Movie(true, "op"));
  while (!player->isPlaying()) Frames(1);
  EXPECT_EQ(surface->tintColor, (engine::Color{1, 1, 1, 1}));
  float expected = 1.0f / 64;
  EXPECT_FLOAT_EQ(surface->fadeColor.r, expected);
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    expected += (1 - expected) / 64;
    EXPECT_NEAR(surface->fadeColor.r, expected, 1e-5) << i;
    EXPECT_EQ(surface->fadeColor.r, surface->fadeColor.b);
  }
}

TEST_F(MovieStep, TheEndOfTheClipFinishesTheMovieOnceAndTheStoryGoesOn) {
  director->StartPass();
  director->FullScreenMovDirector(true, Movie(true, "op"));
  const int frames = FramesUntilFinished(120);
  ASSERT_GT(frames, 0);
  EXPECT_GE(frames, 32);  // a 0.5 s clip at 1/64 s a frame
  EXPECT_EQ(director->advances, 1);
  EXPECT_FALSE(director->reading().passMode);
  EXPECT_FALSE(movCamera->enabled());
  Frames(10);
  EXPECT_EQ(director->advances, 1);
}

TEST_F(MovieStep, AClipThatCannotBePlayedFinishesAtTheNextStep) {
  dir.Write("game/Video/broken.mp4", std::string("not a movie"));
  for (const char* mov : {"no_such_clip", "broken", "../Video/op", ""}) {
    director->advances = 0;
    director->FullScreenMovDirector(true, Movie(true, mov));
    EXPECT_EQ(FramesUntilFinished(3), 1) << mov;
    EXPECT_EQ(director->advances, 1) << mov;
  }
}

TEST_F(MovieStep, ADisabledRecordStopsTheMovieWithoutAnAdvance) {
  director->FullScreenMovDirector(true, Movie(true, "op"));
  Frames(5);
  director->FullScreenMovDirector(false, Movie(false, "op"));
  EXPECT_FALSE(director->isPlayingOP());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(movCamera->enabled());
  EXPECT_EQ(surface->tintColor, (engine::Color{0, 0, 0, 0}));
  Frames(5);
  EXPECT_EQ(director->advances, 0);
}

directorSEBGM Music(bool isEnable, const char* clip) {
  directorSEBGM r;
  r.isEnable = isEnable;
  r.clip = clip;
  r.loopEn = true;
  return r;
}

// However the movie ends, the music the story had playing when it began plays again on the
// music source; music stopped before it stays stopped; music asked for while it plays waits
// for its end.
TEST_F(MovieStep, TheStorysMusicComesBackOnItsSourceAfterTheMovie) {
  dir.Write("game/Sound/BGM/theme.wav", engine::testing::WavBytes(30));
  dir.Write("game/Sound/BGM/night.wav", engine::testing::WavBytes(30));
  struct Case {
    const char* name;
    std::function<void()> before, during;
    const char* musicAfter;  // null: none plays
  };
  const auto stopByKey = [&] {
    while (!director->movCanBeSkiped()) Frames(1);
    PressAKeyEveryFrame();
  };
  const Case cases[] = {
      {"to its end", [&] { director->SEBGMDirector(true, Music(true, "theme")); }, nullptr, "theme"},
      {"by a key", [&] { director->SEBGMDirector(true, Music(true, "theme")); }, stopByKey, "theme"},
      {"by a record", [&] { director->SEBGMDirector(true, Music(true, "theme")); },
       [&] { director->FullScreenMovDirector(false, Movie(false, "op")); }, "theme"},
      {"stopped before",
       [&] {
         director->SEBGMDirector(true, Music(true, "theme"));
         director->SEBGMDirector(false, Music(false, ""));  // its fade-out under way
       },
       nullptr, nullptr},
      {"asked for during", [&] { director->SEBGMDirector(true, Music(true, "theme")); },
       [&] { director->SEBGMDirector(true, Music(true, "night")); }, "night"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    Frames(2);
    director->FullScreenMovDirector(true, Movie(true, "op"));
    while (!player->isPlaying()) Frames(1);
    const std::string movieSound = bgm->clip();
    EXPECT_NE(movieSound, "Sound/BGM/theme") << "the movie's sound plays on the music source";
    if (c.during) c.during();
    if (director->isPlayingOP()) {
      EXPECT_EQ(bgm->clip(), movieSound) << "nothing takes the source from the movie";
    }
    ASSERT_GT(FramesUntilFinished(120), 0);
    platform.SetInputFeed(nullptr);
    Frames(2);
    if (c.musicAfter) {
      EXPECT_EQ(bgm->clip(), std::string("Sound/BGM/") + c.musicAfter);
      EXPECT_TRUE(bgm->isPlaying());
      EXPECT_TRUE(bgm->loop());
      EXPECT_FLOAT_EQ(bgm->volume(), 0.5f) << "at the set volume";
    } else {
      EXPECT_FALSE(bgm->isPlaying());
    }
    director->FullScreenMovDirector(false, Movie(false, "op"));
  }
}

}  // namespace
}  // namespace koma::game::testing
