// The null backend: the recording device keeps every call in order with its arguments, the
// live textures with their last pixels, and counts; kept to counts only it keeps no calls. The
// scripted platform gives the engine the input, quit requests, frames to draw, screen and
// language the test set, and the devices it was told to use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/null/recording_render_device.h"
#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using null::Keeping;
using null::RecordingRenderDevice;
using null::ScriptedPlatform;
using testing::TempDir;

// The expected draw line in KeepsEveryCallInOrderWithItsArguments spells out these numbers field
// by field, the last four as whole bytes, so a changed vertex needs a changed text there.
constexpr Vertex kTriangle[3] = {
    {0, 0, 0, 0, 255, 0, 0, 255}, {4, 0, 1, 0, 0, 255, 0, 255}, {0, 4, 0, 1, 0, 0, 255, 128}};
constexpr int kIndices[3] = {0, 1, 2};

// One of each call, in an order a frame might make them.
void OneOfEach(RenderDevice& device) {
  // On a fresh device this texture gets handle 1 and the target below gets 2. The expected call
  // lines name those handles, so the order of the two creations matters.
  const GpuTexture picture = device.CreateTexture(2, 1, false);
  // Four bytes a pixel: 2 x 1 x 4 = 8.
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  device.UploadTexture(picture, pixels.data(), 2, 1);
  const GpuTexture target = device.CreateTexture(8, 8, true);
  device.SetTarget(target);
  device.SetViewport({1, 2, 3, 4});
  device.Clear({0, 0.5f, 1, 1});
  device.DrawTriangles(picture, kTriangle, 3, kIndices, 3);
  // The result of the read is ignored on purpose: a device that was given no picture answers
  // false, but the call is still recorded and counted.
  std::vector<uint8_t> rgba;
  IntSize size;
  device.ReadPixels(rgba, size);
  // Going back to target 0 before the texture is destroyed makes this the second SetTarget call,
  // which is why the counts expect two targets. Handles start at 1, so 0 names no texture.
  device.SetTarget(0);
  // Only the target is destroyed. The picture stays live, and the tests that call this function
  // expect exactly one texture left.
  device.DestroyTexture(target);
  device.Present();
}

TEST(RecordingRenderDevice, KeepsEveryCallInOrderWithItsArguments) {
  RecordingRenderDevice device({320, 180});
  OneOfEach(device);
  EXPECT_EQ(device.OutputSize(), (IntSize{320, 180}));
  // One line per call, in call order. Floats print with six decimals; a draw lists its texture,
  // then each vertex in brackets, then the indices.
  EXPECT_EQ(device.CallLines(),
            (std::vector<std::string>{"create 2x1", "upload 1", "create 8x8 target", "target 2", "viewport 1 2 3 4",
                                      "clear 0.000000 0.500000 1.000000 1.000000",
                                      "draw 1 (0.000000,0.000000,0.000000,0.000000,255,0,0,255) "
                                      "(4.000000,0.000000,1.000000,0.000000,0,255,0,255) "
                                      "(0.000000,4.000000,0.000000,1.000000,0,0,255,128) 0 1 2",
                                      "read", "target 0", "destroy 2", "present"}));
  // An assertion, not an expectation, because the next lines index the first draw and would read
  // past the end of an empty list.
  ASSERT_EQ(device.draws().size(), 1u);
  EXPECT_EQ(device.draws()[0].texture, 1u);
  EXPECT_EQ(device.draws()[0].indices, (std::vector<int>{0, 1, 2}));
  const null::DeviceCounts& counts = device.counts();
  EXPECT_EQ(counts.creates, 2);
  EXPECT_EQ(counts.uploads, 1);
  EXPECT_EQ(counts.destroys, 1);
  EXPECT_EQ(counts.targets, 2);
  EXPECT_EQ(counts.viewports, 1);
  EXPECT_EQ(counts.clears, 1);
  EXPECT_EQ(counts.draws, 1);
  // Counted from the indices: 3 indices make 1 triangle.
  EXPECT_EQ(counts.triangles, 1);
  EXPECT_EQ(counts.readBacks, 1);
  EXPECT_EQ(counts.presents, 1);

  // The calls and the counts are forgotten by separate methods, so a test that wants a clean start
  // for both has to call both.
  device.ClearCalls();
  device.ResetCounts();
  EXPECT_TRUE(device.calls().empty());
  EXPECT_TRUE(device.draws().empty());
  EXPECT_EQ(device.counts().creates, 0);
  // Two textures were created and one destroyed, so one is still live. Dropping it with the calls
  // would lose track of a handle the caller may still draw with.
  EXPECT_EQ(device.textures().size(), 1u) << "forgetting the calls keeps the textures";
}

