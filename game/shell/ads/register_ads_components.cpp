// The registration of the rewarded-video component.
#include "game/shell/ads/register_ads_components.h"

#include "engine/core/registry.h"
#include "game/shell/ads/gg_ad_ctrl.h"

namespace koma::game {

void RegisterAdsComponents(engine::Registry& registry) {
  registry.Register<GGAdCtrl>(
      "The story scene's rewarded video, asked for, shown and rewarded through the client game.ini names.");
}

}  // namespace koma::game
