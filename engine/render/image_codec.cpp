// PNG decoding through libpng's simplified API (its errors come back as messages), PNG
// encoding through its full API (for the compression settings); JPEG through TurboJPEG.
// Both decoders check the header against the limits first.
#include "engine/render/image_codec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace koma::engine {
namespace {

// Turns compressed bytes into RGBA8 pixels and back. DecodeImage picks the decoder from the
// leading bytes; each decoder reads the header, passes the size through WithinLimits, and only
// then allocates pixels. Decoders fill a local buffer and move it into the caller's image as the
// last step, so a failure leaves that image as it was. The encoders likewise hand over their bytes
// only on success. Failures end in this helper, which accepts a null error pointer and returns
// false so that callers can return its result directly.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool WithinLimits(int width, int height, const ImageLimits& limits, std::string* error) {
  if (width <= 0 || height <= 0)
    return Fail(error, "image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  // The product is widened to 64 bits before multiplying, so large sides cannot overflow int. With
  // the default limits 16384 x 4096 is exactly 67108864 pixels and passes, while 16384 x 4097 is
  // refused although both sides are allowed.
  if (width > limits.maxSide || height > limits.maxSide || int64_t{width} * height > limits.maxPixels)
    return Fail(error, "image of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is larger than allowed (" + std::to_string(limits.maxSide) + " a side, " +
                           std::to_string(limits.maxPixels) + " pixels)");
  return true;
}

struct TjHandle {
  tjhandle handle;
  explicit TjHandle(tjhandle h) : handle(h) {}
  ~TjHandle() {
    if (handle) tjDestroy(handle);
  }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
};

// Copies the message into a string, so it outlives the handle that the caller's TjHandle destroys
// on return.
std::string TjError(tjhandle handle) { return tjGetErrorStr2(handle); }

bool IsValidScale(int denominator) {
  return denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8;
}

}  // namespace

ImageFormat DetectImageFormat(const uint8_t* data, size_t size) {
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size is tested before any byte is read, so short or empty input comes out as unknown.
  if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return ImageFormat::kPng;
  if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return ImageFormat::kJpeg;
  return ImageFormat::kUnknown;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string* error, const ImageLimits& limits) {
  switch (DetectImageFormat(data, size)) {
    case ImageFormat::kPng: return DecodePng(data, size, out, error, limits);
    case ImageFormat::kJpeg: return DecodeJpeg(data, size, 1, out, error, limits);
    case ImageFormat::kUnknown: break;
  }
  return Fail(error, size == 0 ? "no image data" : "not a PNG or JPEG image");
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string* error, const ImageLimits& limits) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size))
    return Fail(error, std::string("damaged PNG: ") + image.message);  // freed by libpng
  // PNG sizes are unsigned 32-bit. Capping them at INT32_MAX keeps the cast from producing a
  // negative number, which would be reported as an image without pixels.
  if (!WithinLimits(static_cast<int>(std::min<png_uint_32>(image.width, INT32_MAX)),
                    static_cast<int>(std::min<png_uint_32>(image.height, INT32_MAX)), limits, error)) {
    // Leaving between the begin and finish calls means libpng still holds its read state, which
    // has to be released here.
    png_image_free(&image);
    return false;
  }
  // Must be read before the next line overwrites the stored format with the requested one. It
  // reflects the format, not the pixels: a picture stored with alpha counts as not opaque even if
  // every alpha is 255.
  const bool opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
  image.format = PNG_FORMAT_RGBA;
  // The size macro uses image.format, so the buffer is four bytes per pixel only because RGBA was
  // set first.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return Fail(error, std::string("damaged PNG: ") + image.message);
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(pixels);
  out.opaque = opaque;
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, int scaleDenominator, DecodedImage& out, std::string* error,
                const ImageLimits& limits) {
  if (!IsValidScale(scaleDenominator))
    return Fail(error, "JPEG scale 1/" + std::to_string(scaleDenominator) + " is not 1, 1/2, 1/4 or 1/8");
  if (size == 0) return Fail(error, "no image data");
  TjHandle tj(tjInitDecompress());
  if (!tj.handle) return Fail(error, "cannot start the JPEG decoder");
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.handle, data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colorspace) != 0)
    return Fail(error, "damaged JPEG: " + TjError(tj.handle));
  // Checks the stored size, before scaling: a picture over the limits is refused even when its 1/8
  // version would fit.
  if (!WithinLimits(width, height, limits, error)) return false;
  const tjscalingfactor scale{1, scaleDenominator};
  // TJSCALED rounds up, so 1001 pixels at 1/4 become (1001 + 3) / 4 = 251. The buffer and the
  // decode call must both use these rounded sizes.
  const int outWidth = TJSCALED(width, scale), outHeight = TJSCALED(height, scale);
  std::vector<uint8_t> pixels(static_cast<size_t>(outWidth) * outHeight * 4);
  // A warning means damaged data (a truncated file decodes with a grey bottom): refused too.
  if (tjDecompress2(tj.handle, data, static_cast<unsigned long>(size), pixels.data(), outWidth, 0, outHeight, TJPF_RGBA,
                    0) != 0)
    return Fail(error, "damaged JPEG: " + TjError(tj.handle));
  out.width = outWidth;
  out.height = outHeight;
  out.rgba = std::move(pixels);
  out.opaque = true;
  return true;
}

