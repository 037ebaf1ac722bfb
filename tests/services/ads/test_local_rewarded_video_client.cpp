// Every path of a rewarded video on the local client, which plays a house video of the game
// folder: loaded after its delay then watched to the end (rewarded), closed early with Escape
// (no reward, asking again shows a new one), a click on it (left the application), loads that
// fail (no video, no ad unit, a video that cannot be played), the null client and the choice
// of client by the game's settings, and the overlay that draws above everything.
#include <fstream>

#include "engine/backends/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "services/ads/local_rewarded_video_client.h"
#include "tests/engine/video/video_test_support.h"
#include "tests/services/ads/ads_test_support.h"

namespace koma::game {
namespace {

using testing::AdWorld;
using testing::Flags;
using testing::FlagsOf;
namespace fs = std::filesystem;

// A one-second house video with a tone.
void MakeHouseVideo(const fs::path& gameDir) {
  engine::testing::ClipShape shape;
  shape.seconds = 1.0;
  engine::testing::MakeClip(gameDir / "Video" / "house_ad.mp4", engine::testing::kH264Aac, shape);
}

const std::vector<std::string> kWatchedToTheEnd = {
    "HandleRewardBasedVideoLoaded event received",  "HandleRewardBasedVideoOpened event received",
    "HandleRewardBasedVideoStarted event received", "HandleRewardBasedVideoRewarded event received for 1 house",
    "HandleRewardBasedVideoClosed event received",
};

class LocalClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeHouseVideo(w.dir.path() / "game");
    w.engine.settings["game.ads"] = "local";
  }
  engine::GameObject* Overlay() const { return w.engine.scene()->Find("HouseAdOverlay"); }
  bool OverlayShown() const {
    engine::GameObject* overlay = nullptr;
    w.engine.scene()->ForEachObject([&](engine::GameObject& o) {
      if (o.name() == "HouseAdOverlay") overlay = &o;
    });
    return overlay && overlay->activeSelf();
  }
  AdWorld w;
};

TEST_F(LocalClientTest, AVideoIsLoadedAfterHalfASecondOfGameTime) {
  auto& ads = w.Build();
  w.Frames(12);  // 0.4 s
  EXPECT_FALSE(ads.CheckAdsPrepared());
  EXPECT_TRUE(w.FramesUntil([&] { return ads.CheckAdsPrepared(); }, 6));
  EXPECT_EQ(w.AdLines(), std::vector<std::string>{"HandleRewardBasedVideoLoaded event received"});
}

TEST_F(LocalClientTest, WatchedToTheEndTheRewardIsEarnedAndTheVideoCloses) {
  auto& ads = w.Build();
  ASSERT_TRUE(w.FramesUntil([&] { return ads.CheckAdsPrepared(); }));
  ads.ShowAds();
  EXPECT_TRUE(ads.CheckAdsShowed());
  EXPECT_TRUE(OverlayShown());
  ASSERT_TRUE(w.FramesUntil([&] { return ads.CheckAdsRewarded(); }, 120));
  EXPECT_EQ(FlagsOf(ads), (Flags{false, false, true}));
  EXPECT_EQ(w.AdLines(), kWatchedToTheEnd);
  EXPECT_FALSE(OverlayShown());
}

TEST_F(LocalClientTest, TheOverlayDrawsItsOwnLayerAboveEveryOtherCamera) {
  auto& ads = w.Build();
  ASSERT_TRUE(w.FramesUntil([&] { return ads.CheckAdsPrepared(); }));
  ads.ShowAds();
  w.Frames(2);
  auto cameras = engine::AllCameras(*w.engine.scene());
  ASSERT_FALSE(cameras.empty());
  engine::Camera* top = cameras.back();
  EXPECT_EQ(top->gameObject().name(), "HouseAdOverlay");
  EXPECT_EQ(top->layers, std::vector<std::string>{"HouseAd"});
  EXPECT_GT(top->depth, 100);  // above the UI's camera
  // The video fills the design height.
  engine::GameObject* video = top->gameObject().FindChild("HouseAdVideo");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->layer(), "HouseAd");
  EXPECT_NEAR(video->localScale.y, 1080.0 / 90, 1e-3);
}

