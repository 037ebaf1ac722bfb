// Registers the toolkit's scene components (UIRoot, UIPanel) for scene files.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::toolkit {

void RegisterToolkitComponents(engine::Registry& registry);

}  // namespace koma::toolkit
