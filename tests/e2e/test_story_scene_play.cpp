// The story scene as players meet it, played by `koma play --headless` with input scripts and
// judged by its state reports: nothing reads on past the end; closing the window stops reading
// under the quit confirmation; a game without a rewarded-video service never shows the offer;
// the story's sound pauses under the house video; music without fade-in plays at its set
// volume after a fade; the replay button only for a voice that plays; a full-screen movie
// hides the text board and bar and gives the music back after it; and the
// keys and buttons players expect (Space, a click on the stage, Escape, a right click, the skip
// button), with screenshots of the movie and of the bar at two window sizes.
#include <algorithm>
#include <string>
#include <vector>

#include "game/data/data_service.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// StartAt(3), for one, yields the arguments --scene gamestart --cut 3. A test about what happens
// on reaching a cut hands over the cut before it, so that the story enters the cut by reading on
// and not by being restored there.
std::vector<std::string> StartAt(int cut) { return {"--scene", "gamestart", "--cut", std::to_string(cut)}; }

const char* kBoard = "BtnDirectorBtm/DirectorText";
// Passed to UntilField as a field of the object UIRoot, so the path starts at DirectorMain; the
// keys given to UiEntry elsewhere leave that part out.
const char* kAdOfferShown = "DirectorMain/TopBlock/ADsPanelMain.shown";

// The first spoken line from the middle of the story on whose next two cuts are spoken lines
// too: a place to read on from that no count of cuts pins down.
int ThreeLinesInARow(const StoryOutline& story) {
  // The bounds check comes first because at() must not be asked for a cut past the end. A pass is
  // ruled out even if it has text, since the story leaves it without a key and the tests count one
  // cut for each key.
  const auto spoken = [&](int c) { return c < story.count() && !story.at(c).text().empty() && !story.at(c).pass; };
  // The callers expect cut + 1 after one read and cut + 2 after a second. So neither following cut
  // may open a scene, whose board would hold the reading, neither of the first two may carry a
  // jump label, and the second may not start a movie. With 10 cuts the last candidate is 7, which
  // looks at 7, 8 and 9. A negative MiddleLine ends the loop before the first lookup.
  for (int c = story.MiddleLine(); c >= 0 && c + 2 < story.count(); ++c)
    if (spoken(c) && spoken(c + 1) && spoken(c + 2) && story.at(c + 1).sceneNo == 0 && story.at(c + 2).sceneNo == 0 &&
        story.at(c).jumpLabel.empty() && story.at(c + 1).jumpLabel.empty() && story.at(c + 1).movie.empty())
      return c;
  // No such place was found; the callers turn this into a failure with ASSERT_GT(cut, 0) before
  // any run is started.
  return -1;
}

