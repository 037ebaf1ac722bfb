// When a texture holds its CPU pixels: decoded pictures drop them once uploaded and decode them
// again exactly when read or uploaded to another device, transparent black holds none, written
// pixels are kept, and none of it moves the version. Then the same through the SDL device:
// a dropped picture draws the same on a second device, and a render target read into a
// caller's buffer or let go of its GPU copy still gives the right picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/engine/engine_test_support.h"
#include "tests/render/render_test_support.h"

namespace koma::engine {
namespace {

using testing::GradientPixels;
using testing::NoisePixels;
using testing::TempDir;

// Keeps the last pixels uploaded to each texture it made.
class UploadRecorder : public RenderDevice {
 public:
  // DestroyTexture takes the entry away, so an absent handle means that texture was destroyed.
  // Looking up an unknown handle with [] inserts an empty vector: the comparison then fails
  // without a crash, but a check for absence has to use count() or empty().
  std::map<GpuTexture, std::vector<uint8_t>> uploaded;
  // Totals over the device's life: destroying a texture does not lower them, so uploads shows a
  // repeated upload even where the handle stays the same.
  int uploads = 0, clears = 0;

  // Counts up before returning, so handles start at 1 and 0 stays free to mean no texture. A
  // destroyed handle is not given out again.
  GpuTexture CreateTexture(int, int, bool) override { return ++last_; }
  void UploadTexture(GpuTexture texture, const uint8_t* rgba, int width, int height) override {
    // Copies the bytes, since the texture may drop its own buffer as soon as the upload returns. A
    // second upload to the same handle replaces the first. 13 x 7 pixels make 364 bytes.
    uploaded[texture].assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    ++uploads;
  }
  void DestroyTexture(GpuTexture texture) override { uploaded.erase(texture); }
  IntSize OutputSize() const override { return {64, 64}; }
  void SetTarget(GpuTexture) override {}
  void SetViewport(IntRect) override {}
  void Clear(Color) override { ++clears; }
  void DrawTriangles(GpuTexture, const Vertex*, int, const int*, int) override {}
  bool ReadPixels(std::vector<uint8_t>&, IntSize&) override { return false; }
  void Present() override {}

 private:
  GpuTexture last_ = 0;
};

std::vector<uint8_t> Png(const std::vector<uint8_t>& rgba, int width, int height) {
  std::vector<uint8_t> bytes;
  // EXPECT, because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns one.
  EXPECT_TRUE(EncodePng(rgba.data(), width, height, bytes, nullptr));
  return bytes;
}

std::vector<uint8_t> Jpeg(int width, int height) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeJpeg(GradientPixels(width, height).data(), width, height, 80, bytes, nullptr));
  return bytes;
}

// `scale` is the divisor handed to LoadImage and `size` what the texture must measure afterwards:
// 40 x 24 at scale 4 gives 10 x 6.
struct PictureCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int scale;
  IntSize size;
};

std::vector<PictureCase> PictureCases() {
  return {{"PNG with alpha", Png(NoisePixels(13, 7), 13, 7), 1, {13, 7}},
          {"opaque PNG", Png(GradientPixels(20, 10), 20, 10), 1, {20, 10}},
          {"JPEG", Jpeg(40, 24), 1, {40, 24}},
          {"JPEG at a quarter", Jpeg(40, 24), 4, {10, 6}}};
}

TEST(TexturePixels, ADecodedPictureDropsItsPixelsOnceUploadedAndDecodesThemAgainExactly) {
  for (const PictureCase& c : PictureCases()) {
    SCOPED_TRACE(c.name);
    Texture texture;
    ASSERT_TRUE(texture.LoadImage(c.bytes, nullptr, c.scale));
    ASSERT_EQ(texture.size(), c.size);
    // The first decode is the reference, not the pixels the picture was made from: JPEG loses
    // detail, so only two decodes of the same bytes can be compared exactly. The copy has to be
    // taken before Prepare drops the pixels.
    const std::vector<uint8_t> decoded = texture.GetPixels();
    const uint64_t version = texture.version();
    EXPECT_TRUE(texture.pixelsHeld());
    EXPECT_TRUE(texture.pixelsReproducible());

    UploadRecorder device;
    const GpuTexture gpu = texture.Prepare(device);
    EXPECT_EQ(device.uploaded[gpu], decoded);
    EXPECT_FALSE(texture.pixelsHeld());
    EXPECT_EQ(texture.version(), version);  // the same picture, so no new upload is due

    EXPECT_EQ(texture.GetPixels(), decoded);  // decoded again, byte for byte
    EXPECT_TRUE(texture.pixelsHeld());
    EXPECT_EQ(texture.version(), version);
    // The pixels are held again here, yet the unchanged version tells Prepare that the device copy
    // is current: same handle, and the upload count stays at 1.
    EXPECT_EQ(texture.Prepare(device), gpu);
    EXPECT_EQ(device.uploads, 1);
    EXPECT_FALSE(texture.pixelsHeld());  // drawing drops them again
  }
}

