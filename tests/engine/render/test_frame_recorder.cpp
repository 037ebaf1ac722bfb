// The frame recorder in front of a device that logs what reaches it: a frame equal to the last
// one presented is neither sent nor presented; any command that differs, a texture upload or a
// new texture, and a lost window each bring exactly one more present; uploads, releases and
// read-back see the draws kept before them, in order. Then whole scenes drawn by the render
// pipeline through it, and read-back through it on the SDL offscreen device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/null/recording_render_device.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/frame_recorder.h"
#include "engine/render/picture_layer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/render/render_test_support.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::engine {
namespace {

using testing::TempDir;

// The device behind the recorder draws nothing and logs every call that reaches it, one line
// each.
constexpr IntSize kScreen{320, 180};

// Read-back from the logging device gives this one pixel.
void ReadBackOnePixel(null::RecordingRenderDevice& device) { device.SetReadBack({1, 2, 3, 4}, {1, 1}); }

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

std::vector<Vertex> Quad(float x, float y, uint8_t red = 255) {
  return {{x, y, 0, 0, red, 255, 255, 255},
          {x + 10, y, 1, 0, red, 255, 255, 255},
          {x + 10, y + 10, 1, 1, red, 255, 255, 255},
          {x, y + 10, 0, 1, red, 255, 255, 255}};
}

void DrawQuad(RenderDevice& device, GpuTexture texture, const std::vector<Vertex>& quad,
              const int* indices = kQuadIndices) {
  device.DrawTriangles(texture, quad.data(), 4, indices, 6);
}

// One draw of a quad.
struct QuadDraw {
  GpuTexture texture;
  std::vector<Vertex> quad;
  const int* indices = kQuadIndices;
};

// The frame most cases start from: a render target drawn, then the screen. Variations change
// one part of it.
struct FrameParts {
  GpuTexture target = 7;
  IntRect viewport{0, 0, 320, 180};
  Color screenClear{0, 0, 0, 1};
  std::vector<QuadDraw> targetDraws{{3, Quad(1, 1)}};
  std::vector<QuadDraw> screenDraws{{7, Quad(5, 5)}, {0, Quad(20, 20, 128)}};
};

void DrawFrame(RenderDevice& device, const FrameParts& parts) {
  device.SetTarget(parts.target);
  device.Clear({0, 0, 0, 0});
  for (const auto& d : parts.targetDraws) DrawQuad(device, d.texture, d.quad, d.indices);
  device.SetTarget(0);
  device.SetViewport(parts.viewport);
  device.Clear(parts.screenClear);
  for (const auto& d : parts.screenDraws) DrawQuad(device, d.texture, d.quad, d.indices);
}

void BaseFrame(RenderDevice& device) { DrawFrame(device, FrameParts{}); }

// What the device logs for a frame sent straight to it.
std::vector<std::string> DirectLog(const std::function<void(RenderDevice&)>& frame) {
  null::RecordingRenderDevice direct{kScreen};
  ReadBackOnePixel(direct);
  frame(direct);
  direct.Present();
  return direct.CallLines();
}

class FrameRecorderTest : public ::testing::Test {
 protected:
  FrameRecorderTest() { ReadBackOnePixel(device); }
  // Draws one frame through the recorder and presents it; the lines the device logged for it.
  std::vector<std::string> Frame(const std::function<void(RenderDevice&)>& frame) {
    device.ClearCalls();
    frame(recorder);
    recorder.Present();
    return device.CallLines();
  }

  null::RecordingRenderDevice device{kScreen};
  FrameRecorder recorder{device};
};

TEST_F(FrameRecorderTest, AnUnchangedFrameIsPresentedOnceAndThenNeitherSentNorPresented) {
  EXPECT_EQ(Frame(BaseFrame), DirectLog(BaseFrame));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Frame(BaseFrame).empty()) << "frame " << i + 2;
    EXPECT_TRUE(recorder.lastFrameSkipped());
  }
  EXPECT_EQ(device.counts().presents, 1);
  EXPECT_EQ(recorder.presentedFrames(), 1u);
  EXPECT_EQ(recorder.skippedFrames(), 3u);
}

