// The director's core loop on a real story scene: the restore, the advance and its markers,
// the timers of passes, auto mode and skipping (the Control keys and the skip button), the
// wheel's scroll-back, Space and clicks on the stage, the scene board with its rewarded video
// (offered only once one has loaded, the story's sound paused while it shows), the replay
// button only for a voice that plays, and the ending, past which nothing advances.
#include <functional>
#include <string>

#include "game/data/player/pref_keys.h"
#include "tests/game/director/director_loop_test_support.h"
#include "toolkit/core/ui_root.h"

namespace koma::game::testing {
namespace {

using services::ads::RewardedVideoEventType;

// Cut 0 a scene marker; 1 a voiced line of mori; 2, 4 lines; 3 a pass of 2; 5 a line that
// jumps to 40 (with a background at 30 and music from 35); 41 a second scene; 43 the end.
std::string MainStory() {
  std::string s =
      "* \nscene 1 Dawn scene01\n"
      "* l2dname=mori l2dvoice=v_mori\nname: Mori\nall: Good morning.\n"
      "*\nname: Ruri\nall: Hello.\n"
      "*\npass 2\n"
      "*\nname: Mori\nall: After the pass.\n"
      "*\nname: Ruri\nall: Jump now.\ngoto: forty\n";
  for (int cut = 6; cut < 40; ++cut) {
    s += "*\nname: Ruri\nall: Line " + std::to_string(cut) + ".\n";
    if (cut == 30) s += "bg image=bg_b\n";
    if (cut == 35) s += "bgm isEnable=true clip=theme loopEn=true isFadeIn=true\n";
  }
  s += "* forty\nname: Mori\nall: Line forty.\n"
       "*\nscene 2 Noon scene01\n"
       "*\nname: Ruri\nall: After the second scene.\n"
       "*\nend\n";
  return s;
}

class CoreLoopTest : public DirectorLoopTest {
 protected:
  void SetUp() override {
    story = MainStory();
    voices = {{"v_mori", 2.0}};
  }
  // The "skip unread text" switch on: skipping goes past lines not read yet.
  void SkipUnreadText() { engine->prefs.SetInt(pref_keys::kSkipUnreadEn, 1); }
  // From a new game to the first line, with its scene board passed.
  void ToFirstLine() {
    ASSERT_GE(FramesUntil([&] { return cursor->GetCutNo() == 1; }), 0);
  }
};

TEST_F(CoreLoopTest, NewGameRestoresCutZeroAndPassesItsBoardWithoutAVideo) {
  Start();
  const int loadsAtStart = ads->loads;  // the ad component's own first request
  EXPECT_LE(director->reading().cutNoNow, 1);
  EXPECT_FALSE(director->gate().isADon());  // cut 0 asks for no video
  ToFirstLine();
  EXPECT_FALSE(director->gate().sceneInfoIn());
  EXPECT_FALSE(director->reading().isForcedNonActive);
  EXPECT_FALSE(director->gate().isAllSysPause());
  EXPECT_EQ(cursor->GetSceneNo(), 1);
  EXPECT_TRUE(records->GetAchievedInfoByScene(1).has_value()) << "the scene is recorded as reached";
  EXPECT_EQ(ads->loads, loadsAtStart);
}

TEST_F(CoreLoopTest, AClickAdvancesOnlyOnceTheLineIsTyped) {
  Start();
  ToFirstLine();
  ASSERT_TRUE(typewriter->isEnable());
  director->onClickForRefresh();
  Frame();
  EXPECT_EQ(cursor->GetCutNo(), 1) << "a click while typing keeps the line";
  ClickWhenIdle();
  EXPECT_EQ(cursor->GetCutNo(), 2);
  EXPECT_EQ(director->reading().cutNoNow, 2);
  EXPECT_EQ(director->reading().lastCutNo, 2);
  EXPECT_TRUE(director->reading().intoNewCut);
}

TEST_F(CoreLoopTest, AnAdvanceStopsTheVoiceAndAUnvoicedLineHidesTheReplay) {
  Start();
  ToFirstLine();
  EXPECT_TRUE(Source("L2DM_mori")->isPlaying());
  EXPECT_EQ(Source("L2DM_mori")->clip(), "Sound/Voice/v_mori");
  EXPECT_TRUE(director->IsVoicePlaying());
  ClickWhenIdle();
  EXPECT_FALSE(Source("L2DM_mori")->isPlaying());
  EXPECT_FALSE(director->IsVoicePlaying());
}

TEST_F(CoreLoopTest, APassOfTimeTwoLastsOneSecond) {
  Start();
  ToFirstLine();
  ClickWhenIdle();  // cut 2
  UntilIdle();
  director->onClickForRefresh();  // cut 3, the pass
  ASSERT_EQ(cursor->GetCutNo(), 3);
  EXPECT_TRUE(director->reading().passMode);
  EXPECT_TRUE(director->reading().isForcedNonActive);
  const int frames = FramesUntil([&] { return cursor->GetCutNo() == 4; });
  EXPECT_NEAR(frames * kFrame, 1.0, 2 * kFrame);
  EXPECT_EQ(Text().find("After the pass"), std::string::npos) << "typing starts from the first character";
}

TEST_F(CoreLoopTest, ClicksReturnAndTheWheelDoNothingDuringAPass) {
  Start();
  ToFirstLine();
  ClickWhenIdle();
  UntilIdle();
  director->onClickForRefresh();
  ASSERT_EQ(cursor->GetCutNo(), 3);
  director->onClickForRefresh();
  Frame([](engine::Input& in) {
    in.KeyDown(engine::Key::kReturn);
    in.Wheel(-1);
  });
  EXPECT_EQ(cursor->GetCutNo(), 3);
}

TEST_F(CoreLoopTest, LeftCtrlHeldSkipsToTheNextSceneBoard) {
  Start();
  SkipUnreadText();
  ToFirstLine();
  const auto hold = [](engine::Input& in) { in.KeyDown(engine::Key::kLeftCtrl); };
  const int frames = FramesUntil([&] { return director->gate().sceneInfoIn(); }, 4000, hold);
  ASSERT_GE(frames, 0);
  EXPECT_EQ(cursor->GetCutNo(), 41) << "the jump at 5 leads to 40, then the scene at 41";
  EXPECT_TRUE(director->gate().isADon()) << "a scene reached by advancing asks for a video";
  Frames(30, hold);
  EXPECT_EQ(cursor->GetCutNo(), 41) << "the skip waits for the video";
}

TEST_F(CoreLoopTest, AutoModeAdvancesAfterTheVoiceHasEnded) {
  Start();
  ToFirstLine();
  director->SetAutoMode(true);
  const int frames = FramesUntil([&] { return cursor->GetCutNo() == 2; });
  // The voice lasts 2 s from the line's start; the wait of 0.8 s counts from its end.
  EXPECT_GE(frames * kFrame, 2.0 + 0.8 - 0.2);
  EXPECT_LE(frames * kFrame, 2.0 + 0.8 + 0.2);
  director->onClickForRefresh();
  Frame();
  EXPECT_EQ(cursor->GetCutNo(), 2) << "a click in auto mode does nothing";
}

TEST_F(CoreLoopTest, AJumpToFortyRestoresTheStageThere) {
  Start();
  ToFirstLine();
  for (int cut = 2; cut <= 5; ++cut) {
    UntilIdle();
    if (cursor->GetCutNo() == 3) ASSERT_GE(FramesUntil([&] { return cursor->GetCutNo() == 4; }), 0);
    else director->onClickForRefresh();
  }
  ASSERT_EQ(cursor->GetCutNo(), 40);
  EXPECT_EQ(director->reading().cutNoNow, 40);
  ASSERT_TRUE(director->records().bgInfo.has_value());
  EXPECT_EQ(director->records().bgInfo->image, "bg_b");
  EXPECT_FALSE(director->records().bgInfo->isFadeIn);
  ASSERT_TRUE(director->records().bgmInfo.has_value());
  EXPECT_FALSE(director->records().bgmInfo->isFadeIn) << "the restore plays the music without fade-in";
  EXPECT_TRUE(Source("BGM")->isPlaying());
  EXPECT_EQ(Source("BGM")->clip(), "Sound/BGM/theme");
  EXPECT_FALSE(director->sound().fades().bgmFadeIn);
  UntilIdle();
  EXPECT_EQ(Text(), "Line forty.");
}

TEST_F(CoreLoopTest, AHandOverRestoresTheStageAtItsCut) {
  handOverCut = 38;
  Start();
  EXPECT_EQ(director->reading().cutNoNow, 38);
  ASSERT_TRUE(director->records().bgInfo.has_value());
  EXPECT_EQ(director->records().bgInfo->image, "bg_b");
  EXPECT_TRUE(Source("BGM")->isPlaying());
  UntilIdle();
  EXPECT_EQ(Text(), "Line 38.");
}

TEST_F(CoreLoopTest, TheWheelScrollsBackInColourAndAClickBringsTheLineBack) {
  handOverCut = 8;  // text number 6
  Start();
  UntilIdle();
  Frame([](engine::Input& in) { in.Wheel(1); });
  EXPECT_EQ(director->reading().textNoForRoll, director->reading().currTextNo - 1);
  EXPECT_EQ(Text(), "[color=#F7CD83]Line 7.[/color]");
  Frame([](engine::Input& in) { in.Wheel(1); });
  EXPECT_EQ(Text(), "[color=#F7CD83]Line 6.[/color]");
  Frame([](engine::Input& in) { in.Wheel(-1); });
  EXPECT_EQ(Text(), "[color=#F7CD83]Line 7.[/color]") << "wheel down shows one line later";
  EXPECT_EQ(cursor->GetCutNo(), 8);
  director->onClickForRefresh();
  Frame();
  EXPECT_EQ(Text(), "Line 8.") << "a click brings the current line back without advancing";
  EXPECT_EQ(cursor->GetCutNo(), 8);
  Frame([](engine::Input& in) { in.Wheel(-1); });
  EXPECT_EQ(cursor->GetCutNo(), 9) << "at the current line wheel down advances";
}

TEST_F(CoreLoopTest, WheelUpAtTheFirstTextStaysThere) {
  Start();
  ToFirstLine();
  UntilIdle();
  Frame([](engine::Input& in) { in.Wheel(1); });
  EXPECT_EQ(director->reading().textNoForRoll, 0);
  EXPECT_EQ(Text(), "Good morning.");
  EXPECT_EQ(director->reading().textNoRolling, 0);
}

TEST_F(CoreLoopTest, ASceneReachedForTheFirstTimeOffersTheVideoAndWaitsForTheReward) {
  handOverCut = 40;
  Start();
  UntilIdle();
  const int loadsBefore = ads->loads;
  director->onClickForRefresh();  // cut 41, the scene marker
  ASSERT_TRUE(director->gate().sceneInfoIn());
  EXPECT_TRUE(director->gate().isADon());
  EXPECT_EQ(ads->loads, loadsBefore + 1);
  ASSERT_GE(FramesUntil([&] { return !director->gate().sceneInfoIn(); }), 0);
  EXPECT_FALSE(director->gate().isADCanBeSkiped());
  Frames(120);
  EXPECT_TRUE(director->gate().isAllSysPause());
  EXPECT_EQ(cursor->GetCutNo(), 41) << "the story waits for the reward";
  ads->Raise(RewardedVideoEventType::kLoaded);
  Frame();
  director->ToShowAds();  // the offer's OK
  EXPECT_EQ(ads->shows, 1);
  ads->Raise(RewardedVideoEventType::kOpened);
  Frames(10);
  EXPECT_TRUE(director->gate().isAllSysPause()) << "the video shows";
  EXPECT_EQ(cursor->GetCutNo(), 41);
  ads->Raise(RewardedVideoEventType::kRewarded);
  ASSERT_GE(FramesUntil([&] { return cursor->GetCutNo() == 42; }, 10), 0);
  EXPECT_FALSE(director->gate().isAllSysPause());
}

TEST_F(CoreLoopTest, TheEndShowsItsBoardThenRecordsTheProgressOnceAndAsksForTheTitle) {
  handOverCut = 42;
  Start();
  UntilIdle();
  director->onClickForRefresh();  // cut 43, the end
  ASSERT_TRUE(director->ending().isTheEnd());
  Wait(8.9);
  EXPECT_EQ(loadingSwitch->requests, 0);
  Wait(0.2);
  EXPECT_EQ(loadingSwitch->requests, 1);
  Wait(1);
  EXPECT_EQ(loadingSwitch->requests, 1) << "the hand-over is made once";
  const auto progress = records->GetCurrAchievedInfo();
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->AchievedCutNo, 43 - UserIOLink::kEndingCutsBack);
  EXPECT_EQ(progress->AchievedContentsText, "The End");
}

TEST_F(CoreLoopTest, NothingAdvancesPastTheEndAndTheEndIsRecordedAtItsOwnCut) {
  story = MainStory() + "*\nname: Ruri\nall: Another ending's first line.\n";
  handOverCut = 42;
  Start();
  UntilIdle();
  director->onClickForRefresh();  // cut 43, the end
  ASSERT_TRUE(director->ending().isTheEnd());
  const auto onStage = [](engine::Input& in) {
    in.Pointer({960, 300});
    in.MouseDown(engine::MouseButton::kLeft);
  };
  const std::function<void(engine::Input&)> tries[] = {
      [](engine::Input& in) { in.KeyDown(engine::Key::kReturn); },
      [](engine::Input& in) { in.KeyDown(engine::Key::kSpace); },
      [](engine::Input& in) { in.Wheel(-1); },
      onStage,
  };
  for (const auto& input : tries) {
    director->onClickForRefresh();
    Frame(input);
    Frame([](engine::Input& in) {
      in.KeyUp(engine::Key::kReturn);
      in.KeyUp(engine::Key::kSpace);
      in.MouseUp(engine::MouseButton::kLeft);
    });
  }
  director->SetAutoMode(true);
  Wait(2);
  director->SetAutoMode(false);
  Frames(60, [](engine::Input& in) { in.KeyDown(engine::Key::kLeftCtrl); });
  Frame([](engine::Input& in) { in.KeyUp(engine::Key::kLeftCtrl); });
  director->SetSkipMode(true);
  Wait(2);
  EXPECT_EQ(cursor->GetCutNo(), 43);
  EXPECT_EQ(director->reading().cutNoNow, 43);
  ASSERT_GE(FramesUntil([&] { return loadingSwitch->requests > 0; }), 0);
  Wait(1);
  EXPECT_EQ(loadingSwitch->requests, 1);
  const auto progress = records->GetCurrAchievedInfo();
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->AchievedCutNo, 43 - UserIOLink::kEndingCutsBack) << "recorded at the end's own cut";
}

