// When a texture holds its CPU pixels: decoded pictures drop them once uploaded and decode them
// again exactly when read or uploaded to another device, transparent black holds none, written
// pixels are kept, and none of it moves the version. Then the same through the SDL device:
// a dropped picture draws the same on a second device, and a render target read into a
// caller's buffer or let go of its GPU copy still gives the right picture, and rows written
// into a picture already on the device draw in place of the old ones.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/null/recording_render_device.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/png_file.h"

namespace koma::engine {
namespace {

using koma::testing::PngBytes;
using testing::GradientPixels;
using testing::NoisePixels;
using testing::TempDir;

// The recording device's screen: it keeps the last pixels uploaded to each texture it made.
constexpr IntSize kScreen{64, 64};

std::vector<uint8_t> Jpeg(int width, int height) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeJpeg(GradientPixels(width, height).data(), width, height, 80, bytes, nullptr));
  return bytes;
}

struct PictureCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int scale;
  IntSize size;
};

std::vector<PictureCase> PictureCases() {
  return {{"PNG with alpha", PngBytes(NoisePixels(13, 7), 13, 7), 1, {13, 7}},
          {"opaque PNG", PngBytes(GradientPixels(20, 10), 20, 10), 1, {20, 10}},
          {"JPEG", Jpeg(40, 24), 1, {40, 24}},
          {"JPEG at a quarter", Jpeg(40, 24), 4, {10, 6}}};
}

TEST(TexturePixels, ADecodedPictureDropsItsPixelsOnceUploadedAndDecodesThemAgainExactly) {
  for (const PictureCase& c : PictureCases()) {
    SCOPED_TRACE(c.name);
    Texture texture;
    ASSERT_TRUE(texture.LoadImage(c.bytes, nullptr, c.scale));
    ASSERT_EQ(texture.size(), c.size);
    const std::vector<uint8_t> decoded = texture.GetPixels();
    const uint64_t version = texture.version();
    EXPECT_TRUE(texture.pixelsHeld());
    EXPECT_TRUE(texture.pixelsReproducible());

    null::RecordingRenderDevice device{kScreen};
    const GpuTexture gpu = texture.Prepare(device);
    EXPECT_EQ(device.UploadedPixels(gpu), decoded);
    EXPECT_FALSE(texture.pixelsHeld());
    EXPECT_EQ(texture.version(), version);  // the same picture, so no new upload is due

    EXPECT_EQ(texture.GetPixels(), decoded);  // decoded again, byte for byte
    EXPECT_TRUE(texture.pixelsHeld());
    EXPECT_EQ(texture.version(), version);
    EXPECT_EQ(texture.Prepare(device), gpu);
    EXPECT_EQ(device.counts().uploads, 1);
    EXPECT_FALSE(texture.pixelsHeld());  // drawing drops them again
  }
}

TEST(TexturePixels, EveryReadOfADroppedPictureSeesThePicture) {
  const auto pixels = NoisePixels(6, 5);
  Texture original(6, 5);
  ASSERT_TRUE(original.SetPixels(pixels));
  null::RecordingRenderDevice device{kScreen};
  auto dropped = [&] {
    auto texture = std::make_shared<Texture>();
    EXPECT_TRUE(texture->LoadImage(PngBytes(pixels, 6, 5)));
    texture->Prepare(device);
    EXPECT_FALSE(texture->pixelsHeld());
    return texture;
  };
  EXPECT_EQ(dropped()->GetPixel(4, 3), original.GetPixel(4, 3));
  EXPECT_EQ(dropped()->ScaledCopy(6, 5)->GetPixels(), pixels);
  EXPECT_EQ(dropped()->EncodeToPNG(), PngBytes(pixels, 6, 5));
  EXPECT_FALSE(dropped()->isOpaque());
}

TEST(TexturePixels, WhetherAPictureIsOpaqueIsKnownWithoutDecodingItAgain) {
  // An RGBA PNG whose alpha is all 255: only a look at the pixels tells it is opaque.
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(PngBytes(GradientPixels(8, 8), 8, 8)));
  null::RecordingRenderDevice device{kScreen};
  texture.Prepare(device);
  ASSERT_FALSE(texture.pixelsHeld());
  EXPECT_TRUE(texture.isOpaque());
  EXPECT_FALSE(texture.pixelsHeld());
}

TEST(TexturePixels, ACopyOfADroppedPictureTakesItsBytesNotItsPixels) {
  const auto pixels = NoisePixels(9, 4);
  Texture from;
  ASSERT_TRUE(from.LoadImage(PngBytes(pixels, 9, 4)));
  null::RecordingRenderDevice device{kScreen};
  from.Prepare(device);
  Texture to;
  const uint64_t before = to.version();
  to.CopyFrom(from);
  EXPECT_FALSE(from.pixelsHeld());
  EXPECT_FALSE(to.pixelsHeld());
  EXPECT_GT(to.version(), before);
  EXPECT_EQ(to.size(), (IntSize{9, 4}));
  EXPECT_EQ(to.GetPixels(), pixels);
}