// Each asterisk of the story text begins a cut, counted from 0: the scene is 0, "Two." is 2, the
// first end is 3 and the other ending runs from 4 to 6. The run starts on 2, so one read too many
// after the end would show as cut 4.
TEST(StoryScene, NothingReadsOnPastTheEndAndTheEndIsRecordedAtItsOwnCut) {
  DemoFixture fx;
  // Cut 3 ends one branch; another ending's lines follow it.
  const ProcessResult built = fx.BuildStory(fx.Write("ends.story",
                                                     "*\nscene 1 Start bg_dusk\n*\nname: Mori\ntext: One.\n"
                                                     "*\nname: Mori\ntext: Two.\n*\nend\n"
                                                     "*\nname: Ruri\ntext: Another ending.\n"
                                                     "*\nname: Ruri\ntext: Its last line.\n*\nend\n"));
  ASSERT_EQ(built.exitCode, 0) << Describe(built);
  // The two seconds let the restored line finish typing, so that the first Return reads on to the
  // end. After that each way of reading is tried in turn: Return, Space, the wheel, the held key
  // and the skip button. The tries take a little over two seconds, less than the nine the end
  // board stays up, so "tried" still reports the story scene. The record is read after the wait
  // for loadingscene.
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(2)
                                         .Key("Return")
                                         .UntilCut(3, 5)
                                         .Report("end")
                                         .Key("Return")
                                         .Key("Space")
                                         .Wheel(-1)
                                         .Frames(2)
                                         .Hold("Left Ctrl", 1)
                                         .Click("BtnDirectorBtm/BtnSkipText")
                                         .Wait(1)
                                         .Report("tried")
                                         .UntilScene("loadingscene", 12),
                                     StartAt(2));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Director(r.Report("end"), "isTheEnd"), true);
  const json tried = r.Report("tried");
  // The cut number is held in two places, the director and the data link's cursor. Both are
  // checked, as a late key could move one and leave the other.
  EXPECT_EQ(Director(tried, "cutNoNow"), 3);
  EXPECT_EQ(Field(tried, "DataBase", "DataLink", "CutNo"), 3);
  EXPECT_EQ(UiEntry(tried, "@mainCtrl"), "SceneShowBoardOnEnd");

  // The end at cut 3 must be recorded as 3 - 2 = 1. A record counted from the last end of the
  // story, cut 6, would give 4 instead, so the number tells which ending was taken.
  const auto progress = fx.OpenDatabase("userinfo.db").player().GetCurrAchievedInfo();
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->AchievedCutNo, 3 - 2) << "two cuts before its own end, as every ending is kept";
  EXPECT_EQ(progress->AchievedContentsText, "The End");
}

TEST(StoryScene, ClosingTheWindowStopsReadingUnderTheQuitConfirmation) {
  const StoryOutline story = ReadStoryOutline();
  const int cut = ThreeLinesInARow(story);
  ASSERT_GT(cut, 0);
  DemoFixture fx;
  // The six seconds matter: once the line is typed out, a key that got through would read on and
  // change the cut, whereas during typing it could be swallowed unnoticed. Return is pressed once
  // two frames after the quit request and again, with Space, half a second later, which covers
  // both the opening panel and the settled one. The last Return shows that the same key works
  // again after Escape.
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(6)
                                         .Quit()
                                         .Frames(2)
                                         .Key("Return")
                                         .Wait(0.5)
                                         .Key("Return")
                                         .Key("Space")
                                         .Frames(2)
                                         .Report("asked")
                                         .Key("Escape")
                                         .Wait(0.5)
                                         .Report("cancelled")
                                         .Key("Return")
                                         .Frames(2)
                                         .Report("read"),
                                     StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json asked = r.Report("asked");
  EXPECT_EQ(Director(asked, "cutNoNow"), cut) << "no key reads on under the confirmation";
  EXPECT_EQ(Field(asked, "UIPanel", "DirectorThemeUIRoot", "ReadingStateEn"), false);
  EXPECT_EQ(UiEntry(asked, "/TopBlock/QuitPanelMain@PopCtrl"), "In");
  const json cancelled = r.Report("cancelled");
  // Cancelling must switch reading back on without reading by itself, so the cut is compared here
  // before the next Return is sent.
  EXPECT_EQ(Field(cancelled, "UIPanel", "DirectorThemeUIRoot", "ReadingStateEn"), true);
  EXPECT_EQ(Director(cancelled, "cutNoNow"), cut);
  EXPECT_EQ(Director(r.Report("read"), "cutNoNow"), cut + 1) << "reading goes on once it is cancelled";
}

