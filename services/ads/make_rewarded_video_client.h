// Chooses the rewarded-video client by name: "none" (or no name) for the client that fails
// every request, "local" for the house video. Any other name gets the failing client, whose
// failure message names the unknown choice.
#pragma once

#include <memory>
#include <string_view>

#include "services/ads/local_rewarded_video_client.h"

namespace koma::services::ads {

std::shared_ptr<RewardedVideoClient> MakeRewardedVideoClient(engine::Engine& engine, std::string_view name,
                                                             const LocalRewardedVideoOptions& local = {});

}  // namespace koma::services::ads
