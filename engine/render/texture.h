// Textures: RGBA8 pixels kept on the CPU, with a version counter that says when they changed.
//
// The GPU copy is made lazily: the render pipeline calls Prepare(device) when it draws the
// texture, which creates the device texture on first use and uploads again only when the
// version moved since the last upload. The handle and its device are remembered here and
// released when the texture dies (safely, even after the device is gone).
//
// RenderTexture is a texture that cameras draw into. What they draw lives on the GPU;
// ReadPixels copies it back into the CPU pixels (screenshots). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace koma::engine {

class Assets;

class Texture {
 public:
  Texture() = default;               // 0 x 0: draws nothing
  Texture(int width, int height);    // transparent black
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  IntSize size() const { return {width_, height_}; }
  uint64_t version() const { return version_; }  // moves on every change of size or pixels
  virtual bool isRenderTarget() const { return false; }

  // Decodes PNG or JPEG bytes into this texture, which takes the image's size and pixels.
  // On failure the texture keeps what it had and `error` says why. A JPEG may be decoded
  // `scaleDenominator` (1, 2, 4, 8) times smaller on each side; PNG is always full size.
  bool LoadImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr, int scaleDenominator = 1);
  bool LoadImage(const uint8_t* data, size_t size, std::string* error = nullptr, int scaleDenominator = 1);
  // Empty when the texture has no pixels.
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
  std::vector<uint8_t> EncodeToPNG() const;

  // Reallocates at the new size; the pixels become transparent black.
  void Resize(int width, int height);
  // A new texture of this one's picture resampled (bilinear) to the given size.
  std::shared_ptr<Texture> ScaledCopy(int width, int height) const;
  // Takes the other texture's size and an exact copy of its pixels.
  void CopyFrom(const Texture& other);

  const std::vector<uint8_t>& GetPixels() const { return pixels_; }
  // Replaces the pixels (width × height × 4 bytes, rows top to bottom); false on a size mismatch.
  bool SetPixels(std::vector<uint8_t> rgba);
  void Fill(Color color);
  Color GetPixel(int x, int y) const;  // x from the left, y from the top; clamped to the edges
  bool isOpaque() const;               // no pixel with alpha below 255

  // For the render pipeline: the device texture holding the current pixels (created or
  // uploaded as needed); 0 when the texture has no pixels.
  GpuTexture Prepare(RenderDevice& device) { return PrepareOn(device, false); }
  RenderDevice* device() const;  // the device holding the GPU copy, if it is still there

 protected:
  // Replaces size and pixels; `opaque` when known (decoders know it), or unknown.
  void Assign(int width, int height, std::vector<uint8_t> rgba, int opaque);
  void ReleaseGpu();
  // Prepare; `asTarget`: the device is about to draw into it, so pixels still all clear are
  // cleared on the GPU (the device's target is then this texture) instead of uploaded.
  GpuTexture PrepareOn(RenderDevice& device, bool asTarget);
  GpuTexture gpuHandle() const { return gpu_; }
  // The CPU pixels were just read from the GPU: both copies agree again.
  void AcceptGpuPixels(std::vector<uint8_t> rgba);

 private:
  void Touch() { ++version_; }

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  bool cleared_ = true;            // every pixel is transparent black
  mutable int opaque_ = -1;        // -1 unknown, 0 no, 1 yes
  mutable uint64_t opaqueVersion_ = 0;

  RenderDevice* device_ = nullptr;
  std::weak_ptr<const void> deviceLife_;
  GpuTexture gpu_ = 0;
  IntSize gpuSize_{};
  uint64_t uploadedVersion_ = 0;
};

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height) : Texture(width, height) {}
  static std::shared_ptr<RenderTexture> Create(int width, int height);
  bool isRenderTarget() const override { return true; }
  // Makes this the device's drawing target (creating it as needed); 0 when it has no pixels.
  GpuTexture BindAsTarget(RenderDevice& device);
  // Copies what cameras drew into this target back into the CPU pixels; false when nothing
  // was ever drawn into it (the pixels then stay as they were).
  bool ReadPixels();
};

// Loads the picture asset at `path` (relative, without extension) into a new texture; null
// with the reason in `error` when it is missing or cannot be decoded.
std::shared_ptr<Texture> LoadTextureAsset(const Assets& assets, const std::string& path, std::string* error);

}  // namespace koma::engine
