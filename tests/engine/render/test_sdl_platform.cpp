// The SDL platform on the offscreen video driver: its window and renderer, frames not presented
// again while nothing changes, resolution changes and frame pacing bounds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/frame_recorder.h"
#include "engine/render/render_pipeline.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlPlatformOptions options;
    options.width = 320;
    options.height = 180;
    std::string error;
    platform = CreateSdlPlatform(options, &error);
    ASSERT_NE(platform, nullptr) << error;
    engine = std::make_unique<Engine>(platform.get(), Paths{dir.path() / "game", dir.path() / "data"});
  }
  void TearDown() override { engine.reset(); }
  TempDir dir;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Engine> engine;
};

TEST_F(SdlPlatformTest, OpensAtTheAskedSizeAndDraws) {
  EXPECT_EQ(platform->screenSize(), (IntSize{320, 180}));
  EXPECT_EQ(platform->renderer().OutputSize(), (IntSize{320, 180}));
  EXPECT_FALSE(platform->fullScreen());
  EXPECT_EQ(engine->renderer(), &platform->renderer());
  EXPECT_EQ(engine->audio(), &platform->audio());
  InstallRenderPipeline(*engine);
  ASSERT_TRUE(engine->renderFrame);
  engine->SetScene(std::make_unique<Scene>(*engine, "empty"));
  engine->Frame(1 / 60.0);  // polls events and draws an empty frame
  EXPECT_TRUE(engine->error().empty());
}

TEST_F(SdlPlatformTest, AnUnchangedFrameIsPresentedOnceAndAResizedWindowOnceMore) {
  auto* recorder = dynamic_cast<FrameRecorder*>(&platform->renderer());
  ASSERT_NE(recorder, nullptr) << "the engine draws through the frame recorder";
  InstallRenderPipeline(*engine);
  Scene& scene = engine->SetScene(std::make_unique<Scene>(*engine, "still"));
  scene.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  for (int i = 0; i < 5 && !recorder->lastFrameSkipped(); ++i) engine->Frame(1 / 60.0);
  const uint64_t presented = recorder->presentedFrames();
  for (int i = 0; i < 3; ++i) engine->Frame(1 / 60.0);
  EXPECT_EQ(recorder->presentedFrames(), presented);
  // Resized and back before the next frame: the same commands, but the window lost its picture.
  platform->SetResolution(400, 300, false);
  platform->SetResolution(320, 180, false);
  engine->Frame(1 / 60.0);
  EXPECT_EQ(recorder->presentedFrames(), presented + 1);
  engine->Frame(1 / 60.0);
  EXPECT_EQ(recorder->presentedFrames(), presented + 1);
}

TEST_F(SdlPlatformTest, ResolutionChangesResizeTheWindow) {
  platform->SetResolution(400, 300, false);
  EXPECT_EQ(platform->screenSize(), (IntSize{400, 300}));
}

TEST_F(SdlPlatformTest, FramePacingWaitsForTheTargetAndCapsStalls) {
  engine->time.targetFrameRate = 0;
  platform->NextFrameDelta(*engine);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_DOUBLE_EQ(platform->NextFrameDelta(*engine), 0.1);  // a stall counts as 0.1 s
  engine->time.targetFrameRate = 50;
  // Frames are due on a steady schedule from the first at this rate: one that starts late
  // shortens the next, but together they keep to the rate.
  double paced = 0;
  for (int i = 0; i < 4; ++i) paced += platform->NextFrameDelta(*engine);
  EXPECT_GE(paced, 4 * 0.02);
}

TEST_F(SdlPlatformTest, SystemLanguageFollowsTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved ? saved : "";
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(platform->systemLanguage(), SystemLanguage::kJapanese);
  ::setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(platform->systemLanguage(), SystemLanguage::kChineseTraditional);
  if (saved) ::setenv("LC_ALL", keep.c_str(), 1);
  else ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace koma::engine
