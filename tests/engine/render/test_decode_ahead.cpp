// Pictures decoded ahead: a texture loading bytes whose decoding was started takes those pixels
// (exactly what its own decode gives), once; other bytes, a scaled decode and damaged bytes go
// the usual way; Clear drops what was never taken. A scene file's pictures decode ahead, and
// those its scene did not take go with the ScenePicturesAhead that started them.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/render/decode_ahead.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"

namespace koma::engine {
namespace {

using koma::testing::PngBytes;
using testing::NoisePixels;

ImageBytes Shared(std::vector<uint8_t> bytes) { return std::make_shared<const std::vector<uint8_t>>(std::move(bytes)); }

class DecodeAheadTest : public ::testing::Test {
 protected:
  void TearDown() override { DecodeAhead::Process().Clear(); }
  DecodeAhead& ahead = DecodeAhead::Process();
};

TEST_F(DecodeAheadTest, AStartedPictureIsTakenOnceWithTheSamePixels) {
  const auto pixels = NoisePixels(64, 32);
  const ImageBytes png = Shared(PngBytes(pixels, 64, 32));
  ahead.Start(png);
  EXPECT_EQ(ahead.pending(), 1u);
  // Equal bytes read again elsewhere (a second copy) find the decode.
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(Shared(*png)));
  EXPECT_EQ(ahead.pending(), 0u);
  EXPECT_EQ(texture.size(), (IntSize{64, 32}));
  EXPECT_EQ(texture.GetPixels(), pixels);
  // Taken once: the next load decodes by itself, to the same pixels.
  Texture again;
  ASSERT_TRUE(again.LoadImage(png));
  EXPECT_EQ(again.GetPixels(), pixels);
}

TEST_F(DecodeAheadTest, OtherBytesAndDamagedOnesGoTheUsualWayAndClearDropsTheRest) {
  const ImageBytes first = Shared(PngBytes(NoisePixels(16, 16), 16, 16));
  std::vector<uint8_t> otherPixels = NoisePixels(16, 16);
  otherPixels[5] ^= 0xff;
  const ImageBytes second = Shared(PngBytes(otherPixels, 16, 16));
  ASSERT_EQ(first->size(), second->size()) << "the same size makes the bytes themselves decide";
  ahead.Start(first);
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(second));
  EXPECT_EQ(texture.GetPixels(), otherPixels);
  EXPECT_EQ(ahead.pending(), 1u);

  // Bytes that do not decode leave the texture's own decode to report them.
  std::vector<uint8_t> damaged(*first);
  damaged.resize(damaged.size() / 2);
  ahead.Start(Shared(damaged));
  std::string error;
  EXPECT_FALSE(texture.LoadImage(Shared(damaged), &error));
  EXPECT_NE(error.find("PNG"), std::string::npos) << error;

  ahead.Clear();
  EXPECT_EQ(ahead.pending(), 0u);
}

TEST_F(DecodeAheadTest, AScenesPicturesDecodeAheadAndThoseNotTakenGoWithIt) {
  const koma::testing::TempDir game;
  const auto shownPixels = NoisePixels(24, 12);
  game.Write("image/shown.png", PngBytes(shownPixels, 24, 12));
  game.Write("image/hidden.png", PngBytes(NoisePixels(8, 8), 8, 8));
  const auto scene = game.Write("scenes/start.xml", R"(<scene>
  <object name="Shown"><component type="PictureLayer" image="image/shown"/></object>
  <object name="Hidden" active="false"><component type="PictureLayer" image="image/hidden"/></object>
  <object name="Missing"><component type="PictureLayer" image="image/missing"/></object>
  <object name="Empty"><component type="PictureLayer"/></object>
</scene>)");
  const Assets assets(game.path());
  {
    const ScenePicturesAhead picturesAhead(assets, scene);
    EXPECT_EQ(ahead.pending(), 2u);
    std::string error;
    const auto shown = LoadTextureAsset(assets, "image/shown", &error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(shown->GetPixels(), shownPixels);
    EXPECT_EQ(ahead.pending(), 1u);
  }
  EXPECT_EQ(ahead.pending(), 0u);
}

}  // namespace
}  // namespace koma::engine
