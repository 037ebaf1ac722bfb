// The rewarded-video advertising client: a video the player watches in full to earn a reward.
// One client object is the application's one rewarded video: it is initialised once with the
// application identifier, asked to load a video for an ad unit identifier, asked whether one
// is loaded, and told to show it. What happens then comes back as events: loaded, failed to
// load (with a message), opened, started, rewarded (with a reward type and amount), closed,
// and left the application (the player followed the ad out of the game).
//
// Threading: a real service raises its events on threads of its own, so a client never calls
// into its owner. It queues each event (Emit, safe from any thread) and the owner takes them
// on the main thread (TakeEvents), in the order they happened; the owner's handlers therefore
// run on the main thread only. The other operations are called on the main thread.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace koma::services::ads {

enum class RewardedVideoEventType { kLoaded, kFailedToLoad, kOpened, kStarted, kRewarded, kClosed, kLeftApplication };

struct RewardedVideoEvent {
  RewardedVideoEventType type = RewardedVideoEventType::kLoaded;
  std::string message;      // failed to load: why
  std::string rewardType;   // rewarded: what was earned
  double rewardAmount = 0;  // rewarded: how much

  // An event that carries nothing but its type.
  static RewardedVideoEvent Of(RewardedVideoEventType type) { return {type, {}, {}, 0}; }
  static RewardedVideoEvent FailedToLoad(std::string message) {
    return {RewardedVideoEventType::kFailedToLoad, std::move(message), {}, 0};
  }
  static RewardedVideoEvent Rewarded(std::string type, double amount) {
    return {RewardedVideoEventType::kRewarded, {}, std::move(type), amount};
  }
};

class RewardedVideoClient {
 public:
  RewardedVideoClient() = default;
  virtual ~RewardedVideoClient() = default;
  RewardedVideoClient(const RewardedVideoClient&) = delete;
  RewardedVideoClient& operator=(const RewardedVideoClient&) = delete;

  virtual void Initialize(const std::string& applicationId) = 0;
  // Loads a video for the ad unit with a default request (no targeting, no extras); the
  // result comes as a loaded or failed-to-load event.
  virtual void Load(const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows the loaded video; nothing when none is loaded or one is showing.
  virtual void Show() = 0;

  // The events queued since the last call, oldest first. Safe from any thread.
  std::vector<RewardedVideoEvent> TakeEvents();

 protected:
  // Queues an event for the owner. Safe from any thread.
  void Emit(RewardedVideoEvent event);

 private:
  std::mutex mutex_;
  std::vector<RewardedVideoEvent> events_;
};

}  // namespace koma::services::ads
