// Pictures that fades leave unseen hold no copies for drawing: once a layer's alpha is 0 with
// no alpha fade running, its texture's GPU copy and decodable pixels go; shown again, the
// same pixels are decoded and uploaded. Pixels written by code stay, and a render target keeps
// what was drawn into it. Every frame here is drawn, as a window draws them.
#include <vector>

#include "engine/backends/null/recording_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "game/stage/layer_primitives.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/game/stage/stage_test_support.h"

namespace koma::game::testing {
namespace {

constexpr int kWidth = 64, kHeight = 48;

std::vector<uint8_t> JpegBytes() {
  std::vector<uint8_t> bytes;
  const auto rgba = engine::testing::GradientPixels(kWidth, kHeight);
  EXPECT_TRUE(engine::EncodeJpeg(rgba.data(), kWidth, kHeight, 85, bytes, nullptr));
  return bytes;
}

class FadedPictures : public StageTest {
 protected:
  void SetUp() override {
    engine::GameObject* cameraObject = Object("Camera");
    cameraObject->localPosition = {0, 0, -10};
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = kHeight / 2.0f;
    layer = Object("Layer")->AddComponent<engine::PictureLayer>();
    picture = engine::Texture::Create(0, 0);
    ASSERT_TRUE(picture->LoadImage(JpegBytes()));
    decoded = picture->GetPixels();
    ShowTexture(layer, picture);
    DrawnFrames(1);
    ASSERT_EQ(picture->device(), &device);
    firstUpload = device.textures().begin()->second.pixels;
  }
  void DrawnFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      engine::RenderCamera(device, *camera);
    }
  }
  // Neither a GPU copy nor pixels are held for the picture.
  bool Released() const { return picture->device() == nullptr && device.textures().empty() && !picture->pixelsHeld(); }

  // Keeps the pixels last uploaded to each texture it holds, and which of them live.
  engine::null::RecordingRenderDevice device{{kWidth, kHeight}};
  engine::Camera* camera = nullptr;
  engine::PictureLayer* layer = nullptr;
  std::shared_ptr<engine::Texture> picture;
  std::vector<uint8_t> decoded, firstUpload;
};

TEST_F(FadedPictures, APictureGoesOnlyWhenAFadeLeavesItUnseen) {
  struct Case {
    const char* name;
    void (*act)(engine::PictureLayer*);
    int frames;
    bool released;
  };
  const Case cases[] = {
      {"a timed fade-out that ended", [](engine::PictureLayer* l) { Fade(l, 0, 0.25f); }, 20, true},
      {"a timed fade-out under way", [](engine::PictureLayer* l) { Fade(l, 0, 1); }, 40, false},
      {"a real-time fade-out that ended", [](engine::PictureLayer* l) { Fade(l, 0, 0.25f, true); }, 20, true},
      {"hidden at once", [](engine::PictureLayer* l) { Fade(l, 0, kAtOnce, true); }, 1, true},
      {"hidden at once and fading in from there",
       [](engine::PictureLayer* l) {
         Fade(l, 0, kAtOnce, true);
         Fade(l, 1, 1);
       },
       1, false},
      {"hidden at once with a fade still running",
       [](engine::PictureLayer* l) {
         Fade(l, 0, kAtOnce, true);
         Fade(l, 0, 1);  // nothing to see meanwhile, but the fade is not over
       },
       20, false},
      {"faded to half", [](engine::PictureLayer* l) { Fade(l, 0.5f, 0.25f); }, 20, false},
      {"faded to black", [](engine::PictureLayer* l) { TintFade(l, 0, 0, 0, 0.25f); }, 20, false},
      {"faded out with a transparent tint",
       [](engine::PictureLayer* l) {
         Tint(l, 1, 1, 1, 0);
         TintFade(l, 0.5f, 0.5f, 0.5f, 0.25f);
       },
       20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tint(layer, 1, 1, 1, 1);
    TintFade(layer, 1, 1, 1, kAtOnce);
    Fade(layer, 1, kAtOnce, true);
    DrawnFrames(1);
    ASSERT_EQ(picture->device(), &device);
    const int uploads = device.counts().uploads;
    c.act(layer);
    DrawnFrames(c.frames);
    EXPECT_EQ(Released(), c.released);
    if (!c.released) {
      EXPECT_EQ(device.counts().uploads, uploads);  // never let go and brought back meanwhile
    }
  }
}

TEST_F(FadedPictures, APictureShownAgainIsTheSamePicture) {
  Fade(layer, 0, 0.25f);
  DrawnFrames(20);
  ASSERT_TRUE(Released());
  EXPECT_TRUE(picture->isOpaque());  // known without decoding it again
  EXPECT_FALSE(picture->pixelsHeld());

  Fade(layer, 1, 0.25f);
  DrawnFrames(1);
  ASSERT_EQ(device.textures().size(), 1u);
  EXPECT_EQ(device.textures().begin()->second.pixels, firstUpload);
  EXPECT_EQ(picture->GetPixels(), decoded);
}

TEST_F(FadedPictures, APictureSharedWithALayerStillShownIsLetGoOnceNotEveryFrame) {
  WritePicture("image/shade", 8, 8);
  engine::PictureLayer* kept = Object("Kept")->AddComponent<engine::PictureLayer>();
  engine::PictureLayer* faded = Object("Faded")->AddComponent<engine::PictureLayer>();
  ASSERT_TRUE(LoadAsset(kept, engine->assets(), "image/shade"));
  ASSERT_TRUE(LoadAsset(faded, engine->assets(), "image/shade"));
  ASSERT_EQ(kept->texture(), faded->texture());
  DrawnFrames(1);
  const int uploads = device.counts().uploads;
  Fade(faded, 0, 0.25f);
  DrawnFrames(60);
  EXPECT_LE(device.counts().uploads, uploads + 1);  // the one still shown brought it back once
  EXPECT_EQ(kept->texture()->device(), &device);
}

TEST_F(FadedPictures, PixelsWrittenByCodeStayAndOnlyTheGpuCopyGoes) {
  const auto written = engine::testing::NoisePixels(kWidth, kHeight);
  ASSERT_TRUE(picture->SetPixels(written));
  DrawnFrames(1);
  Fade(layer, 0, kAtOnce, true);
  DrawnFrames(1);
  EXPECT_EQ(picture->device(), nullptr);
  EXPECT_TRUE(device.textures().empty());
  EXPECT_TRUE(picture->pixelsHeld());

  Fade(layer, 1, kAtOnce, true);
  DrawnFrames(1);
  ASSERT_EQ(device.textures().size(), 1u);
  EXPECT_EQ(device.textures().begin()->second.pixels, written);
}

TEST_F(FadedPictures, ARenderTargetKeepsWhatWasDrawnIntoIt) {
  auto target = engine::RenderTexture::Create(kWidth, kHeight);
  ShowTexture(layer, target);
  DrawnFrames(1);
  ASSERT_EQ(target->device(), &device);
  Fade(layer, 0, kAtOnce, true);
  DrawnFrames(1);
  EXPECT_EQ(target->device(), &device);
}

}  // namespace
}  // namespace koma::game::testing
