// GGAdCtrl: the story scene's rewarded video. The director asks for a video at each scene
// start (PrepareAds), shows or offers it when the scene's title board is passed (ShowAds,
// RePrepareAds) and polls three flags each frame: prepared (a video is loaded and can be
// shown), showing, and rewarded (the reward was earned, or the attempt was given up so that
// the story need not wait). Every failure of the service sets the rewarded flag: a failed
// load, a show without a prepared or loaded video, and a retry that found nothing loaded in
// 100000 frames.
//
// It sits on the object tagged "ExtraSystem". The application identifier is the name of the
// object tagged "ExtraA_A" (read once, at start), the ad unit identifier the name of the
// object tagged "ExtraObj_A" (read at every request). The client is the one game.ini names
// ([game] ads = none | local; see MakeRewardedVideoClient), unless `rewardBasedVideo` was set
// before the component starts. For the local client, the house video is the game folder's
// Video/house_ad, and [game] house_ad_url is the page a click on it opens.
//
// Threading: the client's events may arrive on any thread; they wait in the client's queue
// and the handlers run here, on the main thread, at the start of this component's per-frame
// step. Each handler only sets the flags and writes its log line; a flag set late is seen by
// the director a frame later. The retry task runs on the main thread, one step per frame.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace koma::services::ads {
class RewardedVideoClient;
struct RewardedVideoEvent;
}  // namespace koma::services::ads

namespace koma::game {

class GGAdCtrl : public engine::Component {
  KOMA_COMPONENT(GGAdCtrl)
 public:
  static constexpr int kRetryFrames = 100000;  // frames the retry task waits for a loaded video

  std::shared_ptr<services::ads::RewardedVideoClient> rewardBasedVideo;
  bool isAdsShowed = false;
  bool isAdsPrepared = false;
  bool isRewardGet = false;
  int iCount = 0;

  GGAdCtrl();
  ~GGAdCtrl() override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::FieldVisitor& v) override;

  void PrepareAds();
  void RePrepareAds();
  void ShowAds();
  bool CheckAdsPrepared() const { return isAdsPrepared; }
  bool CheckAdsShowed() const { return isAdsShowed; }
  bool CheckAdsRewarded() const { return isRewardGet; }

 private:
  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo();
  void CloseRewardBasedVideo();
  void GetReward();
  // The story need not wait: rewarded, nothing prepared, nothing showing.
  void GiveUp();
  engine::Task ReShowRewardBasedVideo();

  void HandleEvent(const services::ads::RewardedVideoEvent& event);
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
  void HandleRewardBasedVideoLeftApplication();
};

}  // namespace koma::game