TEST(TexturePixels, PixelsThatCodeWroteAreKept) {
  const auto pixels = NoisePixels(4, 4);
  const struct {
    const char* name;
    void (*write)(Texture&, const std::vector<uint8_t>&);
  } cases[] = {
      {"set", [](Texture& t, const std::vector<uint8_t>& px) { EXPECT_TRUE(t.SetPixels(px)); }},
      {"filled",
       [](Texture& t, const std::vector<uint8_t>&) {
         t.Fill({1, 0, 0, 1});
       }},
      {"decoded, then set",
       [](Texture& t, const std::vector<uint8_t>& px) {
         EXPECT_TRUE(t.LoadImage(PngBytes(GradientPixels(4, 4), 4, 4)));
         EXPECT_TRUE(t.SetPixels(px));
       }},
      {"copied from written pixels",
       [](Texture& t, const std::vector<uint8_t>& px) {
         Texture written(4, 4);
         EXPECT_TRUE(written.SetPixels(px));
         t.CopyFrom(written);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Texture texture(4, 4);
    c.write(texture, pixels);
    const std::vector<uint8_t> expected = texture.GetPixels();
    null::RecordingRenderDevice device{kScreen};
    const GpuTexture gpu = texture.Prepare(device);
    EXPECT_TRUE(texture.pixelsHeld());
    EXPECT_FALSE(texture.pixelsReproducible());
    EXPECT_FALSE(texture.ReleasePixels());
    EXPECT_EQ(texture.GetPixels(), expected);
    EXPECT_EQ(device.UploadedPixels(gpu), expected);
  }
}

TEST(TexturePixels, TransparentBlackHoldsNoPixelsUntilRead) {
  Texture texture(300, 200);
  EXPECT_FALSE(texture.pixelsHeld());
  EXPECT_EQ(texture.GetPixels(), std::vector<uint8_t>(300 * 200 * 4, 0));
  null::RecordingRenderDevice device{kScreen};
  const GpuTexture gpu = texture.Prepare(device);
  EXPECT_EQ(device.UploadedPixels(gpu), std::vector<uint8_t>(300 * 200 * 4, 0));
  EXPECT_FALSE(texture.pixelsHeld());

  texture.Fill({0, 1, 0, 1});
  texture.Resize(2, 3);  // cleared again: nothing held, a new version to upload
  EXPECT_FALSE(texture.pixelsHeld());
  const GpuTexture resized = texture.Prepare(device);  // a new size: a new device texture
  EXPECT_EQ(device.textures().count(gpu), 0u);
  EXPECT_EQ(device.UploadedPixels(resized), std::vector<uint8_t>(24, 0));
  EXPECT_EQ(device.counts().uploads, 2);
}

TEST(TexturePixels, ANewPictureInADroppedTextureIsUploadedAndDroppedInItsTurn) {
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(PngBytes(NoisePixels(5, 5), 5, 5)));
  null::RecordingRenderDevice device{kScreen};
  const GpuTexture gpu = texture.Prepare(device);
  const uint64_t version = texture.version();
  ASSERT_TRUE(texture.LoadImage(PngBytes(GradientPixels(5, 5), 5, 5)));
  EXPECT_GT(texture.version(), version);
  EXPECT_EQ(texture.Prepare(device), gpu);
  EXPECT_EQ(device.UploadedPixels(gpu), GradientPixels(5, 5));
  EXPECT_FALSE(texture.pixelsHeld());
  EXPECT_EQ(texture.GetPixels(), GradientPixels(5, 5));
}

TEST(TexturePixels, ADroppedPictureComesBackForAnotherDeviceOrAfterItsGpuCopyWent) {
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(PngBytes(NoisePixels(7, 3), 7, 3)));
  auto first = std::make_unique<null::RecordingRenderDevice>(kScreen);
  texture.Prepare(*first);
  first.reset();  // the device is gone, as after a lost context
  null::RecordingRenderDevice second{kScreen};
  const GpuTexture gpu = texture.Prepare(second);
  EXPECT_EQ(second.UploadedPixels(gpu), NoisePixels(7, 3));
  EXPECT_EQ(texture.device(), &second);

  texture.ReleaseGpu();
  EXPECT_EQ(texture.device(), nullptr);
  EXPECT_TRUE(second.textures().empty());
  const GpuTexture again = texture.Prepare(second);
  EXPECT_EQ(second.UploadedPixels(again), NoisePixels(7, 3));
  EXPECT_EQ(second.counts().uploads, 2);
}

