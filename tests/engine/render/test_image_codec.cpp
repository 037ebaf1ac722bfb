// PNG and JPEG codecs: round trips, scaled JPEG decoding, and clean failures on damaged data
// and on headers that claim more pixels than allowed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/render/image_codec.h"
#include "tests/engine/render/render_test_support.h"

namespace koma::engine {
namespace {

using testing::GradientPixels;
using testing::NoisePixels;

// Averages over all four channels, so alpha bytes count as well as colour. `b` is read at every
// index of `a`, so it must be at least as long, and `a` must not be empty because the sum is
// divided by its size.
double MeanAbsoluteError(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int{a[i]} - int{b[i]});
  return sum / static_cast<double>(a.size());
}

// A failed encode is recorded by EXPECT_TRUE but does not stop the test, so the caller then gets
// whatever bytes the encoder left.
std::vector<uint8_t> Jpeg(int width, int height, int quality = 90) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodeJpeg(GradientPixels(width, height).data(), width, height, quality, bytes, &error)) << error;
  return bytes;
}

std::vector<uint8_t> Png(const std::vector<uint8_t>& rgba, int width, int height) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodePng(rgba.data(), width, height, bytes, &error)) << error;
  return bytes;
}

// The bit-by-bit CRC-32 that PNG chunks carry, lowest bit first, with the register inverted at the
// start and at the end.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction builds a mask without a branch: a low bit of 1 gives 0xffffffff and the
    // polynomial is mixed in, a low bit of 0 gives 0 and the step is a plain shift.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its integers with the highest byte first, whatever the machine's own order: 9000 is
// 0x2328 and becomes 00 00 23 28.
void PutBigEndian32(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

// A real PNG whose header (with a correct checksum) claims another size.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = Png(GradientPixels(4, 4), 4, 4);
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, …, CRC over type and data.
  PutBigEndian32(&png[16], width);
  PutBigEndian32(&png[20], height);
  // Must come after both sizes are written, as the checksum covers them: 4 type bytes and 13 data
  // bytes from offset 12 end at 28, so the checksum sits at 29. With a stale one the decoder could
  // refuse the file for its checksum and the size limit would go untested.
  PutBigEndian32(&png[29], Crc32(&png[12], 17));
  return png;
}

// A real JPEG whose frame header claims another size.
std::vector<uint8_t> JpegClaiming(uint16_t width, uint16_t height) {
  std::vector<uint8_t> jpeg = Jpeg(16, 16);
  // Starts behind the two-byte start marker; the bound keeps the furthest byte written, i + 8,
  // inside the data.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    // 0xc0 opens a baseline frame header and 0xc2 a progressive one.
    if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
      // Marker, length (2), precision (1), height (2), width (2).
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      // Height comes before width in a JPEG frame header, each with its high byte first: 65000 is
      // 0xfde8, written as fd e8.
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header in the encoded JPEG";
  return jpeg;
}

TEST(ImageCodec, JpegRoundTripKeepsTheSizeAndStaysClose) {
  struct Case {
    int width, height, quality;
    double maxMeanError;
  };
  // The allowed error grows as quality falls. 33x17 is no multiple of the 8-pixel JPEG block on
  // either side, so the decoder has to cut the padding off the last blocks.
  const Case cases[] = {{64, 48, 90, 3.0}, {1458, 1080, 20, 8.0}, {33, 17, 75, 5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " q" + std::to_string(c.quality));
    const auto source = GradientPixels(c.width, c.height);
    std::vector<uint8_t> jpeg;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(source.data(), c.width, c.height, c.quality, jpeg, &error)) << error;
    EXPECT_EQ(DetectImageFormat(jpeg.data(), jpeg.size()), ImageFormat::kJpeg);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), image, &error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_TRUE(image.opaque);
    // Has to stop the test on a mismatch, since the error measure below indexes both buffers by
    // the length of one.
    ASSERT_EQ(image.rgba.size(), source.size());
    EXPECT_LT(MeanAbsoluteError(image.rgba, source), c.maxMeanError);
  }
}

TEST(ImageCodec, LowerJpegQualityGivesSmallerFiles) { EXPECT_LT(Jpeg(256, 256, 20).size(), Jpeg(256, 256, 95).size()); }

TEST(ImageCodec, PngRoundTripIsExactIncludingAlpha) {
  const int width = 37, height = 23;
  // The noise needs at least one alpha below 255, or the check that the decoded image is not
  // opaque would fail.
  const auto source = NoisePixels(width, height);
  const auto png = Png(source, width, height);
  EXPECT_EQ(DetectImageFormat(png.data(), png.size()), ImageFormat::kPng);
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), image, &error)) << error;
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  EXPECT_FALSE(image.opaque);
  EXPECT_EQ(image.rgba, source);
}

