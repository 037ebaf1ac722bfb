// The story driver's hooks as the director calls them: when the story has started, while a
// movie plays, when a video is offered and when the story has ended, and what its answers do.
// Without a driver the director does none of it by itself.
#include <string>
#include <vector>

#include "tests/game/director/director_loop_test_support.h"

namespace koma::game::testing {
namespace {

// Records each hook and, when `answers`, does what the player would at that moment.
class RecordingDriver : public StoryDriver {
 public:
  explicit RecordingDriver(bool answers) : answers_(answers) {}
  std::vector<std::string> hooks;
  void StoryStarted(StoryControls& story) override {
    hooks.push_back("started");
    if (answers_) story.SwitchAutoMode(true);
  }
  void MoviePlaying(StoryControls& story) override {
    hooks.push_back("movie");
    if (answers_) story.SkipMovie();
  }
  void AdOffered(StoryControls& story) override {
    hooks.push_back("ad");
    if (answers_) story.AcceptAd();
  }
  void StoryEnded() override { hooks.push_back("ended"); }

 private:
  bool answers_;
};

// Cut 0 a line; 1 a full-screen movie; 2 a line; 3 a scene marker; 4 a line; 5 the end.
constexpr const char* kStory =
    "*\nname: Mori\nall: Before the movie.\n"
    "*\nname: Mori\nall: The movie.\nfullmov isEnable=true mov=op loopEn=false audioEn=false\n"
    "*\nname: Ruri\nall: After the movie.\n"
    "*\nscene 1 Dawn scene01\n"
    "*\nname: Ruri\nall: After the scene.\n"
    "*\nend\n";

class StoryDriverTest : public DirectorLoopTest {
 protected:
  void SetUp() override { story = kStory; }
  int Count(const char* hook) const {
    int n = 0;
    for (const std::string& h : recorder->hooks) n += h == hook;
    return n;
  }
  void Install(bool answers) {
    recorder = std::make_shared<RecordingDriver>(answers);
    driver = recorder;
  }
  std::shared_ptr<RecordingDriver> recorder;
};

TEST_F(StoryDriverTest, WithoutADriverTheStoryWaitsForThePlayer) {
  Start();
  Wait(5);
  EXPECT_FALSE(director->reading().autoMode);
  EXPECT_EQ(cursor->GetCutNo(), 0);
}

// Whether or not the driver switches auto mode on, it is told once, after the restore.
class StartedHookTest : public StoryDriverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartedHookTest, TheDriverIsToldOnceTheStageIsRestoredAndDecidesOnAutoMode) {
  const bool answers = GetParam();
  Install(answers);
  Start();
  EXPECT_EQ(recorder->hooks, std::vector<std::string>{"started"});
  EXPECT_EQ(director->reading().autoMode, answers);
  EXPECT_EQ(typewriter->GetAutoModeState(), answers);
  Wait(3);
  EXPECT_EQ(cursor->GetCutNo() > 0, answers) << "only auto mode reads on by itself";
}

INSTANTIATE_TEST_SUITE_P(ListeningOrSwitching, StartedHookTest, ::testing::Bool());

TEST_F(StoryDriverTest, TheDriverIsToldOfAPlayingMovieAndItsSkipEndsItTheSameFrame) {
  Install(true);
  Start();
  EXPECT_EQ(Count("movie"), 0);
  ASSERT_GE(FramesUntil([&] { return cursor->GetCutNo() == 1; }), 0);
  EXPECT_EQ(Count("movie"), 1);
  EXPECT_FALSE(director->isPlayingOP());
  ASSERT_GE(FramesUntil([&] { return cursor->GetCutNo() == 2; }), 0) << "auto mode reads on after the movie";
  EXPECT_EQ(Count("movie"), 1);
}

TEST_F(StoryDriverTest, TheVideoOfferedOnceLoadedIsAcceptedAsTheOkButtonWould) {
  handOverCut = 2;
  Install(true);
  Start();
  ASSERT_GE(FramesUntil([&] { return director->gate().isAllSysPause(); }), 0);
  Frames(30);
  EXPECT_EQ(Count("ad"), 0) << "nothing is offered before a video has loaded";
  ads->Raise(services::ads::RewardedVideoEventType::kLoaded);
  ASSERT_GE(FramesUntil([&] { return Count("ad") > 0; }, 10), 0);
  EXPECT_EQ(Count("ad"), 1);
  EXPECT_EQ(ads->shows, 1) << "the driver's OK shows the loaded video";
  Frames(30);
  EXPECT_EQ(cursor->GetCutNo(), 3) << "the story waits for the reward";
}

TEST_F(StoryDriverTest, TheEndIsToldOnceAfterItsHandOver) {
  handOverCut = 4;
  Install(false);
  Start();
  UntilIdle();
  director->onClickForRefresh();  // the end
  Wait(8.9);
  EXPECT_EQ(Count("ended"), 0);
  Wait(1.3);
  EXPECT_EQ(loadingSwitch->requests, 1);
  EXPECT_EQ(Count("ended"), 1);
}

}  // namespace
}  // namespace koma::game::testing