TEST_F(LocalClientTest, EscapeClosesEarlyWithoutARewardAndAskingAgainShowsANewVideo) {
  auto& ads = w.Build();
  ASSERT_TRUE(w.FramesUntil([&] { return ads.CheckAdsPrepared(); }));
  ads.ShowAds();
  w.Frames(3);
  w.Press(engine::Key::kEscape);
  EXPECT_EQ(FlagsOf(ads), (Flags{false, false, false}));
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(w.AdLines().back(), "HandleRewardBasedVideoClosed event received");
  for (const auto& line : w.AdLines()) EXPECT_EQ(line.find("Rewarded"), std::string::npos) << line;

  // The offer's button: a new request, shown by the retry task once loaded, watched whole.
  w.log.clear();
  ads.RePrepareAds();
  ASSERT_TRUE(w.FramesUntil([&] { return ads.CheckAdsRewarded(); }, 120));
  EXPECT_EQ(w.AdLines(), kWatchedToTheEnd);
  EXPECT_EQ(ads.iCount, 0);
}

TEST_F(LocalClientTest, AClickOnTheVideoLeavesTheApplicationToTheHousePage) {
  engine::headless::HeadlessPlatform platform({});
  AdWorld world(&platform);
  MakeHouseVideo(world.dir.path() / "game");
  world.engine.settings["game.ads"] = "local";
  world.engine.settings["game.house_ad_url"] = "https://example.invalid/house";
  auto& ads = world.Build();
  ASSERT_TRUE(world.FramesUntil([&] { return ads.CheckAdsPrepared(); }));
  ads.ShowAds();
  world.Frames(2);
  world.Click();
  EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://example.invalid/house"});
  const auto lines = world.AdLines();
  EXPECT_EQ(lines.back(), "HandleRewardBasedVideoLeftApplication event received");
  // Leaving changes no flag: the video still counts as showing.
  EXPECT_EQ(FlagsOf(ads), (Flags{true, true, false}));
}

TEST_F(LocalClientTest, AVideoThatCannotBePlayedClosesAndLaterLoadsFailSoTheStoryGoesOn) {
  std::ofstream(w.dir.path() / "game" / "Video" / "house_ad.mp4", std::ios::trunc) << "not a video";
  auto& ads = w.Build();
  ASSERT_TRUE(w.FramesUntil([&] { return ads.CheckAdsPrepared(); }));
  ads.ShowAds();
  ASSERT_TRUE(w.FramesUntil([&] { return !ads.CheckAdsShowed(); }, 30));
  EXPECT_FALSE(ads.CheckAdsRewarded());
  ads.RePrepareAds();
  w.Frames(1);
  EXPECT_TRUE(ads.CheckAdsRewarded());
  const std::string line = w.AdLines().back();
  EXPECT_EQ(line.rfind("HandleRewardBasedVideoFailedToLoad event received with message: the house video cannot be "
                       "played: ",
                       0),
            0u)
      << line;
}

// Loads that fail at once: the failure message is logged and the story need not wait.
struct FailedLoadCase {
  const char* name;
  const char* ads;  // the game.ini choice
  bool houseVideo, identifiers;
  const char* message;
};

class FailedLoads : public ::testing::TestWithParam<FailedLoadCase> {};

