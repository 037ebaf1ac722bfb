// Registration of the rigged-model components.
#include "rig/rig_components.h"

#include "engine/core/registry.h"
#include "rig/rig_model.h"

namespace koma::rig {

void RegisterRigComponents(engine::Registry& registry) {
  registry.Register<RigModel>("A rigged 2D model: loads a model file, keeps its parameters and draws the posed parts.");
}

}  // namespace koma::rig
