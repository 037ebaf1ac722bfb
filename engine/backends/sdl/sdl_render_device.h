// RenderDevice on SDL's 2D renderer: textures are SDL_Textures (render targets with
// SDL_TEXTUREACCESS_TARGET), triangles go through SDL_RenderGeometryRaw straight from our
// vertex layout, the viewport is SDL's clip rectangle (so positions stay in target pixels),
// read-back is SDL_RenderReadPixels. Textures sample linearly, or nearest where a quad puts
// each texel on one pixel (the same picture, cheaper). Internal to the SDL backend.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/render/render_device.h"

namespace koma::engine::sdl {

class SdlRenderDevice : public RenderDevice {
 public:
  // `windowFlags` are added to the window's (hidden, resizable, full screen, …).
  static std::unique_ptr<SdlRenderDevice> Create(const SdlRenderOptions& options, Uint32 windowFlags,
                                                 std::string* error);
  ~SdlRenderDevice() override;

  GpuTexture CreateTexture(int width, int height, bool renderTarget) override;
  void UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) override;
  void UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) override;
  void DestroyTexture(GpuTexture texture) override;
  IntSize OutputSize() const override;
  void SetTarget(GpuTexture target) override;
  GpuTexture CurrentTarget() const override { return target_; }
  void SetViewport(IntRect pixels) override;
  void Clear(Color color) override;
  void DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) override;
  void Present() override;

  SDL_Window* window() const { return window_; }
  void SetVSync(bool on);
  const std::string& name() const { return name_; }

 private:
  SdlRenderDevice() = default;
  SDL_Texture* Find(GpuTexture texture) const;
  IntSize TargetSize() const;
  // Nearest sampling where a quad maps texels one to one onto pixels, linear elsewhere.
  void ChooseFilter(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);

  bool videoInitialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string name_;
  Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;  // the renderer's fastest 32-bit format
  std::vector<SDL_Texture*> textures_;             // handle - 1 → texture; null where freed
  std::vector<GpuTexture> freeHandles_;
  GpuTexture target_ = 0;
  std::vector<uint8_t> converted_;  // upload scratch when the texture format is not RGBA
};

}  // namespace koma::engine::sdl
