// Registers the rigged-model components (RigModel) with the registry.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::rig {

void RegisterRigComponents(engine::Registry& registry);

}  // namespace koma::rig