TEST(TexturePixels, EveryReadOfADroppedPictureSeesThePicture) {
  const auto pixels = NoisePixels(6, 5);
  Texture original(6, 5);
  ASSERT_TRUE(original.SetPixels(pixels));
  UploadRecorder device;
  // Makes a fresh dropped picture for each check. A read may bring the pixels back, so a second
  // read of the same texture could find them held and prove nothing about decoding.
  auto dropped = [&] {
    auto texture = std::make_shared<Texture>();
    EXPECT_TRUE(texture->LoadImage(Png(pixels, 6, 5)));
    texture->Prepare(device);
    EXPECT_FALSE(texture->pixelsHeld());
    return texture;
  };
  EXPECT_EQ(dropped()->GetPixel(4, 3), original.GetPixel(4, 3));
  // Asks for the picture's own size, so the result can be compared with the source byte for byte.
  EXPECT_EQ(dropped()->ScaledCopy(6, 5)->GetPixels(), pixels);
  EXPECT_EQ(dropped()->EncodeToPNG(), Png(pixels, 6, 5));
  EXPECT_FALSE(dropped()->isOpaque());
}

TEST(TexturePixels, WhetherAPictureIsOpaqueIsKnownWithoutDecodingItAgain) {
  // An RGBA PNG whose alpha is all 255: only a look at the pixels tells it is opaque.
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(Png(GradientPixels(8, 8), 8, 8)));
  UploadRecorder device;
  texture.Prepare(device);
  ASSERT_FALSE(texture.pixelsHeld());
  // The order matters: the pixels are known to be gone before the question, and the check after it
  // fails if answering brought them back.
  EXPECT_TRUE(texture.isOpaque());
  EXPECT_FALSE(texture.pixelsHeld());
}

TEST(TexturePixels, ACopyOfADroppedPictureTakesItsBytesNotItsPixels) {
  const auto pixels = NoisePixels(9, 4);
  Texture from;
  ASSERT_TRUE(from.LoadImage(Png(pixels, 9, 4)));
  UploadRecorder device;
  from.Prepare(device);
  Texture to;
  // Read from the still empty texture. The copy must raise the version, or a device holding an
  // older picture of `to` would see no reason to upload the new one.
  const uint64_t before = to.version();
  to.CopyFrom(from);
  EXPECT_FALSE(from.pixelsHeld());
  EXPECT_FALSE(to.pixelsHeld());
  EXPECT_GT(to.version(), before);
  EXPECT_EQ(to.size(), (IntSize{9, 4}));
  // `to` was never given pixels, so this read has to decode the bytes it took from `from`.
  EXPECT_EQ(to.GetPixels(), pixels);
}

