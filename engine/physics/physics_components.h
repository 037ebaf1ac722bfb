// Registers the physics components (Rigidbody2D) with the component registry.
#pragma once

namespace koma::engine {

class Registry;
void RegisterPhysicsComponents(Registry& registry);

}  // namespace koma::engine
