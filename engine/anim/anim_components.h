// Registers the animation components (Animator) with the registry.
#pragma once

namespace koma::engine {

class Registry;
void RegisterAnimComponents(Registry& registry);

}  // namespace koma::engine
