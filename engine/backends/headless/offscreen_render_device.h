// The headless render device: SDL's renderer on the offscreen video driver, started only when
// something first needs the GPU (most headless frames draw nothing, and starting a GL context
// costs time), and able to keep a copy of the composed frame at the moment it is presented.
//
// Until then only the output size is known. If the renderer cannot be started, textures get
// no handles, drawing does nothing and read-back fails; startError() says why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace koma::engine::headless {

class OffscreenRenderDevice : public RenderDevice {
 public:
  explicit OffscreenRenderDevice(IntSize size) : size_(size) {}

  GpuTexture CreateTexture(int width, int height, bool renderTarget) override;
  void UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) override;
  void UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) override;
  void DestroyTexture(GpuTexture texture) override;
  IntSize OutputSize() const override { return size_; }
  void SetTarget(GpuTexture target) override;
  GpuTexture CurrentTarget() const override { return device_ ? device_->CurrentTarget() : 0; }
  void SetViewport(IntRect pixels) override;
  void Clear(Color color) override;
  void DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) override;
  // Keeps the screen's pixels first when a capture is armed (presenting may discard them).
  void Present() override;

  // The next Present keeps a copy of the screen.
  void ArmCapture();
  // Takes the frame kept at the last armed Present; false when none was presented since.
  bool TakeCapture(std::vector<uint8_t>& rgba, IntSize& size);

  bool started() const { return device_ != nullptr; }
  const std::string& startError() const { return startError_; }

 private:
  RenderDevice* Device();

  IntSize size_;
  std::unique_ptr<RenderDevice> device_;
  bool startTried_ = false;
  std::string startError_;
  bool armed_ = false;
  bool captured_ = false;
  std::vector<uint8_t> capture_;
  IntSize captureSize_;
};

}  // namespace koma::engine::headless
