// The demo story played by `koma play --headless` with input scripts, judged by its state
// reports: a held Left Ctrl skipping to the next scene board, the rewarded video of a scene
// board (offered on a first visit, shown at once on a later one), the stage restored at a cut
// handed over, auto mode waiting for a voice, the ending and the progress it records; and
// autoplay, which skips the story's movie and watches an offered video to its end.
#include <string>
#include <vector>

#include "game/data/data_service.h"
#include "tests/e2e/demo_story.h"
#include "tools/play/play_config.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The options of a run whose story scene starts at `cut`.
std::vector<std::string> StartAt(int cut) { return {"--scene", "gamestart", "--cut", std::to_string(cut)}; }

const json& CursorField(const json& report, const std::string& field) {
  return Field(report, "DataBase", "DataLink", field);
}

// The scene marker above `cut` as the cursor should report it.
void ExpectSceneOf(const StoryOutline& story, int cut, const json& report) {
  const int sceneCut = story.SceneCutOf(cut);
  ASSERT_GE(sceneCut, 0) << "cut " << cut << " lies before every scene marker";
  EXPECT_EQ(CursorField(report, "sceneNo"), story.at(sceneCut).sceneNo) << "cut " << cut;
  EXPECT_EQ(CursorField(report, "sceneName"), story.at(sceneCut).sceneName) << "cut " << cut;
}

// Whether some voice source of the stage plays `voice`.
bool VoicePlaying(const json& report, const std::string& voice) {
  for (const char* source : {"CharaVoice", "L2DM_mori", "L2DM_ruri"})
    if (Field(report, source, "AudioSource", "clip") == "Sound/Voice/" + voice &&
        Field(report, source, "AudioSource", "playing") == true)
      return true;
  return false;
}

// The `active` flag of an object anywhere in a report; null when there is no such object.
json ActiveOf(const json& report, const std::string& object) {
  const json* o = FindObject(report["objects"], object);
  return o ? (*o)["active"] : json();
}

const char* kRewarded = "HandleRewardBasedVideoRewarded event received for 1 house";
const char* kAdOffer = "/TopBlock/ADsPanelMain";

TEST(StoryPlay, HoldingLeftCtrlSkipsTheLinesUpToTheNextSceneBoardAndStopsThere) {
  const StoryOutline story = ReadStoryOutline();
  // From the first line after the first scene's board.
  const int start = story.Find(story.NextSceneCut(-1) + 1, [](const StoryCut& c) { return !c.name().empty(); });
  const int board = story.NextSceneCut(start);
  ASSERT_GT(start, 0);
  ASSERT_GT(board, start + 10);
  DemoFixture fx;
  fx.SkipUnreadText();
  // Nothing but the held key advances a scripted run.
  const PlaythroughResult r = fx.Run(
      Playthrough().Down("Left Ctrl").UntilCut(board, 60).Report("reached").Wait(1).Report("held").Up("Left Ctrl"),
      StartAt(start));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json reached = r.Report("reached");
  EXPECT_EQ(Director(reached, "lastCutNo"), board) << "the story was advanced cut by cut up to the board";
  EXPECT_EQ(Director(reached, "sceneInfoIn"), true);
  EXPECT_EQ(UiEntry(reached, "@mainCtrl"), "SceneShowBoardOnInside");
  ExpectSceneOf(story, board, reached);
  const json held = r.Report("held");
  EXPECT_EQ(Director(held, "cutNoNow"), board) << "the key does not pass the board";
  EXPECT_EQ(Director(held, "sceneInfoIn"), true);
  EXPECT_EQ(UiEntry(held, "@mainCtrl"), "SceneShowBoardOnInside");
}