bool EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error) {
  if (width <= 0 || height <= 0) return Fail(error, "cannot encode an image without pixels as JPEG");
  TjHandle tj(tjInitCompress());
  if (!tj.handle) return Fail(error, "cannot start the JPEG encoder");
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  const int q = std::clamp(quality, 1, 100);
  // Starting from a null pointer with no flags lets TurboJPEG allocate and grow the output itself.
  // That memory belongs to TurboJPEG's allocator, hence tjFree on both the failure and the success
  // path.
  if (tjCompress2(tj.handle, rgba, width, 0, height, TJPF_RGBA, &jpeg, &jpegSize, TJSAMP_420, q, 0) != 0) {
    tjFree(jpeg);
    return Fail(error, "JPEG encoding failed: " + TjError(tj.handle));
  }
  out.assign(jpeg, jpeg + jpegSize);
  tjFree(jpeg);
  return true;
}

namespace {

// libpng's full write API, which reports errors by longjmp: the function that calls setjmp
// keeps only trivially destructible locals, and C++ work (growing the output) happens in the
// write callback, which turns its own failure into a libpng error outside any C++ scope.
struct PngWriter {
  std::vector<uint8_t>* out;
  char message[200] = "PNG encoding failed";
};

// Appends each chunk libpng produces. The exception is caught here because it must not travel
// through libpng's C frames, and png_error is called after the catch block has ended because it
// jumps away without returning.
void PngWriteBytes(png_structp png, png_bytep data, size_t size) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    writer->out->insert(writer->out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) png_error(png, "out of memory");
}

// Nothing is buffered here, but the function must exist: given a null flush callback, libpng falls
// back to one that treats the io pointer as a FILE.
void PngFlush(png_structp) {}

// libpng requires that an error handler never returns. The text is copied into the writer, cut to
// fit its array, so that it is still there after the jump to WritePng.
void PngError(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  std::snprintf(writer->message, sizeof writer->message, "PNG encoding failed: %s", message);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool WritePng(PngWriter& writer, const uint8_t* rgba, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A later libpng error resumes here with a nonzero value and shares the cleanup with a failed
  // info allocation. Both pointers are assigned before setjmp and not changed until the final
  // cleanup, so their values are still defined after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &writer, PngWriteBytes, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Measured on 1920 x 1080 frames: level 1 with the "sub" filter encodes twice as fast as
  // libpng's own fast setting and gives smaller files.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, std::string* error) {
  if (width <= 0 || height <= 0) return Fail(error, "cannot encode an image without pixels as PNG");
  std::vector<uint8_t> bytes;
  // One byte per pixel is a quarter of the raw size: 2073600 bytes for 1920 x 1080. It only saves
  // reallocations; the write callback grows the vector past it when needed.
  bytes.reserve(static_cast<size_t>(width) * height);
  PngWriter writer{&bytes};
  if (!WritePng(writer, rgba, width, height)) return Fail(error, writer.message);
  out = std::move(bytes);
  return true;
}

// ANDs all alpha bytes together, so one cleared bit anywhere shows in the result: 255 and 254 give
// 254, hence false. Zero pixels give true.
bool AllOpaque(const uint8_t* rgba, size_t pixelCount) {
  uint8_t all = 0xff;
  for (size_t i = 0; i < pixelCount; ++i) all &= rgba[i * 4 + 3];
  return all == 0xff;
}

}  // namespace koma::engine
