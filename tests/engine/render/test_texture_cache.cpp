// The weak cache of picture files: one texture per file while someone holds it, a fresh decode
// once everyone let go or the file changed, failures named and never cached, and picture
// assets loaded through the cache of their folder's Assets.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"

namespace koma::engine {
namespace {

using koma::testing::PngBytes;
using koma::testing::TempDir;
using testing::GradientPixels;
using testing::NoisePixels;

// Checks that the cache hands out one shared texture per picture file without keeping it alive
// itself. The fixture tests write small PNGs into a temporary folder, load them through a bare
// cache, and compare pointers for identity, pixels for content and the live count for what the
// cache still tracks. The later tests go through Assets and asset names instead, where the cache
// belongs to the Assets object. Pointer comparisons mean something only while the earlier texture
// is still held, so the tests keep their handles until the last check.
class TextureCacheTest : public ::testing::Test {
 protected:
  TempDir dir;
  TextureCache cache;
};

TEST_F(TextureCacheTest, OneFileGivesOneTextureWhileItIsHeld) {
  const auto file = dir.Write("atlas.png", PngBytes(NoisePixels(6, 4), 6, 4));
  std::string error;
  auto first = cache.Load(file, &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->GetPixels(), NoisePixels(6, 4));
  // The same file by another spelling of its path is the same picture.
  auto second = cache.Load(dir.path() / "." / "atlas.png", &error);
  EXPECT_EQ(second, first);
  // Two handles but one texture: the count is of live textures, not of loads or users.
  EXPECT_EQ(cache.liveCount(), 1u);

  auto other = cache.Load(dir.Write("other.png", PngBytes(GradientPixels(3, 3), 3, 3)), &error);
  ASSERT_NE(other, nullptr) << error;
  EXPECT_NE(other, first);
  EXPECT_EQ(cache.liveCount(), 2u);
}

TEST_F(TextureCacheTest, ATextureGoesWithItsLastUserAndTheNextLoadDecodesAgain) {
  const auto file = dir.Write("picture.png", PngBytes(NoisePixels(5, 5), 5, 5));
  auto texture = cache.Load(file, nullptr);
  ASSERT_NE(texture, nullptr);
  // A weak pointer watches the texture without counting as a user, so it expires exactly when the
  // last shared handle goes.
  std::weak_ptr<Texture> watch = texture;
  auto alsoHeld = cache.Load(file, nullptr);
  texture.reset();
  EXPECT_FALSE(watch.expired());  // another user still holds it
  alsoHeld.reset();
  EXPECT_TRUE(watch.expired());  // the cache does not keep it alive
  EXPECT_EQ(cache.liveCount(), 0u);

  auto again = cache.Load(file, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetPixels(), NoisePixels(5, 5));
  EXPECT_EQ(cache.liveCount(), 1u);
}

TEST_F(TextureCacheTest, AFileChangedOnDiskIsDecodedAfreshAndTheOldPictureStaysWithItsUsers) {
  const auto file = dir.Write("changing.png", PngBytes(NoisePixels(4, 4), 4, 4));
  auto before = cache.Load(file, nullptr);
  ASSERT_NE(before, nullptr);
  // Overwrites the same path while the old texture is held. Both pictures have 16 pixels (4x4 and
  // 8x2), so their pixel data is equally long, and the size check below is what tells the shapes
  // apart.
  dir.Write("changing.png", PngBytes(GradientPixels(8, 2), 8, 2));
  auto after = cache.Load(file, nullptr);
  ASSERT_NE(after, nullptr);
  // With the old texture still alive, its address cannot be reused, so differing pointers prove a
  // second texture.
  EXPECT_NE(after, before);
  EXPECT_EQ(after->size(), (IntSize{8, 2}));
  EXPECT_EQ(after->GetPixels(), GradientPixels(8, 2));
  EXPECT_EQ(before->GetPixels(), NoisePixels(4, 4));
  // The fresh decode has taken the file's place in the cache: a further load with no change on
  // disk shares it.
  EXPECT_EQ(cache.Load(file, nullptr), after);
}

TEST_F(TextureCacheTest, FilesThatCannotBeLoadedSayWhyAndAreNotCached) {
  std::vector<uint8_t> cutShort = PngBytes(NoisePixels(9, 9), 9, 9);
  // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all, so 40 bytes
  // keep the size readable and end 7 bytes into the next chunk.
  cutShort.resize(40);  // the header whole, the pixels not
  const struct {
    const char* name;
    std::string file;
    // Only a part of the message, searched for below, so the wording around it may change.
    const char* reason;
  } cases[] = {
      {"missing", (dir.path() / "none.png").string(), "cannot be read"},
      {"a folder", dir.Write("folder/x.txt", "x").parent_path().string(), "cannot be read"},
      {"not a picture", dir.Write("text.png", "just some text").string(), "not a PNG or JPEG"},
      {"cut short", dir.Write("short.png", cutShort).string(), "damaged PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that a reason left by one case cannot satisfy the next.
    std::string error;
    EXPECT_EQ(cache.Load(c.file, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(cache.liveCount(), 0u);
}

TEST(LoadTextureAsset, PictureAssetsAreSharedAndFailuresNameTheAsset) {
  TempDir dir;
  dir.Write("game/image/shade.png", PngBytes(NoisePixels(3, 2), 3, 2));
  dir.Write("game/image/broken.png", "not a picture at all");
  // The root is the game folder, and assets are named relative to it without the extension:
  // "image/shade" finds game/image/shade.png.
  Assets assets(dir.path() / "game");
  std::string error;
  auto first = LoadTextureAsset(assets, "image/shade", &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(LoadTextureAsset(assets, "image/shade", &error), first);
  EXPECT_EQ(first->GetPixels(), NoisePixels(3, 2));

  EXPECT_EQ(LoadTextureAsset(assets, "image/none", &error), nullptr);
  EXPECT_EQ(error, "picture \"image/none\" not found");
  EXPECT_EQ(LoadTextureAsset(assets, "image/broken", &error), nullptr);
  // rfind from position 0 can match only at the very start, so this demands the asset's name as a
  // prefix; the decoder's reason is looked for separately.
  EXPECT_EQ(error.rfind("picture \"image/broken\": ", 0), 0u) << error;
  EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos) << error;
  // Only the shade picture, still held by the first handle, is counted; neither failed load left
  // an entry.
  EXPECT_EQ(assets.textureCache().liveCount(), 1u);
}

TEST(LoadTextureAsset, EachAssetsSharesThroughItsOwnCache) {
  TempDir dir;
  dir.Write("game/image/shade.png", PngBytes(NoisePixels(3, 2), 3, 2));
  Assets first(dir.path() / "game"), second(dir.path() / "game");
  auto mine = LoadTextureAsset(first, "image/shade", nullptr);
  ASSERT_NE(mine, nullptr);
  // Must come before the second load: it shows that loading through one Assets leaves the other's
  // cache empty, though both read the same folder.
  EXPECT_EQ(second.textureCache().liveCount(), 0u);
  auto theirs = LoadTextureAsset(second, "image/shade", nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);  // two engines never draw one texture
  EXPECT_EQ(theirs->GetPixels(), mine->GetPixels());
  EXPECT_EQ(first.textureCache().liveCount(), 1u);
  EXPECT_EQ(second.textureCache().liveCount(), 1u);
  EXPECT_EQ(LoadTextureAsset(first, "image/shade", nullptr), mine);
}

}  // namespace
}  // namespace koma::engine
