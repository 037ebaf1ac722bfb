// The SDL backend's entry points other than the platform itself.
#include "engine/backends/sdl/sdl_backend.h"

#include "engine/backends/sdl/sdl_mixer_audio_device.h"
#include "engine/backends/sdl/sdl_render_device.h"

namespace koma::engine {

std::unique_ptr<RenderDevice> CreateSdlRenderDevice(const SdlRenderOptions& options, std::string* error) {
  return sdl::SdlRenderDevice::Create(options, 0, error);
}

std::string SdlRendererName(const RenderDevice& device) {
  // The pointer form of dynamic_cast gives null for a device of another class instead of throwing,
  // and that null becomes the empty name.
  auto* sdlDevice = dynamic_cast<const sdl::SdlRenderDevice*>(&device);
  return sdlDevice ? sdlDevice->name() : std::string();
}

// Ownership passes to the caller; the error pointer is handed on unchanged for Create to use.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error) {
  return sdl::SdlMixerAudioDevice::Create(error);
}

}  // namespace koma::engine