TEST(StoryScene, AGameWithoutAVideoServiceNeverShowsTheOfferAndReadsOn) {
  const StoryOutline story = ReadStoryOutline();
  const int board = story.NextSceneCut(0);
  ASSERT_GT(board, 0);
  ASSERT_TRUE(story.at(board - 1).pass) << "the run starts on a pass that leads onto the board by itself";
  {
    // The demo's setting, ads = none: waiting for the offer times out.
    DemoFixture fx;
    const PlaythroughResult r =
        fx.Run(Playthrough().UntilCut(board, 10).UntilField("UIRoot", kAdOfferShown, true, 8), StartAt(board - 1));
    // This run is meant to fail: the wait for the offer has to run out after 8 seconds. Exit code
    // 1 could have another cause, so the error text must name the time-out as well.
    EXPECT_EQ(r.exitCode, 1) << Describe(r);
    EXPECT_NE(r.err.find("timed out"), std::string::npos) << r.err;
  }
  // A new fixture and not a second run on the first one, because a repeated run on the same data
  // counts as a later visit to the board, where no offer is made in any case. No key or click is
  // sent, so the story has to get past the board by itself.
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough().UntilCut(board + 1, 15).Report("after"), StartAt(board - 1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Director(r.Report("after"), "isAllSysPause"), false);
}

TEST(StoryScene, AMovieHidesTheBoardAndBarAndTheMusicComesBackAfterIt) {
  const StoryOutline story = ReadStoryOutline();
  const int movie = story.Find(0, [](const StoryCut& c) { return !c.movie.empty(); });
  ASSERT_GT(movie, 0);
  const std::string music = story.MusicAt(movie);
  ASSERT_FALSE(music.empty()) << "music plays when the movie begins";
  // Each window size gets its own fixture, so the second pass does not start from progress or
  // files left by the first.
  for (const char* window : {"1920x1080", "1280x720"}) {
    SCOPED_TRACE(window);
    DemoFixture fx;
    const std::string size = window;
    // The run starts one cut before the movie because restoring a cut does not start its movie.
    // Nothing in the script reads on, so that cut must lead into the movie by itself within 15
    // seconds. The 60 seconds are the limit for the movie's whole length.
    const PlaythroughResult r = fx.Run(Playthrough()
                                           .UntilField("DirectorCtrl", "isPlayingOP", true, 15)
                                           .Wait(1.5)
                                           .Report("movie")
                                           .Screenshot("movie-" + size)
                                           .UntilField("DirectorCtrl", "isPlayingOP", false, 60)
                                           .Wait(1)
                                           .Report("after")
                                           .Screenshot("after-movie-" + size),
                                       [&] {
                                         // The window option has to be added to the list StartAt
                                         // returns, so the list is built in a lambda called on the
                                         // spot.
                                         auto args = StartAt(movie - 1);
                                         args.insert(args.end(), {"--window", size});
                                         return args;
                                       }());
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const json during = r.Report("movie");
    EXPECT_EQ(UiEntry(during, "/BtnDirectorBtm.shown"), false) << "the movie fills the screen";
    EXPECT_EQ(Field(during, "FullScreenMov", "VideoPlayer", "playing"), true);
    // The clip is compared and not the playing flag, since the BGM source may well be playing
    // during the movie, with the movie's sound.
    EXPECT_NE(Field(during, "BGM", "AudioSource", "clip"), "Sound/BGM/" + music) << "the movie's sound plays";
    const json after = r.Report("after");
    EXPECT_EQ(UiEntry(after, "/BtnDirectorBtm.shown"), true);
    EXPECT_EQ(Field(after, "BGM", "AudioSource", "clip"), "Sound/BGM/" + music);
    EXPECT_EQ(Field(after, "BGM", "AudioSource", "playing"), true);
    // A source can be playing and still be silent, so the volume is checked besides the clip and
    // the flag.
    EXPECT_GT(Field(after, "BGM", "AudioSource", "volume").get<double>(), 0);
    // The pictures are checked for being written, not for what they show.
    for (const std::string shot : {"movie-", "after-movie-"})
      EXPECT_TRUE(fs::exists(fx.out() / (shot + size + ".png"))) << shot;
  }
}

