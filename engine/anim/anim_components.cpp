// Registration of the animation components.
#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"
#include "engine/core/registry.h"

namespace koma::engine {

void RegisterAnimComponents(Registry& registry) {
  registry.Register<Animator>(
      "The animation state machine: plays an animator asset onto the float parameters of a target.");
}

}  // namespace koma::engine