TEST(RecordingRenderDevice, KeepsTheLiveTexturesWithTheirLastPixelsAndNeverReusesAHandle) {
  RecordingRenderDevice device;
  const GpuTexture first = device.CreateTexture(1, 1, false);
  EXPECT_EQ(first, 1u);
  // A live texture without an upload gives an empty list, the same answer as a destroyed one
  // further down. Only textures() tells the two apart.
  EXPECT_TRUE(device.UploadedPixels(first).empty()) << "nothing uploaded yet";
  const std::vector<uint8_t> red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
  device.UploadTexture(first, red.data(), 1, 1);
  // The second upload to the same handle replaces the first: blue is kept and red is gone.
  device.UploadTexture(first, blue.data(), 1, 1);
  EXPECT_EQ(device.UploadedPixels(first), blue);
  // Checked first because at() throws for a handle that is not in the map.
  ASSERT_EQ(device.textures().count(first), 1u);
  EXPECT_EQ(device.textures().at(first).size, (IntSize{1, 1}));
  EXPECT_FALSE(device.textures().at(first).renderTarget);
  device.DestroyTexture(first);
  EXPECT_TRUE(device.textures().empty());
  EXPECT_TRUE(device.UploadedPixels(first).empty());
  // Handle 1 is free again by now, yet the next texture gets 2. A stale handle can therefore never
  // name a newer texture.
  EXPECT_EQ(device.CreateTexture(1, 1, false), 2u);
}

TEST(RecordingRenderDevice, ReadsBackOnlyThePictureItWasGiven) {
  RecordingRenderDevice device;
  std::vector<uint8_t> rgba;
  IntSize size;
  // Until a picture is set, reading back fails; the device does not make one up from the calls it
  // recorded.
  EXPECT_FALSE(device.ReadPixels(rgba, size));
  // One pixel of four bytes, matching the 1 x 1 size given with it.
  device.SetReadBack({9, 8, 7, 6}, {1, 1});
  ASSERT_TRUE(device.ReadPixels(rgba, size));
  EXPECT_EQ(rgba, (std::vector<uint8_t>{9, 8, 7, 6}));
  EXPECT_EQ(size, (IntSize{1, 1}));
}

TEST(RecordingRenderDevice, KeptToCountsItKeepsNoCallsOrPixels) {
  // The same calls as in the full recording, so the counts below can be compared with those of
  // that test.
  RecordingRenderDevice device({64, 64}, Keeping::kCountsOnly);
  OneOfEach(device);
  EXPECT_TRUE(device.calls().empty());
  EXPECT_TRUE(device.draws().empty());
  // Handle 1 is the picture that OneOfEach uploaded to and left alive, so the list is empty
  // because pixels are not kept, not because the texture is gone.
  EXPECT_TRUE(device.UploadedPixels(1).empty());
  EXPECT_EQ(device.counts().draws, 1);
  EXPECT_EQ(device.counts().triangles, 1);
  EXPECT_EQ(device.counts().uploads, 1);
  // Live textures are tracked in this mode too: two created, one destroyed.
  EXPECT_EQ(device.textures().size(), 1u);
}

// The order of the members matters. The engine takes the platform's address and paths inside the
// folder, so both must exist before it; destruction runs in reverse, so the engine goes first and
// the folder last.
class ScriptedPlatformTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScriptedPlatform platform{{800, 600}};
  Engine engine{&platform, Paths{dir.path() / "game", dir.path() / "data"}};
};

