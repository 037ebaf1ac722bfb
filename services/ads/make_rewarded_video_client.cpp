// The choice of rewarded-video client.
#include "services/ads/make_rewarded_video_client.h"

#include <string>

#include "services/ads/null_rewarded_video_client.h"

namespace koma::services::ads {

// Matches the name exactly, case included, so "Local" ends in the last branch, and returns a
// client on which the caller still has to call Initialize.
std::shared_ptr<RewardedVideoClient> MakeRewardedVideoClient(engine::Engine& engine, std::string_view name,
                                                             const LocalRewardedVideoOptions& local) {
  if (name == "local") return std::make_shared<LocalRewardedVideoClient>(engine, local);
  if (name.empty() || name == "none") return std::make_shared<NullRewardedVideoClient>();
  // The view is copied into a string because operator+ does not join it to a literal.
  return std::make_shared<NullRewardedVideoClient>("unknown rewarded-video client \"" + std::string(name) +
                                                   "\" (none or local)");
}

}  // namespace koma::services::ads
