// The SDL backend's entry points other than the platform itself.
#include "engine/backends/sdl/sdl_backend.h"

#include <charconv>

#include "engine/backends/sdl/sdl_mixer_audio_device.h"
#include "engine/backends/sdl/sdl_render_device.h"

namespace koma::engine {

std::unique_ptr<RenderDevice> CreateSdlRenderDevice(const SdlRenderOptions& options, std::string* error) {
  return sdl::SdlRenderDevice::Create(options, 0, error);
}

std::string SdlRendererName(const RenderDevice& device) {
  auto* sdlDevice = dynamic_cast<const sdl::SdlRenderDevice*>(&device);
  return sdlDevice ? sdlDevice->name() : std::string();
}

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error) { return sdl::SdlMixerAudioDevice::Create(error); }

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out >= 1 && out <= 16384;
  };
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace koma::engine