TEST(TexturePixels, ARenderTargetIsClearedOnTheGpuWithoutCpuPixels) {
  auto target = RenderTexture::Create(640, 480);
  EXPECT_FALSE(target->pixelsHeld());
  null::RecordingRenderDevice device{kScreen};
  EXPECT_NE(target->BindAsTarget(device), 0u);
  EXPECT_EQ(device.counts().clears, 1);
  EXPECT_EQ(device.counts().uploads, 0);
  EXPECT_FALSE(target->pixelsHeld());
}

// The same through SDL's renderers on the offscreen video driver.
class TexturePixelsOnDevice : public ::testing::TestWithParam<SdlRendererChoice> {
 protected:
  static constexpr int kWidth = 32, kHeight = 16;

  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    device = MakeDevice();
    if (!device) GTEST_SKIP() << "renderer not available here";
    engine = testing::MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "test"));
    target = RenderTexture::Create(kWidth, kHeight);
    GameObject* cameraObject = scene->CreateObject("Camera");
    camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = kHeight / 2.0f;  // one world unit is one pixel
    camera->backgroundColor = {0, 0, 0, 1};
    camera->SetTargetTexture(target);
  }
  void TearDown() override {
    if (engine) engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
  }
  std::unique_ptr<RenderDevice> MakeDevice() const {
    SdlRenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.renderer = GetParam();
    return CreateSdlRenderDevice(options, nullptr);
  }
  // A picture covering the whole target, one texel per pixel.
  std::shared_ptr<Texture> ShowPicture(const std::vector<uint8_t>& rgba) {
    auto picture = std::make_shared<Texture>();
    EXPECT_TRUE(picture->LoadImage(PngBytes(rgba, kWidth, kHeight)));
    scene->CreateObject("Picture")->AddComponent<PictureLayer>()->SetTexture(picture);
    return picture;
  }
  std::vector<uint8_t> DrawAndRead() {
    RenderCamera(*device, *camera);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(target->ReadPixels(rgba));
    return rgba;
  }

  TempDir dir;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<RenderTexture> target;
};

TEST_P(TexturePixelsOnDevice, ADroppedPictureDrawsTheSameOnASecondDevice) {
  const auto opaque = GradientPixels(kWidth, kHeight);
  auto picture = ShowPicture(opaque);
  const std::vector<uint8_t> first = DrawAndRead();
  EXPECT_EQ(first, opaque);
  EXPECT_FALSE(picture->pixelsHeld());

  target = RenderTexture::Create(kWidth, kHeight);  // its GPU copy went with the old device
  camera->SetTargetTexture(target);
  device = MakeDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(DrawAndRead(), first);
  EXPECT_FALSE(picture->pixelsHeld());
}

TEST_P(TexturePixelsOnDevice, RowsWrittenIntoADrawnPictureDrawInPlaceOfTheOldOnes) {
  const auto opaque = GradientPixels(kWidth, kHeight);
  auto picture = ShowPicture(opaque);
  ASSERT_EQ(DrawAndRead(), opaque);

  std::vector<uint8_t> expected = opaque;  // rows 5 to 8 inverted, still opaque
  const size_t rowBytes = kWidth * 4;
  for (size_t i = 5 * rowBytes; i < 9 * rowBytes; ++i)
    if (i % 4 != 3) expected[i] = static_cast<uint8_t>(255 - expected[i]);
  ASSERT_TRUE(picture->SetPixelRows(5, 4, expected.data() + 5 * rowBytes));
  EXPECT_EQ(DrawAndRead(), expected);
}

TEST_P(TexturePixelsOnDevice, ATargetReadIntoABufferKeepsNoCopyAndLettingItsGpuCopyGoLeavesNothingBehind) {
  ShowPicture(GradientPixels(kWidth, kHeight));
  EXPECT_EQ(DrawAndRead(), GradientPixels(kWidth, kHeight));
  EXPECT_FALSE(target->pixelsHeld());  // the buffer had the picture, the target holds none

  // Without its GPU copy the target starts again cleared: no earlier picture shows through.
  target->ReleaseGpu();
  ASSERT_NE(target->BindAsTarget(*device), 0u);
  device->SetTarget(0);
  std::vector<uint8_t> cleared;
  ASSERT_TRUE(target->ReadPixels(cleared));
  EXPECT_EQ(cleared, std::vector<uint8_t>(kWidth * kHeight * 4, 0));
  EXPECT_EQ(DrawAndRead(), GradientPixels(kWidth, kHeight));
}

INSTANTIATE_TEST_SUITE_P(Renderers, TexturePixelsOnDevice,
                         ::testing::Values(SdlRendererChoice::kSoftware, SdlRendererChoice::kAccelerated),
                         [](const auto& paramInfo) {
                           return paramInfo.param == SdlRendererChoice::kSoftware ? std::string("Software")
                                                                                  : std::string("Accelerated");
                         });

}  // namespace
}  // namespace koma::engine
