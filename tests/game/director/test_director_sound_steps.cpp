// The director's sound steps: music and effect fades stepped per frame in proportion to the
// setting, the abrupt second effect channel, and which source a voice plays on.
#include <string>

#include "game/data/player/sys_setting_link.h"
#include "tests/game/director/director_loop_test_support.h"

namespace koma::game::testing {
namespace {

// Runs the director's loop on a one-line story with two voices of known length, so that a test can
// wait past the end of one while the other still sounds.
class SoundStepsTest : public DirectorLoopTest {
 protected:
  void SetUp() override {
    story = "*\nname: A\nall: Quiet.\n";
    voices = {{"v_short", 0.25}, {"v_long", 1.0}};
    // Start comes last so that the story and the voices are in place when the loop is set up.
    Start();
  }
  // The value is in hundredths: 80 stands for a source volume of 0.8. Tests that need the source
  // itself at a certain volume set that separately.
  void SetVolumeSetting(const char* name, int value) {
    engine->scene()->FindWithTag("DataBase")->GetComponent<SysSettingLink>()->UpdateSysInfoByName(name, value);
  }
  // The clip loops, so it cannot run out by itself and a stop seen by a test comes from the fade.
  static directorSEBGM Music(bool fadeIn) {
    directorSEBGM m;
    m.isEnable = true;
    m.clip = "theme";
    m.loopEn = true;
    m.isFadeIn = fadeIn;
    return m;
  }
  int FramesUntilStopped(engine::AudioSource* source) {
    return FramesUntil([&] { return !source->isPlaying(); }, 1000);
  }
};

TEST_F(SoundStepsTest, MusicFadesOutInAboutTwoHundredFramesWhateverTheSetting) {
  // Equal durations need a step proportional to the setting: about 0.005 a frame at 100 and 0.002
  // at 40. A fixed step of 0.005 would end the quieter fade after 80 frames.
  for (int setting : {100, 40}) {
    SetVolumeSetting("SliderBGMVol", setting);
    director->SEBGMDirector(true, Music(false));
    // The fade has to start from the full setting, or the count would cover only part of the way.
    Source("BGM")->SetVolume(setting * 0.01f);
    director->SEBGMDirector(false, {});
    const int frames = FramesUntilStopped(Source("BGM"));
    EXPECT_NEAR(frames, 200, 2) << "setting " << setting;
    EXPECT_FLOAT_EQ(Source("BGM")->volume(), setting * 0.01f) << "the volume is back at the setting";
    EXPECT_FALSE(director->sound().fades().bgmFadeOut);
  }
}

TEST_F(SoundStepsTest, MusicFadesInInAboutSixtySevenFrames) {
  SetVolumeSetting("SliderBGMVol", 80);
  director->SEBGMDirector(true, Music(true));
  EXPECT_FLOAT_EQ(Source("BGM")->volume(), 0);
  const int frames = FramesUntil([&] { return !director->sound().fades().bgmFadeIn; }, 1000);
  // About 1.5 % of the setting a frame: at 80 that is 0.012, and 0.8 / 0.012 gives 67 frames.
  EXPECT_NEAR(frames, 67, 2);
  EXPECT_FLOAT_EQ(Source("BGM")->volume(), 0.8f);
  EXPECT_TRUE(Source("BGM")->isPlaying());
}

// Also when the source's volume is not yet the setting's: a step of 0 would never end.
TEST_F(SoundStepsTest, WithTheMusicSettingAtZeroAFadeOutStopsAtItsFirstFrame) {
  SetVolumeSetting("SliderBGMVol", 0);
  director->SEBGMDirector(true, Music(false));
  Source("BGM")->SetVolume(0.3f);
  director->SEBGMDirector(false, {});
  Frame();
  EXPECT_FALSE(Source("BGM")->isPlaying());
  director->SEBGMDirector(true, Music(true));
  Frame();
  EXPECT_FALSE(director->sound().fades().bgmFadeIn) << "a fade-in to nothing ends at once";
}

// Neither a fade-out nor a fade-in under way leaves new music quieter than it is set.
TEST_F(SoundStepsTest, NewMusicWithoutFadeInPlaysAtTheSetVolumeWhateverAFadeHadReached) {
  SetVolumeSetting("SliderBGMVol", 80);
  for (const bool fadingIn : {false, true}) {
    director->SEBGMDirector(true, Music(fadingIn));
    if (!fadingIn) director->SEBGMDirector(false, {});
    // Thirty frames leave either fade unfinished: fading out falls by about 0.12 to 0.68, fading
    // in reaches about 0.36, both under the 0.75 checked next.
    Frames(30);
    EXPECT_LT(Source("BGM")->volume(), 0.8f - 0.05f) << (fadingIn ? "fading in" : "fading out");
    director->SEBGMDirector(true, Music(false));
    EXPECT_FLOAT_EQ(Source("BGM")->volume(), 0.8f);
    // Long enough to expose a fade left running: a fade-out would take off about 0.4 in this time.
    Frames(100);
    EXPECT_FLOAT_EQ(Source("BGM")->volume(), 0.8f) << "and it stays there";
    EXPECT_TRUE(Source("BGM")->isPlaying());
    EXPECT_FALSE(director->sound().fades().bgmFadeIn || director->sound().fades().bgmFadeOut);
  }
}

TEST_F(SoundStepsTest, TheFirstEffectChannelFadesAndTheSecondStopsAtOnce) {
  directorSEEff se;
  se.isEnable = true;
  se.clip = "knock";
  se.loopEn = true;
  directorSE2Eff se2;
  se2.isEnable = true;
  se2.clip = "knock";
  se2.loopEn = true;
  director->SEEffDirector(true, se);
  director->SE2EffDirector(true, se2);
  ASSERT_TRUE(Source("SE")->isPlaying() && Source("SE2")->isPlaying());
  director->SEEffDirector(false, {});
  director->SE2EffDirector(false, {});
  EXPECT_FALSE(Source("SE2")->isPlaying());
  Frame();
  EXPECT_TRUE(Source("SE")->isPlaying());
  // One frame of the 200 has already been stepped above, hence 199.
  EXPECT_NEAR(FramesUntilStopped(Source("SE")), 199, 2);
}

TEST_F(SoundStepsTest, AVoicePlaysOnItsSpeakersSource) {
  struct Case {
    const char* speaker;
    const char* tag;  // the source that plays, or null for none
  } cases[] = {
      {"mori", "L2DM_mori"}, {"ruri", "L2DM_ruri"}, {"kai", "L2DM_kai"}, {"", "CharaVoice"}, {"stranger", nullptr}};
  for (const Case& c : cases) {
    // Silences the previous speaker first, since IsVoicePlaying covers the sources together: the
    // voice left on CharaVoice would otherwise count for "stranger", who must start none.
    director->StopVoicePlaying();
    director->VoiceDirector(c.speaker, "v_short");
    EXPECT_EQ(director->IsVoicePlaying(), c.tag != nullptr) << "speaker '" << c.speaker << "'";
    if (c.tag) {
      EXPECT_TRUE(Source(c.tag)->isPlaying()) << c.tag;
    }
  }
  director->StopVoicePlaying();
  EXPECT_FALSE(director->IsVoicePlaying());
}

TEST_F(SoundStepsTest, AModelVoiceStillPlayingCountsAfterTheUnseenSpeakerEnded) {
  director->VoiceDirector("", "v_short");
  director->VoiceDirector("ruri", "v_long");
  // At 0.5 s the 0.25 s voice on CharaVoice is over and the 1 s voice on ruri's source has half
  // its length left; after 0.6 s more both are over. Asking CharaVoice alone would report silence
  // too early.
  Wait(0.5);
  EXPECT_FALSE(Source("CharaVoice")->isPlaying());
  EXPECT_TRUE(director->IsVoicePlaying());
  Wait(0.6);
  EXPECT_FALSE(director->IsVoicePlaying());
}

TEST_F(SoundStepsTest, TheRestoreSetsEverySourceToItsSetting) {
  // The expected volumes are read from the settings rather than written out, so the test holds
  // whatever the defaults are. No volume is set here: SetUp alone must have brought the sources to
  // them.
  EXPECT_FLOAT_EQ(
      Source("BGM")->volume(),
      0.01f *
          engine->scene()->FindWithTag("DataBase")->GetComponent<SysSettingLink>()->GetSysInfoByName("SliderBGMVol"));
  const float voice =
      0.01f *
      engine->scene()->FindWithTag("DataBase")->GetComponent<SysSettingLink>()->GetSysInfoByName("SliderVoiceVol");
  // The model sources, the unseen speaker's and the replay's all follow the one voice setting.
  for (const char* tag : {"CharaVoice", "L2DM_mori", "L2DM_ruri", "L2DM_kai", "ReplayVoice"})
    EXPECT_FLOAT_EQ(Source(tag)->volume(), voice) << tag;
}

}  // namespace
}  // namespace koma::game::testing
