// The toolkit's one list of scene components.
#include "toolkit/register_toolkit_components.h"

#include "engine/core/registry.h"
#include "toolkit/core/ui_panel.h"
#include "toolkit/core/ui_root.h"

namespace koma::toolkit {

// Registers the scene component types UIRoot and UIPanel with the given registry, each with a
// one-line description; a further toolkit component needs its own Register call here.
void RegisterToolkitComponents(engine::Registry& registry) {
  registry.Register<UIRoot>(
      "Owns the UI display tree: fits it to the window, dispatches pointer and keys, draws it by its own camera.");
  registry.Register<UIPanel>("Shows one component of a UI package under the scene's UI root.");
}

}  // namespace koma::toolkit
