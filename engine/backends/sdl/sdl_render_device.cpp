// The SDL render device: a window (hidden for offscreen drawing) and an SDL renderer.
#include "engine/backends/sdl/sdl_render_device.h"

#include "engine/backends/sdl/sanitizer_library_pins.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace koma::engine::sdl {
namespace {

// Keeps a window, its SDL renderer and a table of textures, and turns the engine's draw calls into
// SDL ones. Callers hold integer handles that are table positions plus one, so 0 stands for no
// texture when drawing and for the window when choosing a target. A frame picks a target, narrows
// it with a clip, draws triangles and presents. SDL may queue those draws, so a change that must
// not reach earlier ones needs a flush. Vertices go to SDL without copying, which the layout check
// here makes possible.
static_assert(sizeof(SDL_Color) == 4 && offsetof(Vertex, r) + 4 == sizeof(Vertex),
              "Vertex colours must be laid out as SDL_Color for SDL_RenderGeometryRaw");

// Returns a null that converts to the empty pointer Create gives back. The message is built before
// Create's half-made device is destroyed, so SDL calls in the destructor cannot replace the error
// first.
std::nullptr_t Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return nullptr;
}

// Only kAuto falls back: an explicit choice that fails gives null, and Create then reports the
// error. Both flag sets ask for target textures, which CreateTexture needs for render targets.
SDL_Renderer* MakeRenderer(SDL_Window* window, SdlRendererChoice choice) {
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  const Uint32 software = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
  switch (choice) {
    case SdlRendererChoice::kAccelerated: return SDL_CreateRenderer(window, -1, accelerated);
    case SdlRendererChoice::kSoftware: return SDL_CreateRenderer(window, -1, software);
    case SdlRendererChoice::kAuto: break;
  }
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, accelerated)) return r;
  return SDL_CreateRenderer(window, -1, software);
}

// Whether the triangles are one axis-aligned quad (as DrawContext makes them) that puts each
// texel exactly on one pixel. Linear filtering then gives exactly the texels, and nearest
// sampling gives the same picture for less work (a quarter of llvmpipe's frame time).
bool MapsTexelsToPixels(const Vertex* v, int vertexCount, const int* indices, int indexCount, int textureWidth,
                        int textureHeight) {
  // Two triangles sharing the diagonal 0-2, with the corners going round the quad. The checks
  // below depend on this order: 0-1 and 3-2 are the horizontal edges, 0-3 and 1-2 the vertical
  // ones.
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
  constexpr float kSlack = 0.01f;  // pixels, over the whole quad
  auto same = [](float a, float b) { return std::fabs(a - b) <= kSlack; };
  auto whole = [&](float a) { return same(a, std::round(a)); };
  const bool axisAligned = same(v[0].y, v[1].y) && same(v[2].y, v[3].y) && same(v[0].x, v[3].x) && same(v[1].x, v[2].x);
  // A quad from x 10 to 110 whose u runs 0 to 0.5 on a texture 200 wide passes across: 100 pixels
  // for 100 texels. Starting at 10.5 it fails, as does reversing u alone, since the differences
  // keep their signs.
  return axisAligned && whole(v[0].x) && whole(v[0].y) && same(v[1].x - v[0].x, (v[1].u - v[0].u) * textureWidth) &&
         same(v[3].y - v[0].y, (v[3].v - v[0].v) * textureHeight);
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Each step records what it gained in the device at once, so an early return lets the destructor
// undo just the steps that succeeded.
std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Create(const SdlRenderOptions& options, Uint32 windowFlags,
                                                         std::string* error) {
  std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice());
  // Otherwise closing the last window would also queue SDL_QUIT, which the platform takes as an
  // immediate end, with no chance for the game to cancel.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "cannot start SDL video");
  device->videoInitialised_ = true;
  // Must come before the renderer is made, since SDL reads this hint at creation.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const Uint32 flags = windowFlags | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
  device->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, options.width), std::max(1, options.height), flags);
  if (!device->window_) return Fail(error, "cannot open a window");
  device->renderer_ = MakeRenderer(device->window_, options.renderer);
  if (!device->renderer_) return Fail(error, "cannot create a renderer");
  PinLoadedLibrariesForLeakReports();
  SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);  // untextured triangles blend too
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(device->renderer_, &info);
  device->name_ = info.name ? info.name : "unknown";
  // The software renderer blends a third faster from its own surface format (measured with 12
  // modulated full-screen layers); GPU renderers take our RGBA bytes as they are.
  if (info.flags & SDL_RENDERER_SOFTWARE) device->textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
  return device;
}

// Order matters: textures belong to the renderer and the renderer draws to the window, so each
// goes before what it depends on. Slots of destroyed textures are null and skipped.
SdlRenderDevice::~SdlRenderDevice() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Handle 3 is slot 2. Zero, a handle past the table and one already destroyed all give null.
SDL_Texture* SdlRenderDevice::Find(GpuTexture texture) const {
  return texture > 0 && texture <= textures_.size() ? textures_[texture - 1] : nullptr;
}

