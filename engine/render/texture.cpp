// Texture pixels on the CPU (dropped and decoded again when they can be) and their lazily
// made GPU copy.
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assets.h"
#include "engine/render/decode_ahead.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture_cache.h"

namespace koma::engine {
namespace {

// Clamps before scaling, so out-of-range channels can't wrap in the byte. lround rounds halves up:
// 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// Only the JPEG path takes the scale; bytes of any other format, unrecognised ones included, go to
// DecodeImage at full size.
bool Decode(const uint8_t* data, size_t size, int scaleDenominator, DecodedImage& image, std::string* error) {
  return DetectImageFormat(data, size) == ImageFormat::kJpeg ? DecodeJpeg(data, size, scaleDenominator, image, error)
                                                             : DecodeImage(data, size, image, error);
}

}  // namespace

// Transparent black needs no pixels until someone reads them.
Texture::Texture(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

Texture::~Texture() { ReleaseGpu(); }

std::shared_ptr<Texture> Texture::Create(int width, int height) { return std::make_shared<Texture>(width, height); }

// Every path that replaces the whole picture with given pixels ends here. It forgets source_ and
// cleared_, so a caller whose pixels can be reproduced must set those again afterwards.
// opaqueVersion_ is stamped after Touch, so that `opaque` counts for the new version.
void Texture::Assign(int width, int height, std::vector<uint8_t> rgba, int opaque) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  source_.reset();
  cleared_ = false;
  Touch();
  opaque_ = opaque;
  opaqueVersion_ = version_;
}

bool Texture::LoadImage(ImageBytes bytes, std::string* error, int scaleDenominator) {
  // Null bytes become an empty buffer, so the decoder reports the failure and nothing dereferences
  // null.
  if (!bytes) bytes = std::make_shared<const std::vector<uint8_t>>();
  DecodedImage image;
  // A picture whose decoding a scene started ahead is taken as decoded; any other is decoded now.
  std::optional<DecodedImage> ahead =
      scaleDenominator == 1 ? DecodeAhead::Process().Take(bytes->data(), bytes->size()) : std::nullopt;
  if (ahead) image = std::move(*ahead);
  else if (!Decode(bytes->data(), bytes->size(), scaleDenominator, image, error)) return false;
  // An image not flagged opaque is stored as unknown (-1), not as 0, so isOpaque scans the pixels
  // when first asked.
  Assign(image.width, image.height, std::move(image.rgba), image.opaque ? 1 : -1);
  // Must follow Assign, which resets source_. sourceScale_ goes with it: RestorePixels needs the
  // same scale to get the same size back.
  source_ = std::move(bytes);
  sourceScale_ = scaleDenominator;
  return true;
}

bool Texture::LoadImage(const std::vector<uint8_t>& bytes, std::string* error, int scaleDenominator) {
  return LoadImage(std::make_shared<const std::vector<uint8_t>>(bytes), error, scaleDenominator);
}

bool Texture::LoadImage(const uint8_t* data, size_t size, std::string* error, int scaleDenominator) {
  return LoadImage(std::make_shared<const std::vector<uint8_t>>(data, data + size), error, scaleDenominator);
}

// Const for callers, though it may decode the whole picture again into the mutable pixels_. The
// pixels then stay held until the next ReleasePixels.
const std::vector<uint8_t>& Texture::Pixels() const {
  if (!pixelsHeld()) RestorePixels();
  return pixels_;
}

void Texture::RestorePixels() const {
  DecodedImage image;
  // The kept bytes decoded to this size once; the same decoder gives the same pixels again.
  if (!cleared_ && source_ && Decode(source_->data(), source_->size(), sourceScale_, image, nullptr) &&
      image.width == width_ && image.height == height_) {
    pixels_ = std::move(image.rgba);
    return;
  }
  // Reached for cleared textures, and as the fallback when decoding fails or gives another size.
  // pixels_ then still has its full byte count, which callers index without checking.
  pixels_.assign(ByteCount(width_, height_), 0);
}

bool Texture::ReleasePixels() {
  if (!pixelsReproducible()) return false;
  // isOpaque caches its answer for this version. Asked only after the drop, it would have to
  // decode the picture again.
  if (pixelsHeld()) isOpaque();  // known from the pixels at hand, not from a decode later
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  return true;
}

std::vector<uint8_t> Texture::EncodeToJPG(int quality) const {
  std::vector<uint8_t> bytes;
  if (!EncodeJpeg(Pixels().data(), width_, height_, quality, bytes, nullptr)) bytes.clear();
  return bytes;
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  std::vector<uint8_t> bytes;
  if (!EncodePng(Pixels().data(), width_, height_, bytes, nullptr)) bytes.clear();
  return bytes;
}

void Texture::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // Only a texture that is already clear may return early: a resize to the same size must still
  // wipe a written or decoded picture.
  if (width == width_ && height == height_ && cleared_) return;
  width_ = width;
  height_ = height;
  std::vector<uint8_t>().swap(pixels_);
  source_.reset();
  cleared_ = true;
  Touch();
}

