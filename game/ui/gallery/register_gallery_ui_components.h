// Registers the components of the CG gallery opened from the title (CGMainUICtrl).
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterGalleryUiComponents(engine::Registry& registry);

}  // namespace koma::game