TEST_F(FrameRecorderTest, AnEmptyFirstFrameIsStillPresented) {
  EXPECT_EQ(Frame([](RenderDevice&) {}), (std::vector<std::string>{"present"}));
  EXPECT_TRUE(Frame([](RenderDevice&) {}).empty());
}

struct Variation {
  const char* what;
  std::function<void(FrameParts&)> change;  // made to the base frame
};

class FrameRecorderVariation : public FrameRecorderTest, public ::testing::WithParamInterface<Variation> {};

TEST_P(FrameRecorderVariation, IsSentWholeAndPresentedOnceThenSkipped) {
  const Variation& v = GetParam();
  FrameParts parts;
  v.change(parts);
  const auto varied = [&parts](RenderDevice& d) { DrawFrame(d, parts); };
  Frame(BaseFrame);
  Frame(BaseFrame);
  ASSERT_EQ(device.counts().presents, 1);
  EXPECT_EQ(Frame(varied), DirectLog(varied)) << v.what;
  EXPECT_TRUE(Frame(varied).empty()) << v.what;
  EXPECT_EQ(device.counts().presents, 2) << v.what;
  EXPECT_EQ(Frame(BaseFrame), DirectLog(BaseFrame)) << "and back: " << v.what;
}

const int kOtherIndices[6] = {0, 2, 1, 0, 3, 2};