TEST_F(CoreLoopTest, SpaceAndAClickOnTheStageAdvanceAndAPressOnTheBarDoesNot) {
  handOverCut = 8;
  Start();
  UntilIdle();
  Frame([](engine::Input& in) { in.KeyDown(engine::Key::kSpace); });
  Frame([](engine::Input& in) { in.KeyUp(engine::Key::kSpace); });
  EXPECT_EQ(cursor->GetCutNo(), 9) << "Space advances as Return does";
  UntilIdle();
  Frame([](engine::Input& in) {
    in.Pointer({960, 300});
    in.MouseDown(engine::MouseButton::kLeft);
  });
  Frame([](engine::Input& in) { in.MouseUp(engine::MouseButton::kLeft); });
  EXPECT_EQ(cursor->GetCutNo(), 10) << "a click where no UI lies advances";
  UntilIdle();
  const auto bar = toolkit::UIRoot::Of(*engine->scene())->Locate("BtnDirectorBtm/BtnMenu");
  ASSERT_TRUE(bar.has_value());
  Frame([&](engine::Input& in) {
    in.Pointer(*bar);
    in.MouseDown(engine::MouseButton::kLeft);
  });
  EXPECT_EQ(cursor->GetCutNo(), 10) << "a press on a button of the bar is the button's";
}

