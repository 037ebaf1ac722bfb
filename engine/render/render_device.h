// The drawing device a platform provides: GPU textures, render targets, coloured textured
// triangles and pixel read-back. Positions are in pixels of the current target, origin top
// left. Implemented in engine/backends/sdl on SDL's renderer (GPU with a software fallback);
// the headless backend uses the same device on an offscreen video driver.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace koma::engine {

using GpuTexture = uint32_t;  // 0: none (the screen as a target, an untextured draw)

struct Vertex {
  float x, y;          // target pixels
  float u, v;          // texture coordinates 0..1
  uint8_t r, g, b, a;  // multiplied into the texture colour
};

struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual GpuTexture CreateTexture(int width, int height, bool renderTarget) = 0;
  // Replaces the whole texture's pixels: RGBA8, straight alpha, rows top to bottom.
  virtual void UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) = 0;
  // Replaces rows [top, top + rows) of a texture `width` pixels wide with `rgba` (those rows'
  // pixels alone, laid out as above); the other rows keep what they had.
  virtual void UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) = 0;
  virtual void DestroyTexture(GpuTexture texture) = 0;

  virtual IntSize OutputSize() const = 0;         // the screen (window or offscreen frame) in pixels
  virtual void SetTarget(GpuTexture target) = 0;  // 0: the screen
  // The target drawn into now, so that a renderable that draws through a target of its own
  // can hand the device back to whoever was drawing.
  virtual GpuTexture CurrentTarget() const = 0;
  // Limits drawing and clearing to a rectangle of the current target; positions stay in
  // target pixels. Setting a target resets the viewport to the whole target.
  virtual void SetViewport(IntRect pixels) = 0;
  virtual void Clear(Color color) = 0;  // sets the viewport's pixels to `color`, no blending
  // Alpha-blended triangles; `texture` 0 draws the vertex colours alone.
  virtual void DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  // Reads the current target's pixels (RGBA8, rows top to bottom).
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) = 0;
  virtual void Present() = 0;
  // Whether the draws that follow change from frame to frame only by slow idle motion
  // (breathing, swaying, blinking): a device that paces what it presents may show such changes
  // at a lower rate. Devices that draw at once have no use for it.
  virtual void SetSlowIdleMotion(bool) {}

  // Lives exactly as long as the device: textures that keep a handle of this device check it
  // before releasing the handle, so a texture may outlive its device safely.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

 private:
  std::shared_ptr<const void> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace koma::engine
