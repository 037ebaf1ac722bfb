// The headless platform: frames drawn only when captured, screenshots of the composed frame,
// silent audio on the frame clock, the system language from the locale, recorded web pages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_pipeline.h"
#include "tests/engine/backends/headless/headless_test_support.h"

namespace koma::engine::headless {
namespace {

using testing::HeadlessRun;

// A scene whose camera clears to a known colour.
void CameraScene(Engine& engine, Color background) {
  auto scene = std::make_unique<Scene>(engine, "coloured");
  // The scene owns the camera, so the colour is set through this plain pointer before the scene is
  // handed to the engine.
  auto* camera = scene->CreateObject("Main Camera")->AddComponent<Camera>();
  camera->backgroundColor = background;
  engine.SetScene(std::move(scene));
}

TEST(HeadlessPlatform, ScreenshotIsTheComposedFrameAtTheWindowSize) {
  HeadlessRun run;
  // Five plain frames surround the capture, so drawing every frame would show up in the count
  // below.
  ASSERT_TRUE(run.Prepare(koma::testing::Playthrough().Frames(3).Screenshot("shot").Frames(2), 0.25, {64, 36}));
  InstallRenderPipeline(*run.engine);
  CameraScene(*run.engine, {1, 0, 0, 1});
  int drawn = 0;
  // The current hook is copied before it is replaced, because the counting hook calls it. This has
  // to follow InstallRenderPipeline, or the pipeline's drawing would not be the one counted. Both
  // locals are captured by reference, so frames may run only while they live.
  auto draw = run.engine->renderFrame;
  run.engine->renderFrame = [&](Engine& e) {
    ++drawn;
    draw(e);
  };
  EXPECT_EQ(run.Run(), 0) << run.engine->error();
  EXPECT_EQ(drawn, 1);  // only the captured frame is drawn

  auto png = ReadFileBytes(run.outputFolder() / "shot.png");
  ASSERT_TRUE(png);
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodePng(png->data(), png->size(), image, &error)) << error;
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 36);
  // Row 18, column 32 of a 64-pixel-wide image with 4 bytes a pixel: (18 * 64 + 32) * 4 = byte
  // 4736. The camera's red must arrive there as 255, 0, 0.
  const uint8_t* centre = &image.rgba[(18 * 64 + 32) * 4];
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
}

// The pipeline and a camera are in place as for a screenshot. Only the capture step is absent, so
// the offscreen renderer has no reason to start in 30 frames.
TEST(HeadlessPlatform, TheRendererStartsOnlyWhenAFrameIsCaptured) {
  HeadlessRun run;
  ASSERT_TRUE(run.Prepare(koma::testing::Playthrough().Frames(30)));
  InstallRenderPipeline(*run.engine);
  CameraScene(*run.engine, {0, 1, 0, 1});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_FALSE(run.platform->offscreen().started());
}

TEST(HeadlessPlatform, AScreenshotWithNothingDrawnFailsOnItsLine) {
  HeadlessRun run;
  ASSERT_TRUE(run.Prepare(koma::testing::Playthrough().Frames(1).Screenshot("shot")));
  run.RecorderScene();  // no render pipeline installed: nothing draws
  EXPECT_EQ(run.Run(), 1);
  EXPECT_EQ(run.engine->error(), "s.jsonl:2: screenshot: nothing was drawn in this frame");
  EXPECT_FALSE(std::filesystem::exists(run.outputFolder() / "shot.png"));
}

TEST(HeadlessPlatform, SoundEndsWhenItsLengthHasPassedInFrameTime) {
  HeadlessRun run;
  // A WAV of 0.5 s: 4000 samples of 8-bit mono at 8 kHz.
  std::string wav = "RIFF";
  // WAV numbers are little-endian, so the low byte goes first: 4000 is 0x0FA0 and becomes A0 0F 00
  // 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    for (int i = 0; i < 2; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk
  // head and the 4000 samples.
  u32(36 + 4000);
  wav += "WAVEfmt ";
  // In order: chunk size, PCM, one channel, sample rate, bytes a second, bytes per sample frame,
  // bits. 4000 bytes at 8000 a second last 0.5 s.
  u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
  wav += "data";
  u32(4000);
  // 8-bit WAV samples are unsigned, so 0x80 is the middle level, which is silence.
  wav += std::string(4000, '\x80');
  run.dir.Write("game/Sound/half.wav", wav);
  // The empty script is valid and only lets Prepare build the engine. The frames are stepped by
  // hand below, without Run.
  ASSERT_TRUE(run.Prepare(""));
  auto scene = std::make_unique<Scene>(*run.engine, "sound");
  auto* source = scene->CreateObject("Voice")->AddComponent<AudioSource>();
  ASSERT_TRUE(source->SetClip("Sound/half"));
  source->Play();
  run.engine->SetScene(std::move(scene));
  std::vector<bool> playing;
  for (int i = 0; i < 3; ++i) {
    // The clock stands at 0.25, 0.5 and 0.75 s after the three frames. Reaching the length exactly
    // already ends the sound, hence false from the second frame on.
    run.engine->Frame(0.25);
    playing.push_back(source->isPlaying());
  }
  EXPECT_EQ(playing, (std::vector<bool>{true, false, false}));
}

TEST(HeadlessPlatform, SystemLanguageFollowsThePosixLocaleOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    SystemLanguage expected;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG. In the second row zh_TW wins over ja_JP,
  // and in the third en_US wins over zh_CN.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", SystemLanguage::kJapanese},
      {"zh_TW.UTF-8", nullptr, "ja_JP.UTF-8", SystemLanguage::kChineseTraditional},
      {nullptr, "en_US.UTF-8", "zh_CN.UTF-8", SystemLanguage::kEnglish},
      {"", nullptr, "zh_CN.UTF-8", SystemLanguage::kChineseSimplified},  // empty means unset
      {nullptr, nullptr, nullptr, SystemLanguage::kUnknown},
  };
  // One platform answers for all rows, so the language has to be read from the environment at each
  // call and not kept from construction.
  HeadlessPlatform platform({});
  for (const auto& c : cases) {
    // A null value removes the variable, so no row inherits a setting from the row before it.
    auto set = [](const char* name, const char* value) { value ? ::setenv(name, value, 1) : ::unsetenv(name); };
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(platform.systemLanguage(), c.expected) << (c.lang ? c.lang : "none");
  }
}

TEST(HeadlessPlatform, WebPagesAreRecordedAndTheResolutionIsKept) {
  HeadlessPlatform platform({});
  platform.OpenURL("https://example.invalid/policy");
  EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://example.invalid/policy"});
  EXPECT_EQ(platform.screenSize(), (IntSize{1920, 1080}));
  // The requested resolution changes what the game is told about the screen, not the size of the
  // frames rendered offscreen.
  platform.SetResolution(1280, 720, true);
  EXPECT_EQ(platform.screenSize(), (IntSize{1280, 720}));
  EXPECT_TRUE(platform.fullScreen());
  EXPECT_EQ(platform.renderer().OutputSize(), (IntSize{1920, 1080}));  // the offscreen frame keeps its size
}

}  // namespace
}  // namespace koma::engine::headless
