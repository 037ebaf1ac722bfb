// Writing rows of a texture: when only rows changed since the last upload, only those rows go
// to the device (the span of every row written since), and the device then holds exactly the
// texture's pixels; any other change, or a device that has none of it yet, gets the whole
// picture. Rows outside the texture are refused and change nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/backends/null/recording_render_device.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/png_file.h"

namespace koma::engine {
namespace {

using testing::GradientPixels;
using testing::NoisePixels;

constexpr int kWidth = 8, kHeight = 10;
constexpr long long kRowBytes = kWidth * 4;

// `rows` rows of noise to write.
std::vector<uint8_t> Rows(int rows) { return NoisePixels(kWidth, rows); }

struct RowsCase {
  const char* name;
  std::function<void(Texture&)> change;  // made after the texture went to the device once
  long long bytesUploaded;               // by the next upload
};

TEST(TextureRows, OnlyRowsWrittenSinceTheLastUploadGoToTheDevice) {
  const std::vector<RowsCase> cases = {
      {"one band", [](Texture& t) { EXPECT_TRUE(t.SetPixelRows(3, 2, Rows(2).data())); }, 2 * kRowBytes},
      {"two bands: their span",
       [](Texture& t) {
         EXPECT_TRUE(t.SetPixelRows(6, 1, Rows(1).data()));
         EXPECT_TRUE(t.SetPixelRows(1, 2, Rows(2).data()));
       },
       6 * kRowBytes},
      {"the last row", [](Texture& t) { EXPECT_TRUE(t.SetPixelRows(kHeight - 1, 1, Rows(1).data())); }, kRowBytes},
      {"rows after a whole change",
       [](Texture& t) {
         t.Fill({0, 0, 1, 1});
         EXPECT_TRUE(t.SetPixelRows(3, 2, Rows(2).data()));
       },
       kHeight * kRowBytes},
      {"a whole change after rows",
       [](Texture& t) {
         EXPECT_TRUE(t.SetPixelRows(3, 2, Rows(2).data()));
         EXPECT_TRUE(t.SetPixels(NoisePixels(kWidth, kHeight)));
       },
       kHeight * kRowBytes},
      {"rows outside",
       [](Texture& t) {
         const std::vector<uint8_t> rows = Rows(3);
         EXPECT_FALSE(t.SetPixelRows(kHeight - 2, 3, rows.data()));
         EXPECT_FALSE(t.SetPixelRows(-1, 2, rows.data()));
       },
       0},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    null::RecordingRenderDevice device;
    Texture texture(kWidth, kHeight);
    ASSERT_TRUE(texture.SetPixels(GradientPixels(kWidth, kHeight)));
    const GpuTexture gpu = texture.Prepare(device);
    device.ResetCounts();
    c.change(texture);
    EXPECT_EQ(texture.Prepare(device), gpu);
    EXPECT_EQ(device.counts().uploadBytes, c.bytesUploaded);
    EXPECT_EQ(device.UploadedPixels(gpu), texture.GetPixels());
  }
}

TEST(TextureRows, RowsWrittenOverADroppedPictureKeepTheRestOfIt) {
  const std::vector<uint8_t> picture = GradientPixels(kWidth, kHeight);
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(koma::testing::PngBytes(picture, kWidth, kHeight)));
  null::RecordingRenderDevice device;
  const GpuTexture gpu = texture.Prepare(device);
  ASSERT_FALSE(texture.pixelsHeld());

  const std::vector<uint8_t> rows = Rows(2);
  ASSERT_TRUE(texture.SetPixelRows(4, 2, rows.data()));
  std::vector<uint8_t> expected = picture;
  std::copy(rows.begin(), rows.end(), expected.begin() + 4 * kRowBytes);
  EXPECT_EQ(texture.GetPixels(), expected);
  EXPECT_FALSE(texture.pixelsReproducible());  // written pixels are kept: nothing makes them again

  device.ResetCounts();
  texture.Prepare(device);
  EXPECT_EQ(device.counts().uploadBytes, 2 * kRowBytes);
  EXPECT_EQ(device.UploadedPixels(gpu), expected);

  null::RecordingRenderDevice other;  // has none of it: gets the whole picture
  EXPECT_EQ(other.UploadedPixels(texture.Prepare(other)), expected);
  EXPECT_EQ(other.counts().uploadBytes, kHeight * kRowBytes);
}

}  // namespace
}  // namespace koma::engine
