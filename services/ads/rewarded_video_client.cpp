// The rewarded-video client's event queue.
#include "services/ads/rewarded_video_client.h"

#include <utility>

namespace koma::services::ads {

// Emit appends under mutex_ and TakeEvents swaps the whole queue out under the same lock, so each
// event is handed over once.
std::vector<RewardedVideoEvent> RewardedVideoClient::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void RewardedVideoClient::Emit(RewardedVideoEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

}  // namespace koma::services::ads