TEST(ImageCodec, ScaledJpegDecodingRoundsUp) {
  const auto jpeg = Jpeg(65, 49);
  struct Case {
    int denominator, width, height;
  };
  // Neither side divides evenly by 2, 4 or 8, so rounding down would show in each scaled case: 65
  // / 8 = 8.125 gives 9 and 49 / 8 = 6.125 gives 7.
  for (const Case& c : {Case{1, 65, 49}, Case{2, 33, 25}, Case{4, 17, 13}, Case{8, 9, 7}}) {
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), c.denominator, image, &error)) << error;
    EXPECT_EQ(image.width, c.width) << "1/" << c.denominator;
    EXPECT_EQ(image.height, c.height) << "1/" << c.denominator;
    EXPECT_EQ(image.rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
  }
  DecodedImage image;
  std::string error;
  // A denominator outside 1, 2, 4 and 8 is refused rather than rounded to a near one, and the
  // message names the scale asked for.
  EXPECT_FALSE(DecodeJpeg(jpeg.data(), jpeg.size(), 3, image, &error));
  EXPECT_NE(error.find("1/3"), std::string::npos) << error;
}

TEST(ImageCodec, DamagedDataFailsWithAMessageAndLeavesTheOutputAlone) {
  const auto png = Png(GradientPixels(32, 32), 32, 32);
  const auto jpeg = Jpeg(32, 32);
  auto pngBadData = png;
  pngBadData[pngBadData.size() / 2] ^= 0xff;  // inside the compressed data: its checksum fails
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // From no bytes at all, through data of no known format, to files cut off at the signature or
  // halfway, so that failures arise at different depths of the decoder.
  const Case cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
      {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"png with damaged data", pngBadData},
      {"jpeg start only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 3)},
      {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    // A marker value: no input here is 7 wide, so a decoder that wrote its result before failing
    // would be noticed.
    image.width = 7;
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), image, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(image.width, 7) << c.name;
    EXPECT_TRUE(image.rgba.empty()) << c.name;
  }
}

TEST(ImageCodec, HeadersClaimingTooManyPixelsAreRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // 9000 x 9000 is there for the pixel count, 81,000,000, with sides shorter than the 20000
  // refused in the case below it. 65000 x 65000 makes 4,225,000,000, which does not fit a signed
  // 32-bit integer, so a product computed in one could slip under the limit.
  const Case cases[] = {
      {"png wider than a side may be", PngClaiming(100000, 4)},
      {"png of 81 Mpixel", PngClaiming(9000, 9000)},
      {"jpeg wider than a side may be", JpegClaiming(20000, 16)},
      {"jpeg of 65000 x 65000", JpegClaiming(65000, 65000)},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), image, &error)) << c.name;
    // Failure alone would prove little, as the pixel data behind these headers belongs to a tiny
    // image; the message shows that the size was the reason.
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ImageCodec, CallerLimitsApplyToBothFormats) {
  const auto png = Png(GradientPixels(16, 16), 16, 16);
  const auto jpeg = Jpeg(16, 16);
  // Each limit is broken alone by a 16x16 image: side 16 is over 8 while 256 pixels are far below
  // 1 << 20, then side 16 is within 64 while 256 pixels are one over 255.
  const ImageLimits bySide{8, 1 << 20}, byPixels{64, 255};
  for (const ImageLimits& limits : {bySide, byPixels}) {
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), image, &error, limits));
    EXPECT_FALSE(DecodeImage(jpeg.data(), jpeg.size(), image, &error, limits));
  }
  DecodedImage image;
  // Limits are inclusive: side 16 and 256 pixels are exactly met and pass. The error pointer may
  // be null here.
  EXPECT_TRUE(DecodeImage(png.data(), png.size(), image, nullptr, ImageLimits{16, 256}));
}

TEST(ImageCodec, EncodersRefuseImagesWithoutPixels) {
  std::vector<uint8_t> out;
  std::string error;
  // A real buffer, so that the zero side is the only thing wrong with each call.
  const uint8_t pixel[4] = {};
  EXPECT_FALSE(EncodeJpeg(pixel, 0, 1, 50, out, &error));
  EXPECT_FALSE(EncodePng(pixel, 1, 0, out, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ImageCodec, OpacityScan) {
  auto rgba = GradientPixels(5, 5);
  EXPECT_TRUE(AllOpaque(rgba.data(), 25));
  // Byte 4 * 24 + 3 = 99 is the alpha of the last of the 25 pixels, lowered by the least possible
  // step; a scan that stopped early or allowed a tolerance would miss it.
  rgba[4 * 24 + 3] = 254;
  EXPECT_FALSE(AllOpaque(rgba.data(), 25));
}

}  // namespace
}  // namespace koma::engine
