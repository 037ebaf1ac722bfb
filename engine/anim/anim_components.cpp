// Registration of the animation components.
#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"
#include "engine/core/registry.h"

namespace koma::engine {

void RegisterAnimComponents(Registry& registry) { registry.Register<Animator>(); }

}  // namespace koma::engine
