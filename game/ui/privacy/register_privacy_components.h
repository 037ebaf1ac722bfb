// The registration of the privacy notice's components.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterPrivacyComponents(engine::Registry& registry);

}  // namespace koma::game