TEST_F(CoreLoopTest, TheSkipButtonSkipsAsAHeldControlKeyDoes) {
  Start();
  SkipUnreadText();
  ToFirstLine();
  director->SetSkipMode(true);
  Frame();
  EXPECT_FLOAT_EQ(typewriter->timeFactor, typewriter->timeFactorPressCtrl) << "lines are typed at Control's speed";
  const int frames = FramesUntil([&] { return director->gate().sceneInfoIn(); });
  ASSERT_GE(frames, 0);
  EXPECT_EQ(cursor->GetCutNo(), 41) << "the jump at 5 leads to 40, then the scene at 41";
  director->onClickForRefresh();
  EXPECT_EQ(cursor->GetCutNo(), 41);
  director->SetSkipMode(false);
  Frames(300);
  EXPECT_EQ(cursor->GetCutNo(), 41) << "off, the story waits again (for the video)";
}

// Lines 8 to 19 read before: a held Control shows each whole and leaves it at the fast skip's
// pace, stops at line 20 (not read) and types it as if Control were not held; let go and held
// again, it stays there; with "skip unread text" on, it goes past.
TEST_F(CoreLoopTest, HeldControlFastSkipsReadLinesAndStopsAtTheFirstUnreadOne) {
  handOverCut = 8;
  Start();
  for (int cut = 8; cut < 20; ++cut) records->NoteLineRead(cursor->GetTextNoByInputCutNo(cut));
  const auto hold = [](engine::Input& in) { in.KeyDown(engine::Key::kLeftCtrl); };
  int frames = 0;
  while (!director->reading().skipStoppedAtUnread && frames < 400) {
    Frame(hold);
    ++frames;
    const int cut = cursor->GetCutNo();
    if (cut < 20) {
      ASSERT_EQ(Text(), "Line " + std::to_string(cut) + ".") << "a read line is shown whole";
    }
  }
  EXPECT_EQ(cursor->GetCutNo(), 20);
  EXPECT_NEAR(frames * kFrame, 12 * DirectorCtrl::kFastSkipLineSeconds, 2 * kFrame) << "20 lines a second";
  Frames(3, hold);
  EXPECT_EQ(cursor->GetCutNo(), 20);
  EXPECT_FLOAT_EQ(typewriter->timeFactor, typewriter->timeFactorNormal) << "the unread line is typed as read";
  EXPECT_NE(Text(), "Line 20.");

  Frame([](engine::Input& in) { in.KeyUp(engine::Key::kLeftCtrl); });
  EXPECT_FALSE(director->reading().skipStoppedAtUnread);
  Frames(30, hold);
  EXPECT_EQ(cursor->GetCutNo(), 20) << "Control held again still skips no unread line";

  SkipUnreadText();
  Frame([](engine::Input& in) { in.KeyUp(engine::Key::kLeftCtrl); });
  ASSERT_GE(FramesUntil([&] { return cursor->GetCutNo() > 21; }, 400, hold), 0);
  EXPECT_TRUE(records->IsLineRead(cursor->GetTextNoByInputCutNo(20))) << "a line skipped past was shown";
}

