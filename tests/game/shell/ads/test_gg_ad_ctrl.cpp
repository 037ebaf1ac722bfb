// The rewarded-video component over a client whose events the test raises: start-up with the
// identifiers of the scene, what each operation asks of the client and does to the flags, the
// seven event handlers (flags and log line only, also for events raised on another thread),
// and the retry task with its limit.
#include <map>
#include <thread>

#include "tests/services/ads/ads_test_support.h"

namespace koma::game {
namespace {

using testing::AdWorld;
using testing::Flags;
using testing::FlagsOf;
using testing::RewardedVideoEvent;
using testing::RewardedVideoEventType;
using testing::ScriptedClient;
using enum RewardedVideoEventType;

// Start() builds the world around a scripted client, and the tests then reach the component as
// w.ads. The client is shared between the fixture and that world, so a test can set what it
// answers, raise its events and read back the calls made to it.
class GGAdCtrlTest : public ::testing::Test {
 protected:
  // Comes before any use of w.ads. Starting already sends one Load to the client, so a later
  // request shows up as a count of 2. Passing false builds the scene without the two identifier
  // objects.
  GGAdCtrl& Start(bool identifiers = true) { return w.Build({identifiers, client}); }
  std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
  AdWorld w;
};

// The whole call list is compared, so the order counts too: Initialize comes before the first
// Load. Starting sets no flag and writes no log line of its own.
TEST_F(GGAdCtrlTest, StartInitialisesWithTheApplicationIdAndRequestsAVideo) {
  Start();
  EXPECT_EQ(client->calls, (std::vector<std::string>{"Initialize app-0001", "Load unit-0042"}));
  EXPECT_EQ(FlagsOf(*w.ads), (Flags{false, false, false}));
  EXPECT_TRUE(w.AdLines().empty());
}

// Missing objects do not stop the start: both calls still go out, each with an empty identifier
// after the space.
TEST_F(GGAdCtrlTest, WithoutTheIdentifierObjectsTheIdentifiersAreEmpty) {
  Start(false);
  EXPECT_EQ(client->calls, (std::vector<std::string>{"Initialize ", "Load "}));
}

// The tagged object is renamed after the start has already requested unit-0042. An identifier kept
// from the start would repeat that value here instead of giving unit-0099.
TEST_F(GGAdCtrlTest, TheAdUnitIdIsReadAtEveryRequest) {
  Start();
  w.engine.scene()->FindWithTag("ExtraObj_A")->SetName("unit-0099");
  w.ads->PrepareAds();
  EXPECT_EQ(client->calls.back(), "Load unit-0099");
}

// What each event does to every starting state of the flags, and the line it writes.
struct EventCase {
  // Also becomes the name of the generated test, so it has to be unique and hold only characters
  // allowed there.
  const char* name;
  RewardedVideoEvent event;
  // The flags after the event, from all three set and from all three clear.
  Flags fromSet, fromClear;
  // The complete text is compared, including the failure message or the reward's amount and type.
  const char* line;
};

class EventHandlers : public GGAdCtrlTest, public ::testing::WithParamInterface<EventCase> {};

// Running each event from all flags set and from all clear tells apart a flag that is written from
// one that is left alone. Closed gives false, false, true from set and all false from clear: it
// clears prepared and showed and does not touch the reward.
TEST_P(EventHandlers, SetOnlyTheirFlagsAndWriteTheirLine) {
  const EventCase& c = GetParam();
  Start();
  for (bool set : {true, false}) {
    w.ads->isAdsPrepared = w.ads->isAdsShowed = w.ads->isRewardGet = set;
    // An arbitrary non-zero count, so that a handler which reset or advanced it would be noticed.
    w.ads->iCount = 7;
    // Emptied on each pass, so that the single line expected below can only come from this event.
    w.log.clear();
    const auto callsBefore = client->calls;
    client->Raise(c.event);
    // Raise only queues the event; the handler runs during this frame.
    w.Frames(1);
    EXPECT_EQ(FlagsOf(*w.ads), set ? c.fromSet : c.fromClear) << (set ? "from set" : "from clear");
    EXPECT_EQ(w.AdLines(), std::vector<std::string>{c.line});
    // Nothing asked of the client, no retry counted.
    EXPECT_EQ(client->calls, callsBefore);
    EXPECT_EQ(w.ads->iCount, 7);
  }
}

// The flags stand in the order prepared, showed, reward. FailedToLoad ends with the reward set
// from either start, so a failed request does not hold up the story, and Rewarded leaves the same
// flags. Opened, Started and LeftApplication only write their line. The two reward rows fix the
// number format: 10 is written without decimals, 2.5 with its fraction.
INSTANTIATE_TEST_SUITE_P(
    GGAdCtrl, EventHandlers,
    ::testing::Values(EventCase{"Loaded",
                                RewardedVideoEvent::Of(kLoaded),
                                {true, true, true},
                                {true, false, false},
                                "HandleRewardBasedVideoLoaded event received"},
                      EventCase{"FailedToLoad",
                                RewardedVideoEvent::FailedToLoad("No fill"),
                                {false, false, true},
                                {false, false, true},
                                "HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
                      EventCase{"Opened",
                                RewardedVideoEvent::Of(kOpened),
                                {true, true, true},
                                {false, false, false},
                                "HandleRewardBasedVideoOpened event received"},
                      EventCase{"Started",
                                RewardedVideoEvent::Of(kStarted),
                                {true, true, true},
                                {false, false, false},
                                "HandleRewardBasedVideoStarted event received"},
                      EventCase{"Closed",
                                RewardedVideoEvent::Of(kClosed),
                                {false, false, true},
                                {false, false, false},
                                "HandleRewardBasedVideoClosed event received"},
                      EventCase{"Rewarded",
                                RewardedVideoEvent::Rewarded("coins", 10),
                                {false, false, true},
                                {false, false, true},
                                "HandleRewardBasedVideoRewarded event received for 10 coins"},
                      EventCase{"RewardedFraction",
                                RewardedVideoEvent::Rewarded("gems", 2.5),
                                {false, false, true},
                                {false, false, true},
                                "HandleRewardBasedVideoRewarded event received for 2.5 gems"},
                      EventCase{"LeftApplication",
                                RewardedVideoEvent::Of(kLeftApplication),
                                {true, true, true},
                                {false, false, false},
                                "HandleRewardBasedVideoLeftApplication event received"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The thread raises 500 pairs of Loaded and Closed and one final Loaded, 1001 events in all. Even
// positions in the log must therefore be Loaded and odd ones Closed; a lost, repeated or reordered
// event breaks the count or the alternation.
TEST_F(GGAdCtrlTest, EventsRaisedOnAnotherThreadAreHandledInOrderOnTheNextFrame) {
  Start();
  std::thread service([&] {
    for (int i = 0; i < 500; ++i) {
      client->Raise(RewardedVideoEvent::Of(kLoaded));
      client->Raise(RewardedVideoEvent::Of(kClosed));
    }
    client->Raise(RewardedVideoEvent::Of(kLoaded));
  });
  // Frames run while the service raises; each batch is handled whole, in order.
  for (int i = 0; i < 20; ++i) w.Frames(1);
  // The 20 frames may finish before the thread does. Joining first means that the one frame after
  // it finds every remaining event queued.
  service.join();
  w.Frames(1);
  const auto lines = w.AdLines();
  ASSERT_EQ(lines.size(), 1001u);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], i % 2 == 0 ? "HandleRewardBasedVideoLoaded event received"
                                   : "HandleRewardBasedVideoClosed event received")
        << i;
  // The last Closed cleared prepared and showed, and the final Loaded then set prepared alone.
  EXPECT_EQ(FlagsOf(*w.ads), (Flags{true, false, false}));
}

// Events change the flags only inside a frame, so code that reads them between frames sees the
// state from before the event.
TEST_F(GGAdCtrlTest, AFlagIsSeenOnlyAfterAFrameHasHandledTheEvent) {
  Start();
  client->Raise(RewardedVideoEvent::Of(kLoaded));
  EXPECT_FALSE(w.ads->CheckAdsPrepared());
  w.Frames(1);
  EXPECT_TRUE(w.ads->CheckAdsPrepared());
}

// The reward is cleared so that one earned earlier cannot count for the new video. The second Load
// is this request; the first came from the start.
TEST_F(GGAdCtrlTest, PrepareClearsTheRewardAndRequests) {
  Start();
  w.ads->isRewardGet = true;
  w.ads->PrepareAds();
  EXPECT_FALSE(w.ads->CheckAdsRewarded());
  EXPECT_EQ(client->Count("Load unit-0042"), 2);
}

// Showing takes both the prepared flag, set by the Loaded event, and the client's own answer that
// it has a video. No Opened event is raised here, so it is ShowAds itself that sets the showed
// flag; prepared stays set until the video closes.
TEST_F(GGAdCtrlTest, ShowAdsShowsAPreparedAndLoadedVideo) {
  Start();
  client->loaded = true;
  client->Raise(RewardedVideoEvent::Of(kLoaded));
  w.Frames(1);
  w.ads->ShowAds();
  EXPECT_EQ(client->Count("Show"), 1);
  EXPECT_EQ(FlagsOf(*w.ads), (Flags{true, true, false}));
}

// The ways ShowAds gives up; each leaves the story free to go on.
TEST_F(GGAdCtrlTest, ShowAdsGivesUpWithoutAPreparedOrLoadedVideo) {
  struct Case {
    const char* name;
    bool prepared, clientLoaded;
  } cases[] = {{"before any video loaded", false, false},
               {"prepared but the client has none", true, false},
               {"the client has one but it was not reported", false, true}};
  Start();
  for (const auto& c : cases) {
    // All three flags are set anew for each case, because giving up sets the reward and would
    // otherwise carry it into the next one.
    w.ads->isAdsPrepared = c.prepared;
    w.ads->isAdsShowed = false;
    w.ads->isRewardGet = false;
    client->loaded = c.clientLoaded;
    w.ads->ShowAds();
    // Giving up counts as a reward received. It also takes back a prepared flag that the client
    // does not bear out, as in the second case.
    EXPECT_EQ(FlagsOf(*w.ads), (Flags{false, false, true})) << c.name;
    EXPECT_EQ(client->Count("Show"), 0) << c.name;
  }
}

// The retry task polls the client each frame and shows the video itself. No Loaded event is raised
// in this test, so the client's answer alone is enough for the task.
TEST_F(GGAdCtrlTest, RetryShowsTheVideoOnceItIsLoaded) {
  Start();
  w.ads->isRewardGet = true;
  w.ads->RePrepareAds();
  EXPECT_FALSE(w.ads->CheckAdsRewarded());
  EXPECT_EQ(client->Count("Load unit-0042"), 2);
  w.Frames(10);
  EXPECT_EQ(w.ads->iCount, 11);  // one wait at once, one per frame since
  EXPECT_EQ(client->Count("Show"), 0);
  client->loaded = true;
  w.Frames(1);
  EXPECT_EQ(client->Count("Show"), 1);
  // The count goes back to zero on success, so a later retry has the full limit again.
  EXPECT_EQ(w.ads->iCount, 0);
  w.Frames(5);
  EXPECT_EQ(client->Count("Show"), 1);  // the task has ended
}

// The first wait is counted within RePrepareAds itself, so after n frames the count is n + 1. That
// makes kRetryFrames - 2 frames leave it one short of the limit, and a single frame more ends the
// task: count back to zero, reward granted, nothing shown.
TEST_F(GGAdCtrlTest, RetryGivesUpAfterOneHundredThousandFrames) {
  Start();
  w.ads->RePrepareAds();
  w.Frames(GGAdCtrl::kRetryFrames - 2);
  EXPECT_EQ(w.ads->iCount, GGAdCtrl::kRetryFrames - 1);
  EXPECT_FALSE(w.ads->CheckAdsRewarded());
  w.Frames(1);
  EXPECT_EQ(w.ads->iCount, 0);
  EXPECT_EQ(FlagsOf(*w.ads), (Flags{false, false, true}));
  EXPECT_EQ(client->Count("Show"), 0);
}

// Each call counts one wait at once and each task adds one per frame, giving 2 + 2 * 3 = 8. A
// second call that reset the count would give 7. With two tasks running, the shared count nears
// its limit twice as fast.
TEST_F(GGAdCtrlTest, TwoRetryTasksShareTheirCount) {
  Start();
  w.ads->RePrepareAds();
  w.ads->RePrepareAds();
  w.Frames(3);
  EXPECT_EQ(w.ads->iCount, 2 + 2 * 3);
}

TEST_F(GGAdCtrlTest, ClosingEarlyKeepsTheRewardUnearnedAndAskingAgainShowsANewVideo) {
  Start();
  client->loaded = true;
  client->Raise(RewardedVideoEvent::Of(kLoaded));
  w.Frames(1);
  w.ads->ShowAds();
  // The shown video is used up. Left true, the retry below would find a video at its first check,
  // before the new one has loaded.
  client->loaded = false;
  client->Raise(RewardedVideoEvent::Of(kOpened));
  client->Raise(RewardedVideoEvent::Of(kClosed));
  w.Frames(1);
  // Closed cleared prepared and showed, and with no Rewarded event before it the reward stays
  // unearned.
  EXPECT_EQ(FlagsOf(*w.ads), (Flags{false, false, false}));
  // The offer's button: not prepared any more, so a new request and the retry task.
  ASSERT_FALSE(w.ads->CheckAdsPrepared());
  w.ads->RePrepareAds();
  client->loaded = true;
  client->Raise(RewardedVideoEvent::Of(kLoaded));
  w.Frames(1);
  EXPECT_EQ(client->Count("Show"), 2);
  // Rewarded comes before Closed, and the reward has to survive the closing, since the story reads
  // it afterwards.
  client->Raise(RewardedVideoEvent::Rewarded("coins", 1));
  client->Raise(RewardedVideoEvent::Of(kClosed));
  w.Frames(1);
  EXPECT_EQ(FlagsOf(*w.ads), (Flags{false, false, true}));
}

TEST_F(GGAdCtrlTest, TheFlagsAreInTheStateReport) {
  Start();
  w.ads->isAdsPrepared = true;
  w.ads->iCount = 3;
  // Collects bool and int fields as text. The other overloads must exist for the visitor to be
  // complete but record nothing, so a field of another type would pass unnoticed.
  struct Reader : engine::FieldVisitor {
    std::map<std::string, std::string> seen;
    void Field(std::string_view n, bool& v) override { seen[std::string(n)] = v ? "true" : "false"; }
    void Field(std::string_view n, int& v) override { seen[std::string(n)] = std::to_string(v); }
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, engine::Vec2&) override {}
    void Field(std::string_view, engine::Vec3&) override {}
    void Field(std::string_view, engine::Color&) override {}
    void Field(std::string_view, engine::Rect&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
  } reader;
  w.ads->Reflect(reader);
  const std::map<std::string, std::string> expected{
      {"isAdsPrepared", "true"}, {"isAdsShowed", "false"}, {"isRewardGet", "false"}, {"iCount", "3"}};
  // The whole map is compared, so adding or renaming a bool or int field of the component means
  // changing this list too.
  EXPECT_EQ(reader.seen, expected);
}

}  // namespace
}  // namespace koma::game
