// Registers the video components (VideoPlayer) with the component registry.
#pragma once

namespace koma::engine {

class Registry;
void RegisterVideoComponents(Registry& registry);

}  // namespace koma::engine