// The skip button stops at an unread line as Control does, and goes out.
TEST_F(CoreLoopTest, TheSkipButtonGoesOutAtAnUnreadLine) {
  handOverCut = 8;
  Start();
  records->NoteLineRead(cursor->GetTextNoByInputCutNo(8));
  director->SetSkipMode(true);
  ASSERT_GE(FramesUntil([&] { return cursor->GetCutNo() == 9; }), 0);
  Frames(30);
  EXPECT_EQ(cursor->GetCutNo(), 9);
  EXPECT_FALSE(director->GetSkipMode());
  EXPECT_FALSE(director->reading().skipStoppedAtUnread) << "nothing holds the skip once the button is out";
}

// A line counts as read once it is left, by reading on or rolling back; the one on the board
// is being read for the first time.
TEST_F(CoreLoopTest, ALineIsReadOnceLeft) {
  handOverCut = 8;
  Start();
  const auto read = [&](int cut) { return records->IsLineRead(cursor->GetTextNoByInputCutNo(cut)); };
  EXPECT_FALSE(read(8));
  ClickWhenIdle();
  ClickWhenIdle();
  ASSERT_EQ(cursor->GetCutNo(), 10);
  EXPECT_TRUE(read(8));
  EXPECT_TRUE(read(9));
  EXPECT_FALSE(read(10));
  UntilIdle();
  director->RollBack();
  EXPECT_TRUE(read(10));
  EXPECT_FALSE(read(11));
}