TEST_P(FailedLoads, SetTheRewardedFlagAndLogTheMessage) {
  const FailedLoadCase& c = GetParam();
  AdWorld w;
  if (c.houseVideo) MakeHouseVideo(w.dir.path() / "game");
  if (c.ads) w.engine.settings["game.ads"] = c.ads;
  auto& ads = w.Build({c.identifiers, nullptr});
  w.Frames(1);
  EXPECT_EQ(FlagsOf(ads), (Flags{false, false, true}));
  EXPECT_EQ(w.AdLines(),
            std::vector<std::string>{std::string("HandleRewardBasedVideoFailedToLoad event received with message: ") +
                                     c.message});
  // Asked again, it fails again; showing gives up at once.
  ads.PrepareAds();
  EXPECT_FALSE(ads.CheckAdsRewarded());
  w.Frames(1);
  EXPECT_TRUE(ads.CheckAdsRewarded());
  ads.ShowAds();
  EXPECT_EQ(FlagsOf(ads), (Flags{false, false, true}));
}

INSTANTIATE_TEST_SUITE_P(
    AdsClients, FailedLoads,
    ::testing::Values(FailedLoadCase{"NoAdsSetting", nullptr, true, true, "no rewarded-video service in this game"},
                      FailedLoadCase{"None", "none", true, true, "no rewarded-video service in this game"},
                      FailedLoadCase{"UnknownClient", "cloud", true, true,
                                     "unknown rewarded-video client \"cloud\" (none or local)"},
                      FailedLoadCase{"LocalWithoutVideo", "local", false, true,
                                     "no house video \"Video/house_ad\" in the game folder"},
                      FailedLoadCase{"LocalWithoutAdUnit", "local", true, false, "no ad unit identifier"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(DemoHouseVideo, PlaysToItsRewardInFourSecondsOfGameTime) {
  const fs::path demo = fs::path(KOMA_BINARY_DIR) / "games" / "demo";
  ASSERT_TRUE(fs::exists(demo / "Video" / "house_ad.mp4")) << "the demo game is built with the tests";
  engine::Engine e(nullptr, engine::Paths{demo, fs::path(KOMA_BINARY_DIR) / "unused-data"});
  e.log.SetStderr(false);
  std::vector<std::string> log;
  e.log.AddListener([&](std::string_view line) { log.emplace_back(line); });
  auto scene = std::make_unique<engine::Scene>(e, "gamestart");
  scene->CreateObject("unit")->SetTag("ExtraObj_A");
  auto* ads = scene->CreateObject("ExtraSystem")->AddComponent<GGAdCtrl>();
  e.settings["game.ads"] = "local";
  e.SetScene(std::move(scene));
  int frames = 0;
  for (; frames < 60 && !ads->CheckAdsPrepared(); ++frames) e.Frame(AdWorld::kDt);
  ASSERT_TRUE(ads->CheckAdsPrepared());
  ads->ShowAds();
  for (frames = 0; frames < 200 && !ads->CheckAdsRewarded(); ++frames) e.Frame(AdWorld::kDt);
  EXPECT_TRUE(ads->CheckAdsRewarded());
  EXPECT_NEAR(frames * AdWorld::kDt, 4.0, 0.2);
  EXPECT_EQ(log.back(), "HandleRewardBasedVideoClosed event received");
}

TEST_F(LocalClientTest, TheOverlayGoesWithTheAdComponentAndWithTheScene) {
  auto& ads = w.Build();
  ASSERT_TRUE(w.FramesUntil([&] { return ads.CheckAdsPrepared(); }));
  ads.ShowAds();
  w.Frames(2);
  ads.gameObject().Destroy();
  w.Frames(2);  // the component goes at the end of one frame, the overlay it removes at the next
  bool overlayLeft = false;
  w.engine.scene()->ForEachObject([&](engine::GameObject& o) { overlayLeft |= o.name() == "HouseAdOverlay"; });
  EXPECT_FALSE(overlayLeft);

  // A scene replaced while a video shows takes the overlay and the client with it.
  auto& again = w.Build();
  ASSERT_TRUE(w.FramesUntil([&] { return again.CheckAdsPrepared(); }));
  again.ShowAds();
  w.Frames(2);
  w.engine.SetScene(std::make_unique<engine::Scene>(w.engine, "opentheme"));
  w.Frames(2);
}

}  // namespace
}  // namespace koma::game