TEST(StoryScene, TheStorysSoundPausesWhileTheHouseVideoPlaysAndGoesOnAfterIt) {
  const StoryOutline story = ReadStoryOutline();
  // A board reached by a pass and followed by a line: the music of the line after the video is
  // the board's.
  int board = story.NextSceneCut(0);
  // Testing board > 0 first keeps at(board - 1) valid and ends the search when no further board is
  // found. If the boards were at 12 and 40 and cut 13 set music of its own, 12 would be passed
  // over for 40. Without the music condition, the clip could differ after the video for a reason
  // that has nothing to do with pausing.
  while (board > 0 && !(story.at(board - 1).pass && story.at(board + 1).movie.empty() && !story.at(board + 1).music &&
                        !story.at(board + 1).text().empty()))
    board = story.NextSceneCut(board);
  ASSERT_GT(board, 0);
  DemoFixture fx;
  ASSERT_TRUE(fx.SetGameSetting("ads", "local"));
  // Four seconds after the board the offer is up and can be clicked. The video report waits for
  // the log line of its start, not for a fixed time, because the pause is to be seen while the
  // video runs.
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilCut(board, 10)
                                         .Wait(4)
                                         .Report("offer")
                                         .Click("TopBlock/ADsPanelMain/PanelStruct/BtnOk")
                                         .UntilLog("HandleRewardBasedVideoStarted event received", 10)
                                         .Frames(3)
                                         .Report("video")
                                         .UntilLog("HandleRewardBasedVideoRewarded event received", 30)
                                         .Frames(3)
                                         .Report("watched"),
                                     StartAt(board - 1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  // The return type is a plain value, so the reference Field gives is copied and the result does
  // not depend on the report it was read from.
  const auto bgm = [&](const char* report, const char* field) {
    return Field(r.Report(report), "BGM", "AudioSource", field);
  };
  ASSERT_EQ(bgm("offer", "playing"), true) << "the scene's music plays under the offer";
  EXPECT_EQ(bgm("video", "playing"), false) << "and is paused under the video";
  // The same clip under the video shows that the music was paused in place and not exchanged for
  // another.
  EXPECT_EQ(bgm("video", "clip"), bgm("offer", "clip"));
  EXPECT_EQ(bgm("watched", "playing"), true) << "it goes on after the video";
  EXPECT_EQ(bgm("watched", "clip"), bgm("offer", "clip"));
}

// The cuts are 1 with bgm_dusk, 2 which switches it off, 3 with bgm_rain and 4 which leaves the
// music alone. Reading 2 and 3 almost together makes the new music begin while the old one is
// still fading out, the case in which the faded volume could stick.
TEST(StoryScene, NewMusicWithoutFadeInDuringAFadeOutPlaysAtTheSetVolume) {
  DemoFixture fx;
  const ProcessResult built = fx.BuildStory(
      fx.Write("music.story",
               "*\nscene 1 Start bg_dusk\n"
               "*\nname: Mori\ntext: Music.\nbgm isEnable=true clip=bgm_dusk loopEn=true isFadeIn=false\n"
               "*\nname: Mori\ntext: It fades.\nbgm isEnable=false clip=bgm_dusk loopEn=true isFadeIn=false\n"
               "*\nname: Mori\ntext: New music.\nbgm isEnable=true clip=bgm_rain loopEn=true isFadeIn=false\n"
               "*\nname: Mori\ntext: Still playing.\n*\nend\n"));
  ASSERT_EQ(built.exitCode, 0) << Describe(built);
  fx.SkipUnreadText();
  // The held key reads the fading cut and the next within a few frames of each other.
  const PlaythroughResult r = fx.Run(
      Playthrough().Wait(1).Report("start").Down("Left Ctrl").UntilCut(3, 5).Up("Left Ctrl").Wait(5).Report("later"),
      StartAt(1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& set = Field(r.Report("start"), "BGM", "AudioSource", "volume");
  // Were the set volume 0, a silent source would pass the final comparison too.
  ASSERT_GT(set.get<double>(), 0);
  const json later = r.Report("later");
  EXPECT_EQ(Field(later, "BGM", "AudioSource", "clip"), "Sound/BGM/bgm_rain");
  EXPECT_EQ(Field(later, "BGM", "AudioSource", "playing"), true);
  // The run waits five seconds after cut 3 before this report, which gives a fade left running
  // time to show in the volume.
  EXPECT_EQ(Field(later, "BGM", "AudioSource", "volume"), set) << "the volume the setting gives, not a faded one";
}

// Both lines name the same voice, mori_001, and differ in the speaker, stranger at cut 1 and mori
// at cut 2. The button's state therefore depends on the speaker and not on whether the sound
// exists.
TEST(StoryScene, TheReplayButtonShowsOnlyForAVoiceThatCanBePlayed) {
  DemoFixture fx;
  const ProcessResult built =
      fx.BuildStory(fx.Write("voices.story",
                             "*\nscene 1 Start bg_dusk\n"
                             "* l2dname=stranger l2dvoice=mori_001\nname: Stranger\ntext: Who speaks?\n"
                             "* l2dname=mori l2dvoice=mori_001\nname: Mori\ntext: I do.\n*\nend\n"));
  ASSERT_EQ(built.exitCode, 0) << Describe(built);
  const PlaythroughResult r =
      fx.Run(Playthrough().Wait(3).Report("stranger").Key("Return").Frames(2).Report("mori"), StartAt(1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const char* replay = "/BtnDirectorBtm/BtnReplayInTextBoard.shown";
  EXPECT_EQ(Director(r.Report("stranger"), "cutNoNow"), 1);
  // The test is "not true" and not "false", so an entry that is absent from the report passes as
  // well as one that is hidden.
  EXPECT_NE(UiEntry(r.Report("stranger"), replay), true) << "a voice no character speaks cannot be replayed";
  EXPECT_EQ(Director(r.Report("mori"), "cutNoNow"), 2);
  EXPECT_EQ(UiEntry(r.Report("mori"), replay), true);
}

TEST(StoryScene, SpaceAndAClickOnTheStageReadOnEscapeAndARightClickWorkTheInterface) {
  const StoryOutline story = ReadStoryOutline();
  const int cut = ThreeLinesInARow(story);
  ASSERT_GT(cut, 0);
  DemoFixture fx;
  // Each six-second wait lets a line finish typing, so that Space and then the stage click each
  // move one cut. The click goes to a point, not to a named object, because it is meant for the
  // stage and not for the text board. The second right click aims at BtnRestoreUI, since the first
  // has taken the board away. Half a second after each interface action lets its transition run
  // before the report.
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(6)
                                         .Key("Space")
                                         .Frames(2)
                                         .Report("space")
                                         .Wait(6)
                                         .ClickAt(960, 300)
                                         .Frames(2)
                                         .Report("stage")
                                         .Key("Escape")
                                         .Wait(0.5)
                                         .Report("menu")
                                         .Key("Escape")
                                         .Wait(0.5)
                                         .Report("menuClosed")
                                         .RightClick(kBoard)
                                         .Wait(0.5)
                                         .Report("hidden")
                                         .RightClick("BtnDirectorBtm/BtnRestoreUI")
                                         .Wait(0.5)
                                         .Report("restored"),
                                     StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Director(r.Report("space"), "cutNoNow"), cut + 1);
  EXPECT_EQ(Director(r.Report("stage"), "cutNoNow"), cut + 2);
  const auto ui = [&](const char* name, const char* field) {
    return Field(r.Report(name), "UIPanel", "DirectorThemeUIRoot", field);
  };
  EXPECT_EQ(ui("menu", "isMenuEn"), true);
  EXPECT_EQ(UiEntry(r.Report("menu"), "/BtnDirectorBtm@MenuCtrl"), "MenuIn");
  EXPECT_EQ(ui("menuClosed", "isMenuEn"), false);
  EXPECT_EQ(ui("menuClosed", "ReadingStateEn"), true);
  EXPECT_EQ(UiEntry(r.Report("hidden"), "@mainCtrl"), "DirectorTextOut");
  EXPECT_EQ(ui("hidden", "ReadingStateEn"), false);
  EXPECT_EQ(UiEntry(r.Report("restored"), "@mainCtrl"), "DirectorTextIn");
  EXPECT_EQ(ui("restored", "ReadingStateEn"), true);
  // The two reads account for cut + 2; the two Escapes and the two right clicks must add nothing
  // to it.
  EXPECT_EQ(Director(r.Report("restored"), "cutNoNow"), cut + 2) << "none of it read on";
}

TEST(StoryScene, TheSkipButtonSkipsToTheNextSceneBoardWhileItIsLit) {
  const StoryOutline story = ReadStoryOutline();
  // NextSceneCut(-1) gives the first board of the story, and the search for a named line begins on
  // the cut after it. With that board at 0, the search starts at 1. Starting past the board keeps
  // it from stopping the skip at once.
  const int start = story.Find(story.NextSceneCut(-1) + 1, [](const StoryCut& c) { return !c.name().empty(); });
  const int board = story.NextSceneCut(start);
  ASSERT_GT(start, 0);
  // More than ten cuts must lie between start and board, so that arriving there takes real
  // skipping and not a read or two.
  ASSERT_GT(board, start + 10);
  for (const char* window : {"1920x1080", "1280x720"}) {
    SCOPED_TRACE(window);
    DemoFixture fx;
    fx.SkipUnreadText();
    const std::string size = window;
    // A single click has to keep the skipping going up to the board, unlike the key, which is held
    // down. The screenshot is taken half a second after the click and before the wait for the
    // board, to catch the bar with the button in use.
    const PlaythroughResult r = fx.Run(Playthrough()
                                           .Wait(1)
                                           .Click("BtnDirectorBtm/BtnSkipText")
                                           .Wait(0.5)
                                           .Screenshot("bar-skip-" + size)
                                           .UntilCut(board, 60)
                                           .Report("reached"),
                                       {"--scene", "gamestart", "--cut", std::to_string(start), "--window", size});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const json reached = r.Report("reached");
    // Skip mode is still on at the board, so it was the board that held the story and not the mode
    // running out.
    EXPECT_EQ(Director(reached, "skipMode"), true);
    EXPECT_EQ(Director(reached, "lastCutNo"), board) << "the story was read cut by cut up to the board";
    EXPECT_EQ(UiEntry(reached, "/BtnDirectorBtm/BtnSkipText.shown"), true);
    EXPECT_TRUE(fs::exists(fx.out() / ("bar-skip-" + size + ".png")));
  }
}

TEST(StoryLint, AVoiceOfASpeakerWhoIsNoCharacterIsReportedAtItsLine) {
  DemoFixture fx;
  // The file changed belongs to the fixture's game, which leaves the demo's own file as it was for
  // the second lint below.
  const fs::path file = fx.game() / "story" / "02_rain.story";
  std::string text = ReadText(file);
  const std::string voiced = "* l2dname=ruri l2dvoice=";
  const size_t at = text.find(voiced);
  ASSERT_NE(at, std::string::npos);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  text.replace(at, voiced.size(), "* l2dname=ruuri l2dvoice=");
  fx.Write("game/story/02_rain.story", text);
  const ProcessResult linted = RunKoma({"lint", fx.game().string()});
  EXPECT_NE(linted.exitCode, 0);
  EXPECT_NE(linted.err.find("02_rain.story:" + std::to_string(line) + ": voice"), std::string::npos) << linted.err;
  EXPECT_NE(linted.err.find("\"ruuri\", which is no character"), std::string::npos) << linted.err;
  // The demo without the changed name must pass, which ties the complaint above to the misspelt
  // speaker and not to something else in the story.
  const ProcessResult demo = RunKoma({"lint", DemoGame().string()});
  EXPECT_EQ(demo.exitCode, 0) << Describe(demo);
}

}  // namespace
}  // namespace koma::e2e