GpuTexture SdlRenderDevice::CreateTexture(int width, int height, bool renderTarget) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_,
                                     renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return 0;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  // The handle freed last is reused first, so a caller must forget a handle once it destroys it:
  // the same number may soon name another texture.
  if (!freeHandles_.empty()) {
    const GpuTexture handle = freeHandles_.back();
    freeHandles_.pop_back();
    textures_[handle - 1] = t;
    return handle;
  }
  textures_.push_back(t);
  return static_cast<GpuTexture>(textures_.size());
}

void SdlRenderDevice::UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) {
  UploadTextureRows(texture, rgba, width, 0, height);
}

// `rgba` points at the first row to upload, not at the texture's first row: with top 10 and rows 4
// it holds just rows 10 to 13, tightly packed.
void SdlRenderDevice::UploadTextureRows(GpuTexture texture, const uint8_t* rgba, int width, int top, int rows) {
  SDL_Texture* t = Find(texture);
  if (!t) return;
  const SDL_Rect rect{0, top, width, rows};
  if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(t, &rect, rgba, width * 4);
    return;
  }
  // The buffer is a member so that repeated uploads can reuse its memory. Its size and pitch
  // assume four bytes per pixel in the target format too.
  converted_.resize(static_cast<size_t>(width) * rows * 4);
  SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, textureFormat_, converted_.data(), width * 4);
  SDL_UpdateTexture(t, &rect, converted_.data(), width * 4);
}

void SdlRenderDevice::DestroyTexture(GpuTexture texture) {
  SDL_Texture* t = Find(texture);
  if (!t) return;
  // Goes back to the window while the handle still resolves; otherwise `target_` would keep a
  // number that CreateTexture may give to a new texture.
  if (target_ == texture) SetTarget(0);
  SDL_DestroyTexture(t);
  // The slot is emptied, not erased, because erasing would shift every later handle.
  textures_[texture - 1] = nullptr;
  freeHandles_.push_back(texture);
}

IntSize SdlRenderDevice::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

IntSize SdlRenderDevice::TargetSize() const {
  if (SDL_Texture* t = Find(target_)) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {w, h};
  }
  return OutputSize();
}

void SdlRenderDevice::SetTarget(GpuTexture target) {
  SDL_Texture* t = Find(target);
  // An unknown handle selects the window, and `target_` records that, so TargetSize agrees with
  // where SDL draws.
  target_ = t ? target : 0;
  SDL_SetRenderTarget(renderer_, t);
  // SDL brings back the screen's last viewport and clip when the target returns to it; ours
  // always starts as the whole target.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Sets SDL's clip, not its viewport: drawing is cut to the rectangle but coordinates still count
// from the target's corner. It lasts until the next SetTarget.
void SdlRenderDevice::SetViewport(IntRect pixels) {
  const SDL_Rect clip{pixels.x, pixels.y, pixels.width, pixels.height};
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderDevice::Clear(Color color) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  // SDL_RenderClear ignores the clip, so a clipped clear is a filled rectangle. With blending off,
  // either way replaces the pixels, alpha included.
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_RenderFillRect(renderer_, &clip);
  } else {
    SDL_RenderClear(renderer_);
  }
  // Untextured triangles draw with the renderer's own blend mode: back to blending.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::DrawTriangles(GpuTexture texture, const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  SDL_Texture* t = Find(texture);
  // A nonzero handle that finds nothing draws nothing; going on would paint the shape in plain
  // vertex colours, as handle 0 does on purpose.
  if (texture && !t) return;
  if (t) ChooseFilter(t, vertices, vertexCount, indices, indexCount);
  SDL_RenderGeometryRaw(renderer_, t, &vertices[0].x, sizeof(Vertex),
                        reinterpret_cast<const SDL_Color*>(&vertices[0].r), sizeof(Vertex),
                        t ? &vertices[0].u : nullptr, t ? static_cast<int>(sizeof(Vertex)) : 0, vertexCount, indices,
                        indexCount, sizeof(int));
}

void SdlRenderDevice::ChooseFilter(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                   int indexCount) {
  int width = 0, height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  const SDL_ScaleMode wanted = MapsTexelsToPixels(vertices, vertexCount, indices, indexCount, width, height)
                                   ? SDL_ScaleModeNearest
                                   : SDL_ScaleModeLinear;
  SDL_ScaleMode current = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(texture, &current);
  // Leaving early keeps the batch whole when consecutive draws want the same filter.
  if (current == wanted) return;
  // SDL applies the mode at once, not in order with the draws it has queued: flush them first.
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(texture, wanted);
}

bool SdlRenderDevice::ReadPixels(std::vector<uint8_t>& rgba, IntSize& size) {
  // Reads the current target, so `size` is set even when the read fails. For the window, read
  // before Present, after which its back buffer's contents are not dependable.
  size = TargetSize();
  if (size.width <= 0 || size.height <= 0) return false;
  rgba.resize(static_cast<size_t>(size.width) * size.height * 4);
  // The read rectangle is relative to SDL's viewport, which we keep at the whole target.
  const SDL_Rect all{0, 0, size.width, size.height};
  return SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, rgba.data(), size.width * 4) == 0;
}

// With vsync on, the wait for the display happens here, which is why the platform sleeps by itself
// when a frame is skipped.
void SdlRenderDevice::Present() { SDL_RenderPresent(renderer_); }

void SdlRenderDevice::SetVSync(bool on) { SDL_RenderSetVSync(renderer_, on ? 1 : 0); }

}  // namespace koma::engine::sdl