TEST(StoryPlay, ASceneBoardOffersTheVideoOnAFirstVisitAndShowsItAtOnceOnALaterOne) {
  const StoryOutline story = ReadStoryOutline();
  const int board = story.NextSceneCut(0);
  ASSERT_GT(board, 0);
  ASSERT_TRUE(story.at(board - 1).pass) << "the run starts on a pass that leads onto the board by itself";
  DemoFixture fx;
  ASSERT_TRUE(fx.SetGameSetting("ads", "local"));

  // First visit: the offer stays up, and the story waits, until the video has been watched.
  PlaythroughResult r = fx.Run(Playthrough()
                                   .UntilCut(board, 10)
                                   .Wait(4)
                                   .Report("offer")
                                   .Wait(2)
                                   .Report("waiting")
                                   .Click("TopBlock/ADsPanelMain/PanelStruct/BtnOk")
                                   .Frames(3)
                                   .Report("video")
                                   .UntilLog(kRewarded, 30)
                                   .Frames(3)
                                   .Report("watched"),
                               StartAt(board - 1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  for (const char* name : {"offer", "waiting"}) {
    const json report = r.Report(name);
    EXPECT_EQ(Director(report, "cutNoNow"), board) << name;
    EXPECT_EQ(Director(report, "isAllSysPause"), true) << name;
    EXPECT_EQ(UiEntry(report, std::string(kAdOffer) + "@PopCtrl"), "In") << name;
  }
  const json video = r.Report("video");
  EXPECT_EQ(Field(video, "ExtraSystem", "GGAdCtrl", "isAdsShowed"), true);
  EXPECT_EQ(ActiveOf(video, "HouseAdOverlay"), true);
  EXPECT_EQ(Director(video, "cutNoNow"), board);
  const json watched = r.Report("watched");
  EXPECT_EQ(Director(watched, "cutNoNow"), board + 1) << "the story goes on after the video";
  EXPECT_EQ(Director(watched, "isAllSysPause"), false);
  EXPECT_EQ(UiEntry(watched, std::string(kAdOffer) + "@PopCtrl"), "Out");

  // A later visit (the same data directory): no offer; the video shows at once, and closing
  // it early is enough for the story to go on.
  r = fx.Run(Playthrough()
                 .UntilCut(board, 10)
                 .UntilLog("HandleRewardBasedVideoOpened event received", 10)
                 .Frames(3)
                 .Report("again")
                 .Key("Escape")
                 .Frames(3)
                 .Report("closed"),
             StartAt(board - 1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json again = r.Report("again");
  EXPECT_EQ(Director(again, "cutNoNow"), board);
  EXPECT_EQ(Director(again, "isAllSysPause"), true);
  EXPECT_EQ(ActiveOf(again, "HouseAdOverlay"), true);
  EXPECT_TRUE(UiEntry(again, std::string(kAdOffer) + ".shown").is_null()) << "no offer on a later visit";
  const json closed = r.Report("closed");
  EXPECT_EQ(Field(closed, "ExtraSystem", "GGAdCtrl", "isRewardGet"), false);
  EXPECT_EQ(Director(closed, "cutNoNow"), board + 1);
  EXPECT_EQ(Director(closed, "isAllSysPause"), false);
}

TEST(StoryPlay, ANewGameStartsAtCutZeroAndClicksAdvanceOnlyOnceTheLineIsTyped) {
  const StoryOutline story = ReadStoryOutline();
  DemoFixture fresh;
  const PlaythroughResult started = fresh.Run(Playthrough().Frames(1).Report("first"), {"--scene", "gamestart"});
  ASSERT_EQ(started.exitCode, 0) << Describe(started);
  EXPECT_EQ(Director(started.Report("first"), "cutNoNow"), 0);

  const int cut = story.Find(1, [](const StoryCut& c) { return !c.text().empty(); });
  ASSERT_GT(cut, 0);
  ASSERT_FALSE(story.at(cut + 1).text().empty());
  DemoFixture fx;
  const std::string board = "BtnDirectorBtm/DirectorText";
  // A click while the restored line types only speeds it up; once typed, a click advances; the
  // wheel towards the screen then shows the line before in the backlog colour.
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(0.2)
                                         .Click(board)
                                         .Frames(2)
                                         .Report("typing")
                                         .Wait(6)
                                         .Click(board)
                                         .Frames(2)
                                         .Report("advanced")
                                         .Wait(6)
                                         .Wheel(1)
                                         .Frames(2)
                                         .Report("back"),
                                     StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Director(r.Report("typing"), "cutNoNow"), cut);
  EXPECT_EQ(Director(r.Report("advanced"), "cutNoNow"), cut + 1);
  EXPECT_EQ(UiEntry(r.Report("back"), "/BtnDirectorBtm/DirectorText/Text.text"),
            "[color=#F7CD83]" + story.at(cut).text() + "[/color]");
  EXPECT_EQ(Director(r.Report("back"), "cutNoNow"), cut + 1);
}

TEST(StoryPlay, ACutHandedOverIsRestoredWithItsSceneMusicAndLine) {
  const StoryOutline story = ReadStoryOutline();
  ASSERT_GT(story.jumpTarget, 0);
  ASSERT_GT(story.MiddleLine(), 0);
  for (const int cut : {story.MiddleLine(), story.jumpTarget}) {
    SCOPED_TRACE("cut " + std::to_string(cut));
    const StoryCut& expected = story.at(cut);
    ASSERT_FALSE(expected.text().empty());
    DemoFixture fx;
    // Long enough for the line to be typed out; nothing advances a scripted run.
    const PlaythroughResult r = fx.Run(Playthrough().Wait(2.5).Report("restored"), StartAt(cut));
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const json restored = r.Report("restored");
    EXPECT_EQ(Director(restored, "cutNoNow"), cut);
    EXPECT_EQ(CursorField(restored, "CutNo"), cut);
    ExpectSceneOf(story, cut, restored);
    ASSERT_FALSE(story.MusicAt(cut).empty());
    EXPECT_EQ(Field(restored, "BGM", "AudioSource", "clip"), "Sound/BGM/" + story.MusicAt(cut));
    EXPECT_EQ(Field(restored, "BGM", "AudioSource", "playing"), true);
    EXPECT_EQ(UiEntry(restored, "/BtnDirectorBtm/DirectorText/Text.text"), expected.text());
    EXPECT_EQ(UiEntry(restored, "/BtnDirectorBtm/DirectorText/Name.text"), expected.name());
    if (!expected.voice.empty() && !expected.name().empty()) {
      EXPECT_TRUE(VoicePlaying(restored, expected.voice));
    }
    // A restore never starts a movie.
    EXPECT_EQ(Field(restored, "FullScreenMov", "VideoPlayer", "playing"), false);
    EXPECT_EQ(Field(restored, "MovCamera", "Camera", "enabled"), false);
  }
}

TEST(StoryPlay, AutoModeAdvancesFromAVoicedLineOnlyOnceItsVoiceHasEnded) {
  const StoryOutline story = ReadStoryOutline();
  const auto voiceSeconds = [](const StoryCut& c) {
    return MediaSeconds(DemoGame() / "Sound" / "Voice", c.voice, false);
  };
  // The restore puts the line on the board and starts its voice 0.1 s after the start; the
  // line is typed out by typedAt. A voiced line from the middle of the story whose voice goes on
  // more than a second after that tells the two waits apart.
  const double typedAt = 2.25;
  const int cut = story.Find(story.MiddleLine(), [&](const StoryCut& c) {
    return !c.voice.empty() && !c.name().empty() && 0.1 + voiceSeconds(c) - 0.25 - typedAt > 1;
  });
  ASSERT_GT(cut, 0);
  const std::string voice = story.at(cut).voice;
  const double voiceEnd = 0.1 + voiceSeconds(story.at(cut));
  const double voicedAt = voiceEnd - 0.25;
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(0.75)
                                         .Click("BtnDirectorBtm/BtnAutoText")
                                         .Wait(typedAt - 0.75 - 2.0 / 60)
                                         .Report("typed")
                                         .Wait(voicedAt - typedAt)
                                         .Report("voiced")
                                         .UntilCut(cut + 1, 30)
                                         .Report("advanced"),
                                     StartAt(cut));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json typed = r.Report("typed"), voiced = r.Report("voiced"), advanced = r.Report("advanced");
  EXPECT_EQ(Director(typed, "autoMode"), true);
  EXPECT_EQ(Field(typed, "UIPanel", "TypeWriterEffect", "isActive"), false) << "the line is typed out";
  // More than the auto-mode wait of 0.8 s after the typing, the voice still holds the line.
  for (const json* report : {&typed, &voiced}) {
    EXPECT_EQ(Director(*report, "cutNoNow"), cut);
    EXPECT_TRUE(VoicePlaying(*report, voice));
  }
  EXPECT_GT(voiced["time"].get<double>() - typed["time"].get<double>(), 0.8);
  EXPECT_NEAR(advanced["time"].get<double>(), voiceEnd + 0.8, 0.1);
}

TEST(StoryPlay, TheEndShowsItsBoardAndNineSecondsLaterRecordsTheEndTwoCutsBeforeIt) {
  const StoryOutline story = ReadStoryOutline();
  const int end = story.Find(0, [](const StoryCut& c) { return c.end; });
  ASSERT_GT(end, 2);
  ASSERT_TRUE(story.at(end - 1).pass) << "the run starts on a pass that leads onto the end by itself";
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilCut(end, 10)
                                         .Report("end")
                                         .Wait(8.8)
                                         .Report("before")
                                         .UntilScene("loadingscene", 5)
                                         .Report("title"),
                                     StartAt(end - 1));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json atEnd = r.Report("end"), before = r.Report("before"), title = r.Report("title");
  EXPECT_EQ(Director(atEnd, "isTheEnd"), true);
  EXPECT_EQ(UiEntry(atEnd, "@mainCtrl"), "SceneShowBoardOnEnd");
  EXPECT_EQ(UiEntry(before, "@mainCtrl"), "SceneShowBoardOnEnd");
  EXPECT_EQ(before["scene"], "gamestart");
  EXPECT_NEAR(title["time"].get<double>() - atEnd["time"].get<double>(), 9, 2.0 / 60);

  // The continue record of the player database, read as the game reads it.
  game::DataService records = fx.OpenDatabase("userinfo.db");
  const auto progress = records.player().GetCurrAchievedInfo();
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->AchievedCutNo, end - 2);
  EXPECT_EQ(progress->AchievedContentsText, "The End");
  const StoryCut& lastScene = story.at(story.SceneCutOf(end));
  EXPECT_EQ(progress->AchievedSceneNo, lastScene.sceneNo);
  EXPECT_EQ(progress->AchievedSceneName, lastScene.sceneName);
}

