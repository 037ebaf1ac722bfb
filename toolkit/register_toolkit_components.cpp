// The toolkit's one list of scene components.
#include "toolkit/register_toolkit_components.h"

#include "engine/core/registry.h"
#include "toolkit/core/ui_panel.h"
#include "toolkit/core/ui_root.h"

namespace koma::toolkit {

void RegisterToolkitComponents(engine::Registry& registry) {
  registry.Register<UIRoot>();
  registry.Register<UIPanel>();
}

}  // namespace koma::toolkit
