// The registration of the gallery components.
#include "game/ui/gallery/register_gallery_ui_components.h"

#include "engine/core/registry.h"
#include "game/ui/gallery/cg_main_ui_ctrl.h"

namespace koma::game {

// Passes the gallery's component type to the caller's registry as a template argument, with a text
// describing it, and keeps no state itself.
void RegisterGalleryUiComponents(engine::Registry& registry) {
  registry.Register<CGMainUICtrl>(
      "The CG gallery: one cell per CG group with its preview and count, and the viewer that pages, zooms and closes.");
}

}  // namespace koma::game
