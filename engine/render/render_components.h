// Registers the render components (Camera, PictureLayer, MeshRenderer) with the registry.
#pragma once

namespace koma::engine {

class Registry;
void RegisterRenderComponents(Registry& registry);

}  // namespace koma::engine