TEST(StoryAutoplay, SkipsTheStorysMovie) {
  const StoryOutline story = ReadStoryOutline();
  const int movie = story.Find(0, [](const StoryCut& c) { return !c.movie.empty(); });
  ASSERT_GT(movie, 0);
  const double movieSeconds = MediaSeconds(DemoGame() / "Video", story.at(movie).movie, true);
  ASSERT_GT(movieSeconds, 1);
  DemoFixture fx;
  // The story marks no progress while a movie plays, so had the movie played, the run would
  // have stopped on it, the movie's length after the line before it.
  const fs::path last = fx.out() / "last.json";
  const ProcessResult r =
      RunKoma(fx.Play({"--autoplay", "--scene", "gamestart", "--cut", std::to_string(movie - 1), "--autoplay-limit",
                       std::to_string(movieSeconds), "--report", last.string()}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json report = ReadJson(last);
  ASSERT_TRUE(report.is_object());
  EXPECT_GT(Director(report, "cutNoNow"), movie) << "the story went on past the movie";
  EXPECT_EQ(Director(report, "isPlayingOP"), false);
  EXPECT_EQ(Field(report, "FullScreenMov", "VideoPlayer", "clip"), "Video/" + story.at(movie).movie)
      << "the movie was started";
  EXPECT_EQ(Field(report, "FullScreenMov", "VideoPlayer", "playing"), false);
  EXPECT_EQ(Field(report, "MovCamera", "Camera", "enabled"), false);
}

TEST(StoryAutoplay, AcceptsTheVideoOfferedAtASceneBoardAndWatchesItToItsEnd) {
  const StoryOutline story = ReadStoryOutline();
  const int board = story.NextSceneCut(0);
  ASSERT_GT(board, 0);
  DemoFixture fx;
  ASSERT_TRUE(fx.SetGameSetting("ads", "local"));
  const fs::path last = fx.out() / "last.json";
  const ProcessResult r = RunKoma(fx.Play({"--autoplay", "--scene", "gamestart", "--cut", std::to_string(board - 1),
                                           "--autoplay-limit", "20", "--report", last.string()}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const std::string log = ReadText(fx.data() / "koma.log");
  size_t at = 0;
  for (const char* line :
       {"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received", kRewarded,
        "HandleRewardBasedVideoClosed event received"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " missing or out of order in\n" << log;
  }
  const json report = ReadJson(last);
  ASSERT_TRUE(report.is_object());
  EXPECT_GT(Director(report, "cutNoNow"), board + 1) << "the story went on after the video";
  EXPECT_EQ(Director(report, "isAllSysPause"), false);
}

}  // namespace
}  // namespace koma::e2e
