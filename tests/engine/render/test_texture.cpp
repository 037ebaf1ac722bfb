// Textures on the CPU side: decoding into an existing texture, failure keeping the old
// picture, resizing, copies, pixel access and the version that drives GPU uploads.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/png_file.h"

namespace koma::engine {
namespace {

using testing::GradientPixels;
using testing::NoisePixels;

// Wraps the noise for this size in a PNG. Callers compare decoded pixels with a second NoisePixels
// call, so the noise must be the same each time for a given size.
std::vector<uint8_t> PngOf(int width, int height) {
  return koma::testing::PngBytes(NoisePixels(width, height), width, height);
}

TEST(Texture, CreateGivesTransparentBlackOfThatSize) {
  auto texture = Texture::Create(3, 2);
  EXPECT_EQ(texture->size(), (IntSize{3, 2}));
  // Four bytes a pixel: 3 x 2 x 4 = 24, and their zero alpha is why the texture does not count as
  // opaque.
  EXPECT_EQ(texture->GetPixels(), std::vector<uint8_t>(24, 0));
  EXPECT_FALSE(texture->isOpaque());
  EXPECT_FALSE(texture->isRenderTarget());
}

TEST(Texture, LoadImageTakesTheDecodedSizeAndPixels) {
  // Starts at 1 x 1 so that the size check below can only pass if loading replaces the old size.
  auto texture = Texture::Create(1, 1);
  const uint64_t before = texture->version();
  const auto png = PngOf(19, 7);
  std::string error;
  ASSERT_TRUE(texture->LoadImage(png, &error)) << error;
  EXPECT_EQ(texture->size(), (IntSize{19, 7}));
  EXPECT_EQ(texture->GetPixels(), NoisePixels(19, 7));
  EXPECT_GT(texture->version(), before);
}

TEST(Texture, FailedLoadKeepsThePictureAndItsVersion) {
  auto texture = Texture::Create(1, 1);
  ASSERT_TRUE(texture->LoadImage(PngOf(4, 4)));
  const auto pixels = texture->GetPixels();
  const uint64_t version = texture->version();
  // Begins like a PNG but departs from the signature at the fifth byte, so decoding has to fail.
  const std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
  std::string error;
  EXPECT_FALSE(texture->LoadImage(garbage, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(texture->size(), (IntSize{4, 4}));
  EXPECT_EQ(texture->GetPixels(), pixels);
  // An unmoved version means a failed load causes no new upload to the GPU.
  EXPECT_EQ(texture->version(), version);
}

TEST(Texture, JpegPreviewsDecodeScaled) {
  const int width = 96, height = 64;
  auto source = Texture::Create(width, height);
  ASSERT_TRUE(source->SetPixels(GradientPixels(width, height)));
  const auto jpeg = source->EncodeToJPG(20);
  ASSERT_FALSE(jpeg.empty());
  Texture preview;
  // The last argument divides both sides: 96 / 4 = 24 and 64 / 4 = 16. JPEG carries no alpha, so
  // the preview comes out opaque.
  ASSERT_TRUE(preview.LoadImage(jpeg, nullptr, 4));
  EXPECT_EQ(preview.size(), (IntSize{24, 16}));
  EXPECT_TRUE(preview.isOpaque());
}

TEST(Texture, EncodedPngDecodesToTheSamePixels) {
  auto source = Texture::Create(9, 5);
  ASSERT_TRUE(source->SetPixels(NoisePixels(9, 5)));
  Texture copy;
  // PNG is lossless, so even noise must return byte for byte, alpha included.
  ASSERT_TRUE(copy.LoadImage(source->EncodeToPNG()));
  EXPECT_EQ(copy.GetPixels(), source->GetPixels());
}

TEST(Texture, EmptyTextureEncodesToNothing) {
  Texture empty;
  EXPECT_TRUE(empty.EncodeToJPG(20).empty());
  EXPECT_TRUE(empty.EncodeToPNG().empty());
}

TEST(Texture, ResizeReallocatesClearedAndMovesTheVersion) {
  auto texture = Texture::Create(2, 2);
  // Red first, so that the zeros after the resize prove the old contents are gone; 5 x 3 x 4 = 60
  // bytes.
  texture->Fill({1, 0, 0, 1});
  const uint64_t version = texture->version();
  texture->Resize(5, 3);
  EXPECT_EQ(texture->size(), (IntSize{5, 3}));
  EXPECT_EQ(texture->GetPixels(), std::vector<uint8_t>(60, 0));
  EXPECT_GT(texture->version(), version);
  // A negative side becomes 0 while the other is kept, which leaves a texture with a size but no
  // pixels.
  texture->Resize(-1, 4);
  EXPECT_EQ(texture->size(), (IntSize{0, 4}));
  EXPECT_TRUE(texture->GetPixels().empty());
}

TEST(Texture, SetPixelsRefusesAWrongSize) {
  auto texture = Texture::Create(2, 2);
  const uint64_t version = texture->version();
  // 2 x 2 pixels need exactly 16 bytes; 15 is refused before anything changes, version included.
  EXPECT_FALSE(texture->SetPixels(std::vector<uint8_t>(15, 9)));
  EXPECT_EQ(texture->version(), version);
  EXPECT_TRUE(texture->SetPixels(std::vector<uint8_t>(16, 9)));
  EXPECT_EQ(texture->GetPixels(), std::vector<uint8_t>(16, 9));
}

TEST(Texture, CopyFromTakesSizeAndExactPixels) {
  auto from = Texture::Create(6, 4);
  ASSERT_TRUE(from->SetPixels(NoisePixels(6, 4)));
  auto to = Texture::Create(1, 1);
  to->CopyFrom(*from);
  EXPECT_EQ(to->size(), from->size());
  EXPECT_EQ(to->GetPixels(), from->GetPixels());
  to->CopyFrom(*to);  // a copy onto itself changes nothing
  EXPECT_EQ(to->GetPixels(), from->GetPixels());
}

TEST(Texture, ScaledCopyResamples) {
  auto source = Texture::Create(4, 2);
  ASSERT_TRUE(source->SetPixels(NoisePixels(4, 2)));
  // At an unchanged size the copy must be exact, with no filtering loss.
  auto same = source->ScaledCopy(4, 2);
  EXPECT_EQ(same->GetPixels(), source->GetPixels());

  // Left half black, right half white: halving keeps the two halves apart.
  auto halves = Texture::Create(4, 2);
  // Byte c of pixel (x, y) is at (y * 4 + x) * 4 + c, so pixel (2, 1) starts at 24.
  std::vector<uint8_t> rgba(32, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x)
      for (int c = 0; c < 4; ++c) rgba[(y * 4 + x) * 4 + c] = 255;
  // Only alpha is set here, which makes the left half opaque black instead of transparent.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) rgba[(y * 4 + x) * 4 + 3] = 255;
  ASSERT_TRUE(halves->SetPixels(rgba));
  auto half = halves->ScaledCopy(2, 1);
  ASSERT_EQ(half->size(), (IntSize{2, 1}));
  // The colour bounds are loose because resampling may mix across the edge. Alpha can be checked
  // exactly, as every source pixel has 255.
  EXPECT_LT(half->GetPixel(0, 0).r, 0.5f);
  EXPECT_GT(half->GetPixel(1, 0).r, 0.5f);
  EXPECT_EQ(half->GetPixel(1, 0).a, 1.0f);
  EXPECT_EQ(source->ScaledCopy(0, 3)->size(), (IntSize{0, 3}));
}

TEST(Texture, FillAndGetPixel) {
  auto texture = Texture::Create(3, 3);
  texture->Fill({1, 0.5f, 0, 1});
  const Color c = texture->GetPixel(2, 1);
  EXPECT_FLOAT_EQ(c.r, 1);
  // Eight bits cannot hold 0.5 exactly, so one step of 1/255 is allowed.
  EXPECT_NEAR(c.g, 0.5f, 1 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0);
  EXPECT_TRUE(texture->isOpaque());
  // (-5, 99) lands on (0, 2), which equals c because the fill is uniform.
  EXPECT_EQ(texture->GetPixel(-5, 99), c);  // clamped to the edges
  texture->Fill({1, 1, 1, 0.5f});
  EXPECT_FALSE(texture->isOpaque());
}

TEST(Texture, LoadTextureAssetNamesWhatIsMissing) {
  // The folder does not exist, so the lookup fails; the result is null and the error must carry
  // the requested name.
  Assets assets("/nonexistent-koma-folder");
  std::string error;
  EXPECT_EQ(LoadTextureAsset(assets, "image/none", &error), nullptr);
  EXPECT_NE(error.find("image/none"), std::string::npos) << error;
}

}  // namespace
}  // namespace koma::engine