INSTANTIATE_TEST_SUITE_P(
    Commands, FrameRecorderVariation,
    ::testing::Values(Variation{"another target", [](FrameParts& f) { f.target = 8; }},
                      Variation{"another viewport",
                                [](FrameParts& f) {
                                  f.viewport = {0, 0, 320, 90};
                                }},
                      Variation{"another clear colour",
                                [](FrameParts& f) {
                                  f.screenClear = {0, 0, 0.5f, 1};
                                }},
                      Variation{"a quad moved", [](FrameParts& f) { f.screenDraws[0].quad = Quad(5, 5.25f); }},
                      Variation{"a vertex colour", [](FrameParts& f) { f.screenDraws[1].quad = Quad(20, 20, 127); }},
                      Variation{"texture coordinates", [](FrameParts& f) { f.targetDraws[0].quad[2].u = 0.5f; }},
                      Variation{"another texture", [](FrameParts& f) { f.targetDraws[0].texture = 4; }},
                      Variation{"other indices", [](FrameParts& f) { f.targetDraws[0].indices = kOtherIndices; }},
                      Variation{"one draw more",
                                [](FrameParts& f) {
                                  f.screenDraws.push_back({0, Quad(40, 40)});
                                }},
                      Variation{"the last draw left out", [](FrameParts& f) { f.screenDraws.pop_back(); }},
                      Variation{"two draws swapped",
                                [](FrameParts& f) { std::swap(f.screenDraws[0], f.screenDraws[1]); }}),
    [](const ::testing::TestParamInfo<Variation>& paramInfo) {
      std::string name;
      for (const char* c = paramInfo.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(FrameRecorderTest, AnUploadBetweenFramesBringsOneMorePresent) {
  Frame(BaseFrame);
  device.ClearCalls();
  recorder.UploadTexture(3, nullptr, 0, 0);
  EXPECT_EQ(device.CallLines(), (std::vector<std::string>{"upload 3"})) << "uploads are not held back";
  EXPECT_EQ(Frame(BaseFrame), DirectLog(BaseFrame));
  EXPECT_TRUE(Frame(BaseFrame).empty());
  EXPECT_EQ(device.counts().presents, 2);
}

TEST_F(FrameRecorderTest, AnUploadDuringAFrameFollowsTheDrawsBeforeItAndPrecedesThoseAfter) {
  Frame(BaseFrame);
  const auto withUpload = [](RenderDevice& d) {
    d.SetTarget(0);
    DrawQuad(d, 3, Quad(1, 1));
    d.UploadTexture(3, nullptr, 0, 0);
    DrawQuad(d, 3, Quad(30, 30));
  };
  EXPECT_EQ(Frame(withUpload), DirectLog(withUpload));
  EXPECT_EQ(device.counts().presents, 2);
  EXPECT_EQ(Frame(withUpload), DirectLog(withUpload)) << "new pixels again: presented again";
  const auto same = [](RenderDevice& d) {
    d.SetTarget(0);
    DrawQuad(d, 3, Quad(1, 1));
    DrawQuad(d, 3, Quad(30, 30));
  };
  EXPECT_TRUE(Frame(same).empty()) << "the same commands without an upload";
  EXPECT_EQ(device.counts().presents, 3);
}

TEST_F(FrameRecorderTest, ReleasingATextureSendsTheDrawsKeptBeforeItFirst) {
  Frame(BaseFrame);
  const auto withRelease = [](RenderDevice& d) {
    BaseFrame(d);
    d.DestroyTexture(3);
    DrawQuad(d, 0, Quad(50, 50));
  };
  EXPECT_EQ(Frame(withRelease), DirectLog(withRelease));
}

TEST_F(FrameRecorderTest, ReleasingATextureBetweenFramesChangesNothingShown) {
  Frame(BaseFrame);
  device.ClearCalls();
  recorder.DestroyTexture(9);
  EXPECT_EQ(device.CallLines(), (std::vector<std::string>{"destroy 9"}));
  EXPECT_TRUE(Frame(BaseFrame).empty());
}

TEST_F(FrameRecorderTest, ReadBackSeesTheCommandsKeptBeforeItAndTheFrameIsPresented) {
  Frame(BaseFrame);
  std::vector<uint8_t> rgba;
  IntSize size;
  const auto withReadBack = [&](RenderDevice& d) {
    d.SetTarget(7);
    d.Clear({1, 0, 0, 1});
    EXPECT_TRUE(d.ReadPixels(rgba, size));
    d.SetTarget(0);
  };
  EXPECT_EQ(Frame(withReadBack), DirectLog(withReadBack)) << "each command sent once, in order";
  EXPECT_EQ(rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(size, (IntSize{1, 1}));
  EXPECT_EQ(recorder.OutputSize(), (IntSize{320, 180}));
}

TEST_F(FrameRecorderTest, ALostWindowPresentsTheSameFrameOnceMore) {
  Frame(BaseFrame);
  Frame(BaseFrame);
  recorder.Invalidate();
  EXPECT_EQ(Frame(BaseFrame), DirectLog(BaseFrame));
  EXPECT_TRUE(Frame(BaseFrame).empty());
  EXPECT_EQ(device.counts().presents, 2);
}

TEST_F(FrameRecorderTest, ANewTextureMarksTheFrameNew) {
  Frame(BaseFrame);
  EXPECT_EQ(recorder.CreateTexture(4, 2, false), 1u);
  EXPECT_EQ(device.CallLines().back(), "create 4x2");
  EXPECT_EQ(Frame(BaseFrame), DirectLog(BaseFrame));
  EXPECT_TRUE(Frame(BaseFrame).empty());
}

TEST_F(FrameRecorderTest, DrawsOfNothingAreNotKept) {
  Frame(BaseFrame);
  const Vertex* none = nullptr;
  EXPECT_TRUE(Frame([&](RenderDevice& d) {
                BaseFrame(d);
                d.DrawTriangles(0, none, 0, kQuadIndices, 6);
                d.DrawTriangles(0, Quad(0, 0).data(), 4, kQuadIndices, 0);
              }).empty());
}

// Whole scenes drawn by the render pipeline through the recorder.
class RecordedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing::MakeEngine(dir);
    scene = &engine->SetScene(std::make_unique<Scene>(*engine, "recorded"));
    cameraObject = scene->CreateObject("Camera");
    camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 90;
    camera->layers = {"Default"};
    picture = Texture::Create(8, 8);
    picture->Fill({1, 0, 0, 1});
    layerObject = scene->CreateObject("Layer");
    layer = layerObject->AddComponent<PictureLayer>();
    layer->SetTexture(picture);
  }
  void TearDown() override { engine->SetScene(std::make_unique<Scene>(*engine, "empty")); }

  // Draws `n` frames; the presents they made.
  int Frames(int n) {
    const int before = device.counts().presents;
    for (int i = 0; i < n; ++i) RenderFrame(recorder, *scene);
    return device.counts().presents - before;
  }

 public:  // the table of changes below reaches into the scene
  TempDir dir;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<Texture> picture;
  GameObject* layerObject = nullptr;
  PictureLayer* layer = nullptr;
  null::RecordingRenderDevice device{kScreen};
  FrameRecorder recorder{device};
};

TEST_F(RecordedSceneTest, AnUnchangedSceneIsPresentedOnceAndThenNotAgain) {
  EXPECT_EQ(Frames(1), 1);
  EXPECT_EQ(Frames(5), 0);
  EXPECT_EQ(recorder.skippedFrames(), 5u);
}

struct SceneChange {
  const char* what;
  std::function<void(RecordedSceneTest&)> apply;
};

class RecordedSceneChange : public RecordedSceneTest, public ::testing::WithParamInterface<SceneChange> {};

TEST_P(RecordedSceneChange, BringsExactlyOneMorePresent) {
  ASSERT_EQ(Frames(2), 1);
  GetParam().apply(*this);
  EXPECT_EQ(Frames(3), 1) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RecordedSceneChange,
    ::testing::Values(
        SceneChange{"texture pixels",
                    [](RecordedSceneTest& test) {
                      test.picture->Fill({0, 1, 0, 1});
                    }},
        SceneChange{"a transform",
                    [](RecordedSceneTest& test) {
                      test.layerObject->localPosition = {3, 0, 0};
                    }},
        SceneChange{"a rotation",
                    [](RecordedSceneTest& test) {
                      test.layerObject->localEulerAngles = {0, 0, 10};
                    }},
        SceneChange{"a colour",
                    [](RecordedSceneTest& test) {
                      test.layer->tintColor = {1, 1, 1, 0.5f};
                    }},
        SceneChange{"the camera's size", [](RecordedSceneTest& test) { test.camera->orthographicSize = 45; }},
        SceneChange{"the camera's place",
                    [](RecordedSceneTest& test) {
                      test.cameraObject->localPosition = {2, 2, 0};
                    }},
        SceneChange{"the camera's background",
                    [](RecordedSceneTest& test) {
                      test.camera->backgroundColor = {0, 0, 1, 1};
                    }},
        SceneChange{"an object deactivated", [](RecordedSceneTest& test) { test.layerObject->SetActive(false); }},
        SceneChange{"a component disabled", [](RecordedSceneTest& test) { test.layer->SetEnabled(false); }},
        SceneChange{"a new object",
                    [](RecordedSceneTest& test) {
                      auto* extra = test.scene->CreateObject("Extra")->AddComponent<PictureLayer>();
                      extra->SetTexture(test.picture);
                      extra->gameObject().localPosition = {-20, 0, 0};
                    }}),
    [](const ::testing::TestParamInfo<SceneChange>& paramInfo) {
      std::string name;
      for (const char* c = paramInfo.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(RecordedSceneTest, AnActivationBringsOneMorePresentToo) {
  layerObject->SetActive(false);
  ASSERT_EQ(Frames(2), 1);
  layerObject->SetActive(true);
  EXPECT_EQ(Frames(3), 1);
}

TEST_F(RecordedSceneTest, ChangesNoCameraSeesPresentNothing) {
  GameObject* unseen = scene->CreateObject("Unseen");
  unseen->SetLayer("Hidden");
  auto* hidden = unseen->AddComponent<PictureLayer>();
  hidden->SetTexture(Texture::Create(4, 4));
  ASSERT_EQ(Frames(2), 1);
  unseen->localPosition = {10, 10, 0};
  hidden->tintColor = {0, 1, 0, 1};
  EXPECT_EQ(Frames(3), 0);
}

TEST_F(RecordedSceneTest, ATargetCameraIsPartOfTheFrame) {
  // A second camera draws a layer of its own into a target that the screen shows.
  auto target = RenderTexture::Create(16, 16);
  auto* inner = scene->CreateObject("InnerCamera")->AddComponent<Camera>();
  inner->layers = {"Inner"};
  inner->orthographicSize = 8;
  inner->SetTargetTexture(target);
  GameObject* innerObject = scene->CreateObject("InnerLayer");
  innerObject->SetLayer("Inner");
  innerObject->AddComponent<PictureLayer>()->SetTexture(picture);
  auto* shown = scene->CreateObject("Shown")->AddComponent<PictureLayer>();
  shown->SetTexture(target);
  shown->gameObject().localPosition = {30, 0, 0};
  // A new target is cleared on its first use, so the second frame differs from the first.
  Frames(2);
  ASSERT_EQ(Frames(2), 0);
  innerObject->localPosition = {2, 0, 0};  // seen only through the target
  EXPECT_EQ(Frames(3), 1);
  inner->SetTargetTexture(RenderTexture::Create(16, 16));  // the camera draws elsewhere now
  EXPECT_GE(Frames(3), 1);
  EXPECT_EQ(Frames(2), 0);
}

TEST_F(RecordedSceneTest, AUiTextChangeBringsOneMorePresent) {
  auto* root = scene->CreateObject("UI")->AddComponent<toolkit::UIRoot>();
  auto& ui = toolkit::UIToolkit::Of(*engine);
  ASSERT_TRUE(ui.fonts().RegisterFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  ui.fonts().SetDefaultFont("Sans");
  auto text = std::make_shared<toolkit::UIText>(toolkit::ElementKind::kText);
  text->SetToolkit(&ui);
  text->SetFontSize(30);
  text->SetAutoSize(toolkit::TextAutoSize::kBoth);
  text->SetText("A static line");
  root->root().AddChild(text);
  root->LateUpdate();  // places the UI camera
  ASSERT_EQ(Frames(2), 1);
  text->SetText("A static line.");
  EXPECT_EQ(Frames(3), 1);
  text->SetPosition({100, 0});
  EXPECT_EQ(Frames(3), 1);
}

// Read-back through the recorder on a real device gives what the device alone draws, for the
// frames it skipped as for a camera drawn on demand.
TEST(FrameRecorderOnSdl, ReadBackGivesTheSamePixelsAsTheDeviceAlone) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlRenderOptions options;
  options.width = 64;
  options.height = 48;
  std::string error;
  auto sdl = CreateSdlRenderDevice(options, &error);
  if (!sdl) GTEST_SKIP() << "renderer not available here: " << error;
  TempDir dir;
  auto engine = testing::MakeEngine(dir);
  Scene& scene = engine->SetScene(std::make_unique<Scene>(*engine, "readback"));
  auto target = RenderTexture::Create(64, 48);
  auto* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 24;
  camera->backgroundColor = {0, 0, 1, 1};
  camera->SetTargetTexture(target);
  auto picture = Texture::Create(32, 24);
  picture->SetPixels(testing::GradientPixels(32, 24));
  auto* layer = scene.CreateObject("Layer")->AddComponent<PictureLayer>();
  layer->SetTexture(picture);
  const Color first{1, 1, 1, 0.75f}, second{1, 0.5f, 0.5f, 1};
  auto drawnAlone = [&](Color tint) {
    layer->tintColor = tint;
    RenderFrame(*sdl, scene);
    EXPECT_TRUE(target->ReadPixels());
    return target->GetPixels();
  };
  const std::vector<uint8_t> firstAlone = drawnAlone(first), secondAlone = drawnAlone(second);
  ASSERT_NE(firstAlone, secondAlone);

  FrameRecorder recorder(*sdl);
  layer->tintColor = first;
  for (int i = 0; i < 3; ++i) RenderFrame(recorder, scene);
  EXPECT_EQ(recorder.presentedFrames(), 1u);
  target->Fill({1, 1, 0, 1});  // what the read-back must overwrite
  ASSERT_TRUE(target->ReadPixels());
  EXPECT_EQ(target->GetPixels(), firstAlone) << "the target as the last presented frame left it";
  layer->tintColor = second;
  RenderCamera(recorder, *camera);
  ASSERT_TRUE(target->ReadPixels());
  EXPECT_EQ(target->GetPixels(), secondAlone) << "a camera drawn on demand";
  engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
}

}  // namespace
}  // namespace koma::engine