TEST(TexturePixels, PixelsThatCodeWroteAreKept) {
  const auto pixels = NoisePixels(4, 4);
  const struct {
    const char* name;
    void (*write)(Texture&, const std::vector<uint8_t>&);
  } cases[] = {
      {"set", [](Texture& t, const std::vector<uint8_t>& px) { EXPECT_TRUE(t.SetPixels(px)); }},
      {"filled", [](Texture& t, const std::vector<uint8_t>&) { t.Fill({1, 0, 0, 1}); }},
      {"decoded, then set", [](Texture& t, const std::vector<uint8_t>& px) {
         // Loading first leaves encoded bytes behind, and SetPixels must make them void: decoding
         // them later would bring back the gradient instead of `px`.
         EXPECT_TRUE(t.LoadImage(Png(GradientPixels(4, 4), 4, 4)));
         EXPECT_TRUE(t.SetPixels(px));
       }},
      {"copied from written pixels", [](Texture& t, const std::vector<uint8_t>& px) {
         // Written pixels have no encoded bytes to rebuild them from, so the copy must take the
         // pixels themselves. `written` is gone when the lambda returns, before `t` is read.
         Texture written(4, 4);
         EXPECT_TRUE(written.SetPixels(px));
         t.CopyFrom(written);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Texture texture(4, 4);
    c.write(texture, pixels);
    // Taken from the texture rather than from `pixels`, because the "filled" case ignores the
    // pixels passed in.
    const std::vector<uint8_t> expected = texture.GetPixels();
    UploadRecorder device;
    const GpuTexture gpu = texture.Prepare(device);
    EXPECT_TRUE(texture.pixelsHeld());
    EXPECT_FALSE(texture.pixelsReproducible());
    // A refusal returns false and must leave the pixels in place, as the next read checks: nothing
    // else could reproduce them.
    EXPECT_FALSE(texture.ReleasePixels());
    EXPECT_EQ(texture.GetPixels(), expected);
    EXPECT_EQ(device.uploaded[gpu], expected);
  }
}

TEST(TexturePixels, TransparentBlackHoldsNoPixelsUntilRead) {
  Texture texture(300, 200);
  EXPECT_FALSE(texture.pixelsHeld());
  EXPECT_EQ(texture.GetPixels(), std::vector<uint8_t>(300 * 200 * 4, 0));
  UploadRecorder device;
  const GpuTexture gpu = texture.Prepare(device);
  EXPECT_EQ(device.uploaded[gpu], std::vector<uint8_t>(300 * 200 * 4, 0));
  EXPECT_FALSE(texture.pixelsHeld());

  // Gives the texture written pixels first, so that the Resize has something to let go of.
  texture.Fill({0, 1, 0, 1});
  texture.Resize(2, 3);  // cleared again: nothing held, a new version to upload
  EXPECT_FALSE(texture.pixelsHeld());
  const GpuTexture resized = texture.Prepare(device);  // a new size: a new device texture
  // The old device texture must be destroyed, not left behind. count() is used because [] would
  // insert the handle it looks for.
  EXPECT_EQ(device.uploaded.count(gpu), 0u);
  EXPECT_EQ(device.uploaded[resized], std::vector<uint8_t>(24, 0));
  EXPECT_EQ(device.uploads, 2);
}

TEST(TexturePixels, ANewPictureInADroppedTextureIsUploadedAndDroppedInItsTurn) {
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(Png(NoisePixels(5, 5), 5, 5)));
  UploadRecorder device;
  const GpuTexture gpu = texture.Prepare(device);
  const uint64_t version = texture.version();
  ASSERT_TRUE(texture.LoadImage(Png(GradientPixels(5, 5), 5, 5)));
  EXPECT_GT(texture.version(), version);
  // The new picture has the old one's size, 5 x 5, so the device texture is kept and only its
  // contents are replaced, unlike after a Resize to another size.
  EXPECT_EQ(texture.Prepare(device), gpu);
  EXPECT_EQ(device.uploaded[gpu], GradientPixels(5, 5));
  EXPECT_FALSE(texture.pixelsHeld());
  EXPECT_EQ(texture.GetPixels(), GradientPixels(5, 5));
}

TEST(TexturePixels, ADroppedPictureComesBackForAnotherDeviceOrAfterItsGpuCopyWent) {
  Texture texture;
  ASSERT_TRUE(texture.LoadImage(Png(NoisePixels(7, 3), 7, 3)));
  auto first = std::make_unique<UploadRecorder>();
  texture.Prepare(*first);
  first.reset();  // the device is gone, as after a lost context
  UploadRecorder second;
  // Each recorder numbers its textures from 1, so this handle can equal the one from the first
  // device. Only the uploaded contents and device() tell that the texture really moved.
  const GpuTexture gpu = texture.Prepare(second);
  EXPECT_EQ(second.uploaded[gpu], NoisePixels(7, 3));
  EXPECT_EQ(texture.device(), &second);

  texture.ReleaseGpu();
  EXPECT_EQ(texture.device(), nullptr);
  EXPECT_TRUE(second.uploaded.empty());
  const GpuTexture again = texture.Prepare(second);
  EXPECT_EQ(second.uploaded[again], NoisePixels(7, 3));
  EXPECT_EQ(second.uploads, 2);
}

TEST(TexturePixels, ARenderTargetIsClearedOnTheGpuWithoutCpuPixels) {
  auto target = RenderTexture::Create(640, 480);
  EXPECT_FALSE(target->pixelsHeld());
  UploadRecorder device;
  // Binding makes the device texture and clears it there. One clear and no upload show that 640 x
  // 480 x 4 bytes of zeros were not built on the CPU.
  EXPECT_NE(target->BindAsTarget(device), 0u);
  EXPECT_EQ(device.clears, 1);
  EXPECT_EQ(device.uploads, 0);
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
    // orthographicSize is half the view's height: 8 makes 16 units over 16 pixels. The exact
    // comparisons below need this, as any other scale would resample the picture.
    camera->orthographicSize = kHeight / 2.0f;  // one world unit is one pixel
    camera->backgroundColor = {0, 0, 0, 1};
    camera->SetTargetTexture(target);
  }
  // Runs even when SetUp skipped for want of a renderer, and `engine` is still null then.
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
    // Goes through a PNG because only a decoded picture drops its pixels after upload; ones given
    // by SetPixels would stay held.
    EXPECT_TRUE(picture->LoadImage(Png(rgba, kWidth, kHeight)));
    scene->CreateObject("Picture")->AddComponent<PictureLayer>()->SetTexture(picture);
    return picture;
  }
  // Uses whatever `device` and `target` hold at the time, so a test can swap either and draw the
  // same scene again.
  std::vector<uint8_t> DrawAndRead() {
    RenderCamera(*device, *camera);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(target->ReadPixels(rgba));
    return rgba;
  }

  // Members are destroyed from the last to the first: the target, then the engine with its scene,
  // then the device, and the folder at the end. Keep the device declared before what is drawn with
  // it.
  TempDir dir;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<Engine> engine;
  // `scene` and `camera` are borrowed from the engine's scene and are not valid once TearDown
  // replaces it.
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<RenderTexture> target;
};

