// Registers the particle components (ParticleEmitter) with the component registry.
#pragma once

namespace koma::engine {

class Registry;
void RegisterParticleComponents(Registry& registry);

}  // namespace koma::engine