// Bilinear: each target pixel blends the four source pixels around its centre. An empty source or
// target size returns the new texture as created, transparent black.
std::shared_ptr<Texture> Texture::ScaledCopy(int width, int height) const {
  auto copy = Create(width, height);
  if (width_ == 0 || height_ == 0 || copy->width_ == 0 || copy->height_ == 0) return copy;
  const std::vector<uint8_t>& pixels = Pixels();
  std::vector<uint8_t> out(ByteCount(copy->width_, copy->height_));
  // Sample at pixel centres so that a same-size copy is exact.
  const float sx = static_cast<float>(width_) / copy->width_, sy = static_cast<float>(height_) / copy->height_;
  for (int y = 0; y < copy->height_; ++y) {
    // Halving 4 rows to 2 gives sy = 2: y = 0 maps to 0.5, an even mix of rows 0 and 1, and y = 1
    // maps to 2.5, rows 2 and 3. Doubling 2 rows to 4 maps y = 0 to -0.25, which the clamp pulls
    // to row 0.
    const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, height_ - 1);
    const float wy = fy - y0;
    for (int x = 0; x < copy->width_; ++x) {
      const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(width_ - 1));
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, width_ - 1);
      const float wx = fx - x0;
      // ByteCount(width_, y0) is the size of the y0 rows above, and so the byte offset at which
      // row y0 starts.
      const uint8_t* p00 = &pixels[ByteCount(width_, y0) + x0 * 4];
      const uint8_t* p01 = &pixels[ByteCount(width_, y0) + x1 * 4];
      const uint8_t* p10 = &pixels[ByteCount(width_, y1) + x0 * 4];
      const uint8_t* p11 = &pixels[ByteCount(width_, y1) + x1 * 4];
      uint8_t* o = &out[ByteCount(copy->width_, y) + x * 4];
      for (int c = 0; c < 4; ++c) {
        const float top = p00[c] + (p01[c] - p00[c]) * wx, bottom = p10[c] + (p11[c] - p10[c]) * wx;
        o[c] = static_cast<uint8_t>(std::lround(top + (bottom - top) * wy));
      }
    }
  }
  // Blending alphas of 255 gives 255 again, so an opaque source has an opaque copy. From any other
  // source the copy may still be opaque, as shrinking can skip pixels, so it is left unknown.
  copy->Assign(copy->width_, copy->height_, std::move(out), isOpaque() ? 1 : -1);
  return copy;
}

void Texture::CopyFrom(const Texture& other) {
  if (&other == this) return;
  // The other texture's cached answer only counts if it was worked out for its current version.
  const int opaque = other.opaqueVersion_ == other.version_ ? other.opaque_ : -1;
  // Pixels that can be had again are copied as what makes them, not decoded for the copy.
  Assign(other.width_, other.height_,
         other.pixelsReproducible() && !other.pixelsHeld() ? std::vector<uint8_t>() : other.pixels_, opaque);
  // Assign has just reset these, so they are copied after it. Without them a copy made with empty
  // pixels would have nothing to restore from.
  cleared_ = other.cleared_;
  source_ = other.source_;
  sourceScale_ = other.sourceScale_;
}

bool Texture::SetPixels(std::vector<uint8_t> rgba) {
  if (rgba.size() != ByteCount(width_, height_)) return false;
  Assign(width_, height_, std::move(rgba), -1);
  return true;
}

bool Texture::SetPixelRows(int top, int rows, const uint8_t* rgba) {
  // Comparing rows with height_ - top rather than top + rows with height_ keeps huge arguments
  // from overflowing.
  if (top < 0 || rows < 0 || rows > height_ - top) return false;
  if (rows == 0) return true;
  // True when the last change was also a row write and has not been uploaded. The new rows then
  // join the pending range; otherwise a new range starts from the current version.
  const bool onlyRowsSinceUpload = rowsVersion_ == version_ && uploadedVersion_ != version_;
  // Must come before source_ and cleared_ are reset below, since RestorePixels works from them.
  Pixels();  // dropped pixels come back before some of them are replaced
  std::copy(rgba, rgba + ByteCount(width_, rows),
            pixels_.begin() + static_cast<std::ptrdiff_t>(ByteCount(width_, top)));
  if (onlyRowsSinceUpload) {
    // The range is one span covering all pending writes: rows [2, 4) and then [10, 12) become [2,
    // 12), and the untouched rows between are uploaded too.
    rowsTop_ = std::min(rowsTop_, top);
    rowsEnd_ = std::max(rowsEnd_, top + rows);
  } else {
    rowsBase_ = version_;
    rowsTop_ = top;
    rowsEnd_ = top + rows;
  }
  source_.reset();
  cleared_ = false;
  Touch();
  rowsVersion_ = version_;
  return true;
}