TEST_F(CoreLoopTest, TheReplayButtonShowsOnlyForAVoiceThatPlays) {
  story =
      "* l2dname=stranger l2dvoice=v_mori\nname: Stranger\nall: Who speaks?\n"
      "* l2dvoice=v_mori\nname: Narrator\nall: Heard.\n"
      "* l2dname=mori l2dvoice=v_gone\nname: Mori\nall: Lost.\n"
      "* l2dname=mori l2dvoice=v_mori\nname: Mori\nall: Heard again.\n";
  Start();
  const auto replayShown = [&] { return uiRoot->btnReplayInTextBoard->visible(); };
  const bool shown[] = {false, true, false, true};
  for (int cut = 0; cut < 4; ++cut) {
    if (cut > 0) ClickWhenIdle();
    ASSERT_EQ(cursor->GetCutNo(), cut);
    EXPECT_EQ(replayShown(), shown[cut]) << "cut " << cut;
    EXPECT_EQ(director->IsVoicePlaying(), shown[cut]) << "cut " << cut;
  }
  // Scrolled back, each line offers its voice as it did when read.
  UntilIdle();
  for (int cut = 2; cut >= 0; --cut) {
    Frame([](engine::Input& in) { in.Wheel(1); });
    EXPECT_EQ(replayShown(), shown[cut]) << "back at cut " << cut;
  }
}

