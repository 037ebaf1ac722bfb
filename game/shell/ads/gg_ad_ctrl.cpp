// GGAdCtrl: requests, showing, the retry task and the seven event handlers.
#include "game/shell/ads/gg_ad_ctrl.h"

#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "game/data/player/pref_keys.h"
#include "services/ads/make_rewarded_video_client.h"

namespace koma::game {

using services::ads::RewardedVideoEvent;
using services::ads::RewardedVideoEventType;

namespace {

// The name of the object with `tag`, which carries an identifier issued by the ads service.
std::string IdentifierTagged(const engine::Scene& scene, const char* tag) {
  // A scene without the tag gives an empty string, which the caller cannot tell from an object
  // with an empty name.
  const engine::GameObject* holder = scene.FindWithTag(tag);
  return holder ? holder->name() : std::string();
}

// A missing key reads as an empty string and is not added to the settings.
std::string Setting(const engine::Engine& engine, const std::string& key) {
  auto it = engine.settings.find(key);
  return it == engine.settings.end() ? std::string() : it->second;
}

}  // namespace

GGAdCtrl::GGAdCtrl() = default;
GGAdCtrl::~GGAdCtrl() = default;

void GGAdCtrl::Start() {
  const std::string applicationId = IdentifierTagged(scene(), "ExtraA_A");
  if (!rewardBasedVideo) {
    services::ads::LocalRewardedVideoOptions local;
    local.video = "Video/house_ad";
    local.clickUrl = Setting(engine(), pref_keys::kGameHouseAdUrl);
    rewardBasedVideo = services::ads::MakeRewardedVideoClient(engine(), Setting(engine(), pref_keys::kGameAds), local);
  }
  // Initialize comes before the first Load, also for a client that was set beforehand. The request
  // below means loading can begin before PrepareAds is called.
  rewardBasedVideo->Initialize(applicationId);
  RequestRewardBasedVideo();
}

void GGAdCtrl::Update() {
  if (!rewardBasedVideo) return;
  // Events are handled in the order the client hands them over, so the last one decides a shared
  // flag: loaded followed by failed in one batch ends as not prepared and rewarded.
  for (const RewardedVideoEvent& event : rewardBasedVideo->TakeEvents()) HandleEvent(event);
}

// Once the client is gone, Update returns early and a new request gives up at once.
void GGAdCtrl::OnDestroy() { rewardBasedVideo.reset(); }

void GGAdCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("isAdsShowed", isAdsShowed);
  v.Field("isAdsPrepared", isAdsPrepared);
  v.Field("isRewardGet", isRewardGet);
  v.Field("iCount", iCount);
}

void GGAdCtrl::PrepareAds() {
  // The flag is cleared before the request because a request without a client gives up at once and
  // sets it again. Clearing it afterwards would erase that answer and leave the story waiting.
  isRewardGet = false;
  RequestRewardBasedVideo();
}

void GGAdCtrl::RePrepareAds() {
  isRewardGet = false;
  RequestRewardBasedVideo();
  StartTask(ReShowRewardBasedVideo());
}

void GGAdCtrl::ShowAds() {
  if (!isAdsPrepared) return GiveUp();
  // Set before the attempt, since a failed attempt clears it again through GiveUp. Set afterwards,
  // it would stay true with nothing on screen.
  isAdsShowed = true;
  ShowRewardBasedVideo();
}

void GGAdCtrl::RequestRewardBasedVideo() {
  // Before the component has started there is no client yet, and nothing will come.
  if (!rewardBasedVideo) return GiveUp();
  rewardBasedVideo->Load(IdentifierTagged(scene(), "ExtraObj_A"));
}

void GGAdCtrl::ShowRewardBasedVideo() {
  // The client is asked again because isAdsPrepared only reflects the events handled so far.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  else GiveUp();
}

// Leaves isRewardGet alone, so a reward earned before the video closes is kept, and closing
// without one grants nothing.
void GGAdCtrl::CloseRewardBasedVideo() {
  isAdsShowed = false;
  isAdsPrepared = false;
}

void GGAdCtrl::GetReward() { isRewardGet = true; }

void GGAdCtrl::GiveUp() {
  GetReward();
  CloseRewardBasedVideo();
}

// Looks once per frame and shows the video as soon as one is loaded. Both exits reset iCount, so
// the next retry counts from 0 again.
engine::Task GGAdCtrl::ReShowRewardBasedVideo() {
  while (true) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
      iCount = 0;
      rewardBasedVideo->Show();
      co_return;
    }
    // The count rises only on a look that finds nothing. The 100000th such look gives up in that
    // same frame, after 99999 waits.
    if (++iCount >= kRetryFrames) {
      iCount = 0;
      GiveUp();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// ---- Event handlers: flags and one log line each, nothing else.

void GGAdCtrl::HandleEvent(const RewardedVideoEvent& event) {
  switch (event.type) {
    case RewardedVideoEventType::kLoaded: return HandleRewardBasedVideoLoaded();
    case RewardedVideoEventType::kFailedToLoad: return HandleRewardBasedVideoFailedToLoad(event.message);
    case RewardedVideoEventType::kOpened: return HandleRewardBasedVideoOpened();
    case RewardedVideoEventType::kStarted: return HandleRewardBasedVideoStarted();
    case RewardedVideoEventType::kClosed: return HandleRewardBasedVideoClosed();
    case RewardedVideoEventType::kRewarded: return HandleRewardBasedVideoRewarded(event.rewardType, event.rewardAmount);
    case RewardedVideoEventType::kLeftApplication: return HandleRewardBasedVideoLeftApplication();
  }
}

void GGAdCtrl::HandleRewardBasedVideoLoaded() {
  isAdsPrepared = true;
  engine().log.Write("HandleRewardBasedVideoLoaded event received");
}

void GGAdCtrl::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  GiveUp();
  engine().log.Write("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void GGAdCtrl::HandleRewardBasedVideoOpened() { engine().log.Write("HandleRewardBasedVideoOpened event received"); }

void GGAdCtrl::HandleRewardBasedVideoStarted() { engine().log.Write("HandleRewardBasedVideoStarted event received"); }

void GGAdCtrl::HandleRewardBasedVideoClosed() {
  CloseRewardBasedVideo();
  engine().log.Write("HandleRewardBasedVideoClosed event received");
}

// The showing flag drops with the reward, without waiting for the closed event. If that event
// follows, it clears the same two flags again and the reward stays.
void GGAdCtrl::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
  GetReward();
  CloseRewardBasedVideo();
  std::ostringstream line;
  line << "HandleRewardBasedVideoRewarded event received for " << amount << " " << type;
  engine().log.Write(line.str());
}

void GGAdCtrl::HandleRewardBasedVideoLeftApplication() {
  engine().log.Write("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace koma::game
