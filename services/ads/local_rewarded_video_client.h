// The local rewarded-video client: a house video of the game folder played full screen over
// everything, so that every path of a rewarded video can be played and tested without a
// service. A load takes a short time of game time and then reports the video loaded (or fails
// at once when the video is missing, the ad unit identifier is empty, or the video could not
// be played before). Showing plays the video in an overlay with its own camera, drawn above
// the stage and the UI, and its sound: opened at once, started with the first picture,
// rewarded and closed at its end. Escape closes it early without a reward; a left click on it
// counts as following the ad out of the game (left application) and opens `clickUrl` when one
// is set.
//
// The overlay is an object of the scene current at Initialize, and goes with that scene; the
// client removes it when it is destroyed first. Main thread only; events are queued as for
// every client.
#pragma once

#include <string>

#include "services/ads/rewarded_video_client.h"

namespace koma::engine {
class Engine;
}

namespace koma::services::ads {

struct LocalRewardedVideoOptions {
  std::string video;         // asset path of the house video, without extension
  double loadSeconds = 0.5;  // game time a load takes
  std::string clickUrl;      // opened by a click on the video; empty: none
  std::string rewardType = "house";
  double rewardAmount = 1;
};

class HouseAdOverlay;

class LocalRewardedVideoClient : public RewardedVideoClient {
 public:
  LocalRewardedVideoClient(engine::Engine& engine, LocalRewardedVideoOptions options);
  ~LocalRewardedVideoClient() override;

  // Puts the overlay, hidden, into the engine's current scene.
  void Initialize(const std::string& applicationId) override;
  void Load(const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;

 private:
  friend class HouseAdOverlay;
  void Fail(std::string message) { Emit(RewardedVideoEvent::FailedToLoad(std::move(message))); }
  // From the overlay.
  void LoadDone();
  void VideoStarted() { Emit(RewardedVideoEvent::Of(RewardedVideoEventType::kStarted)); }
  void VideoClicked();
  // The overlay was hidden: at the video's end (`rewarded`), by Escape, or because the video
  // could not be played (`error`, which later loads then report).
  void VideoClosed(bool rewarded, const std::string& error);
  void OverlayGone() { overlay_ = nullptr; }

  engine::Engine& engine_;
  LocalRewardedVideoOptions options_;
  HouseAdOverlay* overlay_ = nullptr;
  bool loaded_ = false;
  bool showing_ = false;
  std::string broken_;  // why the video could not be played
};

}  // namespace koma::services::ads