TEST_P(TexturePixelsOnDevice, ADroppedPictureDrawsTheSameOnASecondDevice) {
  // The gradient is opaque, so blending over the camera's background leaves its bytes unchanged
  // and the target can be compared with it directly.
  const auto opaque = GradientPixels(kWidth, kHeight);
  auto picture = ShowPicture(opaque);
  const std::vector<uint8_t> first = DrawAndRead();
  EXPECT_EQ(first, opaque);
  EXPECT_FALSE(picture->pixelsHeld());

  target = RenderTexture::Create(kWidth, kHeight);  // its GPU copy went with the old device
  camera->SetTargetTexture(target);
  // The second device is made before the assignment destroys the first, so the two have different
  // addresses and cannot be taken for one another.
  device = MakeDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(DrawAndRead(), first);
  EXPECT_FALSE(picture->pixelsHeld());
}

TEST_P(TexturePixelsOnDevice, ATargetReadIntoABufferKeepsNoCopyAndLettingItsGpuCopyGoLeavesNothingBehind) {
  ShowPicture(GradientPixels(kWidth, kHeight));
  EXPECT_EQ(DrawAndRead(), GradientPixels(kWidth, kHeight));
  EXPECT_FALSE(target->pixelsHeld());  // the buffer had the picture, the target holds none

  // Without its GPU copy the target starts again cleared: no earlier picture shows through.
  target->ReleaseGpu();
  ASSERT_NE(target->BindAsTarget(*device), 0u);
  // BindAsTarget left the device drawing into the target; 0 takes it off before the read.
  device->SetTarget(0);
  std::vector<uint8_t> cleared;
  ASSERT_TRUE(target->ReadPixels(cleared));
  // The alpha must be 0 too. The camera clears to black with alpha 1, so zeros throughout show
  // that no camera pass has drawn here since the release.
  EXPECT_EQ(cleared, std::vector<uint8_t>(kWidth * kHeight * 4, 0));
  EXPECT_EQ(DrawAndRead(), GradientPixels(kWidth, kHeight));
}

INSTANTIATE_TEST_SUITE_P(Renderers, TexturePixelsOnDevice,
                         ::testing::Values(SdlRendererChoice::kSoftware, SdlRendererChoice::kAccelerated),
                         [](const auto& paramInfo) {
                           // gtest takes only letters, digits and underscores in these names, and
                           // each must be unique within the suite.
                           return paramInfo.param == SdlRendererChoice::kSoftware ? std::string("Software")
                                                                              : std::string("Accelerated");
                         });

}  // namespace
}  // namespace koma::engine
