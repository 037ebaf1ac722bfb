// Image codecs: PNG (libpng) and JPEG (libjpeg-turbo) bytes to and from RGBA8 pixels.
//
// Decoding reads the header first and refuses images beyond the limits before any pixel
// memory is taken, so damaged or hostile files fail with a message instead of exhausting
// memory. JPEG can be decoded scaled (1/2, 1/4, 1/8), which is much cheaper than decoding
// whole and shrinking (save-slot previews). Pixels are RGBA8 with straight alpha, rows top to
// bottom, no padding. Pure functions without global state: safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace koma::engine {

struct ImageLimits {
  int maxSide = 16384;                    // pixels along either side
  int64_t maxPixels = int64_t{64} << 20;  // width × height (64 Mpixel: 256 MB as RGBA)
};

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4 bytes
  bool opaque = false;        // known to have no transparent pixel (every JPEG)
};

enum class ImageFormat { kUnknown, kPng, kJpeg };
ImageFormat DetectImageFormat(const uint8_t* data, size_t size);

// Decodes PNG or JPEG (found from the signature). On failure returns false with a message in
// `error` and leaves `out` untouched.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string* error,
                 const ImageLimits& limits = {});
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string* error, const ImageLimits& limits = {});
// `scaleDenominator` 1, 2, 4 or 8: the image comes out that many times smaller on each side
// (rounded up). The limits apply to the stored image, whatever the scale.
bool DecodeJpeg(const uint8_t* data, size_t size, int scaleDenominator, DecodedImage& out, std::string* error,
                const ImageLimits& limits = {});

// Quality 1..100 (clamped); 4:2:0 chroma. Returns false with a message on failure.
bool EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out, std::string* error);
// Lossless; favours speed over size (screenshots).
bool EncodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, std::string* error);

// Whether every pixel's alpha is 255.
bool AllOpaque(const uint8_t* rgba, size_t pixelCount);

}  // namespace koma::engine
