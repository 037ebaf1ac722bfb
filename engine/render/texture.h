// Textures: RGBA8 pixels on the CPU, with a version counter that says when they changed.
//
// The GPU copy is made lazily: the render pipeline calls Prepare(device) when it draws the
// texture, which creates the device texture on first use and uploads again only when the
// version moved since the last upload. The handle and its device are remembered here and
// released when the texture dies (safely, even after the device is gone).
//
// The CPU pixels are only kept while they cannot be had otherwise. A texture decoded from
// picture bytes keeps those bytes (a small fraction of the pixels' size) and drops its pixels
// once they are on the GPU; one that is all transparent black holds no pixels at all. Any read
// of the pixels (GetPixels, GetPixel, copies, encoding, an upload to a new device) decodes them
// again, exactly as they were. Pixels that code wrote (SetPixels, Fill, CopyFrom of written
// pixels, a render target's read-back) are kept. Dropping and bringing back pixels does not
// move the version: the picture is the same.
//
// RenderTexture is a texture that cameras draw into. What they draw lives on the GPU;
// ReadPixels copies it back into the CPU pixels or into a caller's buffer (screenshots).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace koma::engine {

class Assets;

// Encoded picture bytes (PNG or JPEG), shared by the textures decoded from them.
using ImageBytes = std::shared_ptr<const std::vector<uint8_t>>;

class Texture {
 public:
  Texture() = default;             // 0 x 0: draws nothing
  Texture(int width, int height);  // transparent black
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  IntSize size() const { return {width_, height_}; }
  uint64_t version() const { return version_; }  // moves on every change of size or pixels
  virtual bool isRenderTarget() const { return false; }

  // Decodes PNG or JPEG bytes into this texture, which takes the image's size and pixels and
  // keeps the bytes to decode them again after dropping its pixels (the first form shares
  // them, the others copy them). On failure the texture keeps what it had and `error` says
  // why. A JPEG may be decoded `scaleDenominator` (1, 2, 4, 8) times smaller on each side;
  // PNG is always full size.
  bool LoadImage(ImageBytes bytes, std::string* error = nullptr, int scaleDenominator = 1);
  bool LoadImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr, int scaleDenominator = 1);
  bool LoadImage(const uint8_t* data, size_t size, std::string* error = nullptr, int scaleDenominator = 1);
  // Empty when the texture has no pixels.
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
  std::vector<uint8_t> EncodeToPNG() const;

  // Reallocates at the new size; the pixels become transparent black.
  void Resize(int width, int height);
  // A new texture of this one's picture resampled (bilinear) to the given size.
  std::shared_ptr<Texture> ScaledCopy(int width, int height) const;
  // Takes the other texture's size and an exact copy of its pixels; a picture decoded from
  // bytes is copied as those bytes, without decoding it.
  void CopyFrom(const Texture& other);

  // Brings dropped pixels back first. The reference holds until the texture changes or is
  // drawn (which may drop the pixels again).
  const std::vector<uint8_t>& GetPixels() const { return Pixels(); }
  // Replaces the pixels (width × height × 4 bytes, rows top to bottom); false on a size mismatch.
  bool SetPixels(std::vector<uint8_t> rgba);
  // Replaces rows [top, top + rows) with `rgba` (width × rows × 4 bytes); false when they are
  // not all inside. When only rows changed since the last upload, only those rows go up again.
  bool SetPixelRows(int top, int rows, const uint8_t* rgba);
  void Fill(Color color);
  Color GetPixel(int x, int y) const;  // x from the left, y from the top; clamped to the edges
  bool isOpaque() const;               // no pixel with alpha below 255

  // Whether the CPU pixels are held now (a texture without pixels holds them trivially).
  bool pixelsHeld() const { return pixels_.size() == ByteCount(width_, height_); }
  // Whether the pixels can be dropped and brought back exactly: decoded from kept bytes and
  // unchanged since, or all transparent black.
  bool pixelsReproducible() const { return cleared_ || source_ != nullptr; }
  // Drops reproducible pixels (drawing does it after an upload); false for pixels that would
  // be lost.
  bool ReleasePixels();
  // Lets the GPU copy go; the next draw makes it again from the CPU pixels (a render target
  // thus starts again from its last read-back, or cleared).
  void ReleaseGpu();
  // For a picture nobody sees for now: lets go of every copy that can be had again, the GPU
  // copy and reproducible pixels. A render target keeps its GPU copy, which holds what was
  // drawn into it. Drawing or reading the texture later brings back what it needs, the same
  // pixels (decoded again from the kept bytes).
  void ReleaseCopies();

  // For the render pipeline: the device texture holding the current pixels (created or
  // uploaded as needed); 0 when the texture has no pixels.
  GpuTexture Prepare(RenderDevice& device) { return PrepareOn(device, false); }
  RenderDevice* device() const;  // the device holding the GPU copy, if it is still there

 protected:
  // Replaces size and pixels; `opaque` when known (decoders know it), or unknown.
  void Assign(int width, int height, std::vector<uint8_t> rgba, int opaque);
  // Prepare; `asTarget`: the device is about to draw into it, so pixels still all clear are
  // cleared on the GPU (the device's target is then this texture) instead of uploaded.
  GpuTexture PrepareOn(RenderDevice& device, bool asTarget);
  GpuTexture gpuHandle() const { return gpu_; }
  // The CPU pixels were just read from the GPU: both copies agree again.
  void AcceptGpuPixels(std::vector<uint8_t> rgba);
  static size_t ByteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }

 private:
  void Touch() { ++version_; }
  const std::vector<uint8_t>& Pixels() const;
  // Fills pixels_ again from the kept bytes, or with transparent black.
  void RestorePixels() const;

  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;  // empty while dropped
  ImageBytes source_;                    // the bytes the pixels decode from, while unchanged
  int sourceScale_ = 1;
  uint64_t version_ = 1;
  bool cleared_ = true;      // every pixel is transparent black
  mutable int opaque_ = -1;  // -1 unknown, 0 no, 1 yes
  mutable uint64_t opaqueVersion_ = 0;

  RenderDevice* device_ = nullptr;
  std::weak_ptr<const void> deviceLife_;
  GpuTexture gpu_ = 0;
  IntSize gpuSize_{};
  uint64_t uploadedVersion_ = 0;
  // At version rowsVersion_ the pixels differ from those of version rowsBase_ only in rows
  // [rowsTop_, rowsEnd_).
  uint64_t rowsVersion_ = 0, rowsBase_ = 0;
  int rowsTop_ = 0, rowsEnd_ = 0;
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
  // The same copy into `rgba` (width × height × 4 bytes) alone: the CPU pixels stay as they
  // were, and a picture that is only encoded and written is not kept twice.
  bool ReadPixels(std::vector<uint8_t>& rgba) const;
};

// The texture of the picture asset at `path` (relative, without extension), shared through the
// folder's cache (Assets::textureCache) with every other user of that file while any of them
// keeps it: callers draw it and must not write into it (CopyFrom it into a texture of their
// own to change it). Null with the reason in `error` when it is missing or cannot be decoded.
std::shared_ptr<Texture> LoadTextureAsset(const Assets& assets, const std::string& path, std::string* error);

}  // namespace koma::engine
