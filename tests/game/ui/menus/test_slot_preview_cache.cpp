// SlotPreviewCache alone: the scale a cell's size asks for, the JPEG frame header, reuse
// while a file is unchanged and a fresh read when it changed, missing and damaged files, and
// what a preview set aside still holds.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "game/ui/menus/slot_preview_cache.h"
#include "tests/game/ui/menus/slot_grid_test_support.h"

namespace koma::game::testing {
namespace {

struct ScaleCase {
  engine::IntSize image, shown;
  int denominator;
};

TEST(SlotPreviewScale, TheLargestDenominatorThatIsNotEnlargedInTheCell) {
  const ScaleCase cases[] = {
      {{1458, 1080}, {384, 216}, 4},  // a 1080p screenshot in a cell at 1080p
      {{972, 720}, {256, 144}, 4},    // a 720p screenshot in the same cell at 720p
      {{1458, 1080}, {256, 144}, 4},  // a 1080p screenshot in a 720p window: 1/8 would be enlarged
      {{1458, 1080}, {768, 432}, 2}, {{4000, 3000}, {300, 200}, 8},
      {{300, 200}, {384, 216}, 1},   {{0, 0}, {384, 216}, 1},  // a size unknown
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.image.width) + "x" + std::to_string(c.image.height));
    EXPECT_EQ(SlotPreviewCache::ScaleDenominatorFor(c.image, c.shown), c.denominator);
  }
}

TEST(SlotPreviewScale, TheJpegSizeComesFromItsFrameHeader) {
  EXPECT_EQ(SlotPreviewCache::JpegSize(ScreenShotJpeg(90, 972, 720)), engine::IntSize({972, 720}));
  for (const std::string& bad :
       {std::string(), std::string("\xFF\xD8"), std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), std::string("PNG data")}) {
    EXPECT_EQ(SlotPreviewCache::JpegSize(std::vector<uint8_t>(bad.begin(), bad.end())), engine::IntSize({0, 0}));
  }
}

class PreviewCache : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    return dir.Write(name, bytes).string();
  }
  koma::testing::TempDir dir;
  SlotPreviewCache cache;
  const engine::IntSize cell{384, 216};
};

TEST_F(PreviewCache, APreviewIsDecodedScaledOnceAndKeptWhileItsFileIsUnchanged) {
  const std::string file = Write("ScreenShot0001.jpg", ScreenShotJpeg(60));
  const auto first = cache.Preview(file, cell);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size(), engine::IntSize({365, 270}));
  EXPECT_EQ(cache.Preview(file, cell), first);
  EXPECT_EQ(cache.decodes(), 1);
}

TEST_F(PreviewCache, AChangedFileIsReadAfresh) {
  const std::string file = Write("ScreenShot0001.jpg", ScreenShotJpeg(60));
  const auto first = cache.Preview(file, cell);
  Write("ScreenShot0001.jpg", ScreenShotJpeg(200, 972, 720));  // another size, so another stamp
  const auto second = cache.Preview(file, cell);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->size(), engine::IntSize({486, 360}));  // fitted 0.3 times: a half
  EXPECT_GT(second->GetPixel(5, 5).r, 0.6f);
}

TEST_F(PreviewCache, MissingAndDamagedFilesHaveNoPreviewAndADamagedOneIsNotReadAgain) {
  EXPECT_EQ(cache.Preview((dir.path() / "none.jpg").string(), cell), nullptr);
  const std::string damaged = dir.Write("bad.jpg", std::string("\xFF\xD8\xFF\xC0") + " broken").string();
  const std::string empty = dir.Write("empty.jpg", std::string()).string();
  EXPECT_EQ(cache.Preview(damaged, cell), nullptr);
  EXPECT_EQ(cache.Preview(damaged, cell), nullptr);
  EXPECT_EQ(cache.Preview(empty, cell), nullptr);
  EXPECT_EQ(cache.decodes(), 1);
  EXPECT_EQ(cache.bytesHeld(), 0u);
}

TEST_F(PreviewCache, APreviewSetAsideKeepsOnlyItsFileBytesAndKeepOnlyForgetsTheRest) {
  const std::vector<uint8_t> jpeg = ScreenShotJpeg(60);
  const std::string kept = Write("ScreenShot0001.jpg", jpeg);
  const std::string dropped = Write("ScreenShot0002.jpg", jpeg);
  const auto preview = cache.Preview(kept, cell);
  cache.Preview(dropped, cell);
  EXPECT_GT(cache.bytesHeld(), 2 * jpeg.size());  // the decoded pixels, not yet drawn
  cache.SetAside(kept);
  cache.SetAside(dropped);
  EXPECT_EQ(cache.bytesHeld(), 2 * jpeg.size());
  cache.KeepOnly({kept});
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.Preview(kept, cell), preview);
  EXPECT_NEAR(preview->GetPixel(4, 4).r, 60 / 255.0, 0.02);  // decoded again from the kept bytes
  EXPECT_EQ(cache.decodes(), 2);
}

}  // namespace
}  // namespace koma::game::testing