TEST_F(CoreLoopTest, AVideoThatCannotComeIsNeverOfferedAndTheStoryGoesOn) {
  handOverCut = 40;
  Start();
  UntilIdle();
  director->onClickForRefresh();  // cut 41, a scene reached for the first time
  ASSERT_TRUE(director->gate().isADon());
  ads->Raise(RewardedVideoEventType::kFailedToLoad);  // as a game without a service answers
  const auto offered = [&] { return uiRoot->adsPopPanel->parent() != nullptr; };
  bool everOffered = false;
  ASSERT_GE(FramesUntil([&] {
              everOffered = everOffered || offered();
              return cursor->GetCutNo() == 42;
            }),
            0);
  EXPECT_FALSE(everOffered);
  EXPECT_FALSE(director->gate().isAllSysPause());
}

TEST_F(CoreLoopTest, AFirstVisitsOfferOpensOnceTheVideoHasLoaded) {
  handOverCut = 40;
  Start();
  UntilIdle();
  director->onClickForRefresh();
  ASSERT_GE(FramesUntil([&] { return director->gate().isAllSysPause(); }), 0);
  Frames(60);
  EXPECT_EQ(uiRoot->adsPopPanel->parent(), nullptr) << "no offer before a video is ready";
  EXPECT_EQ(cursor->GetCutNo(), 41);
  ads->Raise(RewardedVideoEventType::kLoaded);
  Frames(2);
  EXPECT_NE(uiRoot->adsPopPanel->parent(), nullptr);
  EXPECT_TRUE(director->gate().isAllSysPause());
}

TEST_F(CoreLoopTest, TheStorysSoundPausesWhileARewardedVideoShowsAndGoesOnAfterIt) {
  handOverCut = 40;  // the music plays from cut 35
  Start();
  UntilIdle();
  ASSERT_TRUE(Source("BGM")->isPlaying());
  ads->Raise(RewardedVideoEventType::kLoaded);
  director->onClickForRefresh();
  ASSERT_GE(FramesUntil([&] { return uiRoot->adsPopPanel->parent() != nullptr; }), 0);
  EXPECT_TRUE(Source("BGM")->isPlaying()) << "the offer alone pauses nothing";
  director->ToShowAds();
  ads->Raise(RewardedVideoEventType::kOpened);
  Frames(2);
  EXPECT_TRUE(Source("BGM")->isPaused());
  EXPECT_FALSE(Source("BGM")->isPlaying());
  ads->Raise(RewardedVideoEventType::kRewarded);
  Frames(2);
  EXPECT_FALSE(Source("BGM")->isPaused());
  EXPECT_TRUE(Source("BGM")->isPlaying());
}

TEST_F(CoreLoopTest, AClickAtTheLastCutDoesNothing) {
  story = "*\nname: A\nall: Only line.\n";
  Start();
  UntilIdle();
  director->onClickForRefresh();
  Frame();
  EXPECT_EQ(cursor->GetCutNo(), 0);
  EXPECT_EQ(Text(), "Only line.");
}

TEST_F(CoreLoopTest, JumpMarkersInACycleStopAtTheCutReachedTwice) {
  story = "* a\nname: A\nall: First.\ngoto: b\n* b\nname: B\nall: Second.\ngoto: a\n";
  Start();
  EXPECT_EQ(cursor->GetCutNo(), 0);
  EXPECT_FALSE(director->reading().isGoToCut);
  UntilIdle();
  EXPECT_EQ(Text(), "First.");
}

}  // namespace
}  // namespace koma::game::testing
