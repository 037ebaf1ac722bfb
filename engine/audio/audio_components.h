// Registers the audio components (AudioSource) with the component registry.
#pragma once

namespace koma::engine {

class Registry;
void RegisterAudioComponents(Registry& registry);

}  // namespace koma::engine