TEST_F(ScriptedPlatformTest, FeedsEachFrameTheInputTheTestSets) {
  // The feed only runs once a frame does, so the key is not down until the Frame call below.
  platform.SetInputFeed([](Input& input) { input.KeyDown(Key::kReturn); });
  engine.Frame(platform.NextFrameDelta(engine));
  EXPECT_TRUE(engine.input.GetKeyDown(Key::kReturn));
  // Without a feed the second frame brings no new press. GetKeyDown then turns false although no
  // key-up was ever sent, since it reports only the frame in which the key went down.
  platform.SetInputFeed(nullptr);
  engine.Frame(platform.NextFrameDelta(engine));
  EXPECT_FALSE(engine.input.GetKeyDown(Key::kReturn));
}

TEST_F(ScriptedPlatformTest, AQuitRequestReachesTheEngineInTheNextFrame) {
  engine.Frame(platform.NextFrameDelta(engine));
  EXPECT_FALSE(engine.app.quitting());
  // This only notes the request. The engine learns of it when the next frame polls the platform,
  // so a test must run a frame before it looks at quitting().
  platform.RequestQuit();
  EXPECT_FALSE(engine.app.quitting()) << "not before the frame polls its events";
  engine.Frame(platform.NextFrameDelta(engine));
  EXPECT_TRUE(engine.app.quitting());
}

TEST_F(ScriptedPlatformTest, DrawsOnlyTheFramesAskedFor) {
  EXPECT_FALSE(platform.ShouldRender(engine));
  // Asks for one frame. The first ShouldRender call that answers true uses the request up, so
  // asking twice within one frame would give two different answers.
  platform.DrawNextFrame();
  EXPECT_TRUE(platform.ShouldRender(engine));
  EXPECT_FALSE(platform.ShouldRender(engine)) << "the next frame only";
  // Unlike the single request, this stays in force however often ShouldRender is called.
  platform.DrawEveryFrame(true);
  EXPECT_TRUE(platform.ShouldRender(engine));
  EXPECT_TRUE(platform.ShouldRender(engine));
}

TEST_F(ScriptedPlatformTest, ReportsTheScreenLanguageAndClockTheTestSets) {
  EXPECT_EQ(platform.screenSize(), (IntSize{800, 600}));
  EXPECT_EQ(platform.renderer().OutputSize(), (IntSize{800, 600}));
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::kEnglish);
  // The default step is a sixtieth of a second; SetFrameTime below replaces it with 0.25.
  EXPECT_DOUBLE_EQ(platform.NextFrameDelta(engine), 1.0 / 60);
  platform.SetScreenSize({1024, 768});
  platform.SetSystemLanguage(SystemLanguage::kJapanese);
  platform.SetFrameTime(0.25);
  EXPECT_EQ(platform.screenSize(), (IntSize{1024, 768}));
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::kJapanese);
  EXPECT_DOUBLE_EQ(platform.NextFrameDelta(engine), 0.25);
  // The request goes through the engine to the platform it was built with, and replaces the 1024 x
  // 768 set directly above. The last argument turns full screen on.
  engine.app.SetResolution(1280, 720, true);
  EXPECT_EQ(platform.screenSize(), (IntSize{1280, 720})) << "a resolution asked for resizes the screen";
  EXPECT_TRUE(platform.fullScreen());
  platform.OpenURL("https://example.invalid/policy");
  EXPECT_EQ(platform.openedUrls(), (std::vector<std::string>{"https://example.invalid/policy"}));
}

TEST_F(ScriptedPlatformTest, DrawsAndPlaysOnTheDevicesItIsGiven) {
  // Devices are compared by address: the platform hands out the very object, first its own
  // recorder and silent audio, then the ones passed to DrawOn and PlayOn.
  EXPECT_EQ(&platform.renderer(), &platform.recorder());
  EXPECT_EQ(&platform.audio(), &platform.silentAudio());
  RecordingRenderDevice other;
  SilentAudioDevice sound;
  platform.DrawOn(other);
  platform.PlayOn(sound);
  EXPECT_EQ(&platform.renderer(), &other);
  EXPECT_EQ(&platform.audio(), &sound);
}

}  // namespace
}  // namespace koma::engine