// The result counts as written pixels even when the colour is transparent black, so ReleasePixels
// won't drop it.
void Texture::Fill(Color color) {
  const uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  std::vector<uint8_t> rgba(ByteCount(width_, height_));
  for (size_t i = 0; i < rgba.size(); i += 4) std::copy(px, px + 4, &rgba[i]);
  Assign(width_, height_, std::move(rgba), px[3] == 255 ? 1 : 0);
}

Color Texture::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &Pixels()[ByteCount(width_, y) + static_cast<size_t>(x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Scans the pixels at most once per version. Cleared and empty textures answer no without touching
// pixels.
bool Texture::isOpaque() const {
  if (opaqueVersion_ != version_ || opaque_ < 0) {
    const bool any = !cleared_ && width_ > 0 && height_ > 0;
    opaque_ = any && AllOpaque(Pixels().data(), ByteCount(width_, height_) / 4) ? 1 : 0;
    opaqueVersion_ = version_;
  }
  return opaque_ == 1;
}

// device_ is a plain pointer that may dangle; deviceLife_ expires with the device and tells
// whether it may still be used.
RenderDevice* Texture::device() const { return deviceLife_.expired() ? nullptr : device_; }

void Texture::ReleaseGpu() {
  if (gpu_ && !deviceLife_.expired()) device_->DestroyTexture(gpu_);
  gpu_ = 0;
  device_ = nullptr;
  deviceLife_.reset();
  // version_ starts at 1 and only grows, so 0 matches no version and the next PrepareOn uploads in
  // full.
  uploadedVersion_ = 0;
}

void Texture::ReleaseCopies() {
  if (!isRenderTarget()) ReleaseGpu();
  ReleasePixels();
}

// Brings the GPU copy up to date in three steps: drop a texture of another device or size, create
// one if none is left, then upload if the version moved. If creation fails nothing is remembered,
// so the next call tries again.
GpuTexture Texture::PrepareOn(RenderDevice& device, bool asTarget) {
  if (width_ == 0 || height_ == 0) return 0;
  if (&device != this->device() || gpuSize_ != size()) ReleaseGpu();
  if (!gpu_) {
    gpu_ = device.CreateTexture(width_, height_, isRenderTarget());
    if (!gpu_) return 0;
    device_ = &device;
    deviceLife_ = device.lifetime();
    gpuSize_ = size();
  }
  if (uploadedVersion_ != version_) {
    if (asTarget && cleared_) {
      device.SetTarget(gpu_);
      // Clearing on the GPU spares building and uploading a buffer of zeros.
      device.Clear({0, 0, 0, 0});
    } else if (rowsVersion_ == version_ && rowsBase_ == uploadedVersion_) {
      device.UploadTextureRows(gpu_, Pixels().data() + ByteCount(width_, rowsTop_), width_, rowsTop_,
                               rowsEnd_ - rowsTop_);
    } else {
      device.UploadTexture(gpu_, Pixels().data(), width_, height_);
    }
    uploadedVersion_ = version_;
  }
  // The GPU holds the picture now; the CPU copy is only kept if nothing else could give it.
  ReleasePixels();
  return gpu_;
}

void Texture::AcceptGpuPixels(std::vector<uint8_t> rgba) {
  pixels_ = std::move(rgba);
  source_.reset();
  cleared_ = false;
  Touch();
  // Set after Touch, so the new version counts as uploaded and the next draw doesn't send the same
  // pixels back.
  uploadedVersion_ = version_;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
  return std::make_shared<RenderTexture>(width, height);
}

GpuTexture RenderTexture::BindAsTarget(RenderDevice& device) {
  const GpuTexture gpu = PrepareOn(device, true);
  if (gpu) device.SetTarget(gpu);
  return gpu;
}

bool RenderTexture::ReadPixels() {
  // Reads into a local buffer first, so a failed read leaves the CPU pixels alone.
  std::vector<uint8_t> rgba;
  if (!ReadPixels(rgba)) return false;
  AcceptGpuPixels(std::move(rgba));
  return true;
}

// Binds this texture as the device's target to read it, then sets target 0 whether or not the read
// worked; a caller that had another target bound must bind it again. A read of the wrong size
// counts as failure.
bool RenderTexture::ReadPixels(std::vector<uint8_t>& rgba) const {
  RenderDevice* dev = device();
  if (!dev || !gpuHandle()) return false;
  IntSize read;
  dev->SetTarget(gpuHandle());
  const bool ok = dev->ReadPixels(rgba, read) && read == size() && rgba.size() == ByteCount(width(), height());
  dev->SetTarget(0);
  return ok;
}

std::shared_ptr<Texture> LoadTextureAsset(const Assets& assets, const std::string& path, std::string* error) {
  const auto file = assets.Resolve(path, AssetKind::kImage);
  std::string why;
  auto texture = file ? assets.textureCache().Load(*file, &why) : nullptr;
  if (!texture && error) *error = "picture \"" + path + "\"" + (file ? ": " + why : " not found");
  return texture;
}

}  // namespace koma::engine
