// The client for a game without an advertising service: every load fails at once with its
// reason, so a story that waits for a reward never waits. Nothing is ever loaded or shown.
#pragma once

#include <string>
#include <utility>

#include "services/ads/rewarded_video_client.h"

namespace koma::services::ads {

class NullRewardedVideoClient : public RewardedVideoClient {
 public:
  explicit NullRewardedVideoClient(std::string reason = "no rewarded-video service in this game")
      : reason_(std::move(reason)) {}

  void Initialize(const std::string&) override {}
  void Load(const std::string&) override { Emit(RewardedVideoEvent::FailedToLoad(reason_)); }
  bool IsLoaded() const override { return false; }
  void Show() override {}

 private:
  std::string reason_;
};

}  // namespace koma::services::ads
