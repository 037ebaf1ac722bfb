// Starting the offscreen renderer on first use and forwarding to it.
#include "engine/backends/headless/offscreen_render_device.h"

#include <cstdlib>

#include "engine/backends/sdl/sdl_backend.h"

namespace koma::engine::headless {

RenderDevice* OffscreenRenderDevice::Device() {
  if (!startTried_) {
    startTried_ = true;
    // Headless never needs a display, whatever the environment says.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Nothing reads SDL's events here, so a signal SDL caught would be lost and the run
    // could not be stopped; without its handlers a signal acts as it does on any program.
    ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    SdlRenderOptions options;
    options.width = size_.width;
    options.height = size_.height;
    options.hidden = true;
    device_ = CreateSdlRenderDevice(options, &startError_);
    if (!device_ && startError_.empty()) startError_ = "the offscreen renderer cannot be started";
  }
  return device_.get();
}

GpuTexture OffscreenRenderDevice::CreateTexture(int width, int height, bool renderTarget) {
  RenderDevice* d = Device();
  return d ? d->CreateTexture(width, height, renderTarget) : 0;
}

void OffscreenRenderDevice::UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) {
  if (RenderDevice* d = Device()) d->UploadTexture(texture, rgba, width, height);
}

void OffscreenRenderDevice::UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) {
  if (RenderDevice* d = Device()) d->UploadTextureRows(texture, rgba, width, top, rows);
}

void OffscreenRenderDevice::DestroyTexture(GpuTexture texture) {
  // Handles exist only on a started device; nothing to release otherwise.
  if (device_) device_->DestroyTexture(texture);
}

void OffscreenRenderDevice::SetTarget(GpuTexture target) {
  if (RenderDevice* d = Device()) d->SetTarget(target);
}

void OffscreenRenderDevice::SetViewport(IntRect pixels) {
  if (RenderDevice* d = Device()) d->SetViewport(pixels);
}

void OffscreenRenderDevice::Clear(Color color) {
  if (RenderDevice* d = Device()) d->Clear(color);
}

void OffscreenRenderDevice::DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount,
                                          const int* indices, int indexCount) {
  if (RenderDevice* d = Device()) d->DrawTriangles(texture, vertices, vertexCount, indices, indexCount);
}

bool OffscreenRenderDevice::ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) {
  RenderDevice* d = Device();
  return d && d->ReadPixels(rgba, size);
}

void OffscreenRenderDevice::Present() {
  RenderDevice* d = Device();
  if (!d) return;
  if (armed_) {
    armed_ = false;
    d->SetTarget(0);
    captured_ = d->ReadPixels(capture_, captureSize_);
  }
  d->Present();
}

void OffscreenRenderDevice::ArmCapture() {
  armed_ = true;
  captured_ = false;
}

bool OffscreenRenderDevice::TakeCapture(std::vector<uint8_t>& rgba, IntSize& size) {
  armed_ = false;
  if (!captured_) return false;
  captured_ = false;
  rgba = std::move(capture_);
  size = captureSize_;
  capture_.clear();
  return true;
}

}  // namespace koma::engine::headless
