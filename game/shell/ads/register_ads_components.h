// Registers the rewarded-video component (GGAdCtrl) so that scene files can create it by name.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterAdsComponents(engine::Registry& registry);

}  // namespace koma::game
