// The media module loader: where it looks, what it says when nothing loads, the real module
// through a loader of its own, and a whole program run without the module (this program run
// again with KOMA_MEDIA_MODULE naming a file that does not exist): movies end at once with
// the reason, WAV lengths still come from their headers and other sounds end at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_probe.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "engine/video/audio_track.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/engine/video/video_test_support.h"
#include "tests/support/child_process.h"

namespace koma::engine::media {
namespace {

using engine::testing::TempDir;
namespace fs = std::filesystem;

// Set in the environment of the run without the module.
constexpr const char* kChildMarker = "KOMA_TEST_WITHOUT_MEDIA_MODULE";

TEST(MediaModuleCandidates, AnExplicitFileIsTheOnlyPlaceElseTheProgramsFoldersTheInstalledOneAndTheBuild) {
  const std::string module = MediaModuleFileName();
  const struct {
    const char* name;
    const char* override;
    fs::path program, build;
    std::vector<fs::path> expected;
  } cases[] = {
      {"override", "/opt/k/media.so", "/g/bin", "/b", {"/opt/k/media.so"}},
      {"relative override made absolute", "here/media.so", "/g/bin", "/b", {fs::current_path() / "here/media.so"}},
      {"empty override is none",
       "",
       "/g/bin",
       "/b",
       {"/g/bin/" + module, "/g/" + module, "/g/lib/koma/" + module, "/b/" + module}},
      {"an installed program",
       nullptr,
       "/moved/prefix/bin",
       "/b",
       {"/moved/prefix/bin/" + module, "/moved/prefix/" + module, "/moved/prefix/lib/koma/" + module, "/b/" + module}},
      {"tests below the build folder",
       nullptr,
       "/b/tests",
       "/b",
       {"/b/tests/" + module, "/b/" + module, "/b/lib/koma/" + module}},
      {"the program in the build folder", nullptr, "/b", "/b", {"/b/" + module, "/" + module, "/lib/koma/" + module}},
      {"program folder unknown", nullptr, "", "/b", {"/b/" + module}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MediaModuleCandidates(c.override, c.program, c.build), c.expected);
  }
}

TEST(MediaModuleLoader, SaysWhatItTriedWhenNothingLoads) {
  TempDir dir;
  const fs::path text = dir.Write("not-a-module.so", "just text");
  const fs::path absent = dir.path() / "absent.so";
  MediaModuleLoader loader({absent, text});
  EXPECT_EQ(loader.codecs(), nullptr);
  const std::string error = loader.error();
  EXPECT_NE(error.find(MediaModuleFileName()), std::string::npos) << error;
  EXPECT_NE(error.find(absent.string()), std::string::npos) << error;
  EXPECT_NE(error.find(text.string()), std::string::npos) << error;
  EXPECT_EQ(loader.codecs(), nullptr);  // tried once, the answer kept

  MediaModuleLoader nowhere({});
  EXPECT_EQ(nowhere.codecs(), nullptr);
  EXPECT_NE(nowhere.error().find("no place"), std::string::npos) << nowhere.error();
}

TEST(MediaModuleLoader, LoadsTheBuiltModuleAfterAFileThatIsNotThere) {
  TempDir dir;
  MediaModuleLoader loader({dir.path() / "absent.so", fs::path(KOMA_BINARY_DIR) / MediaModuleFileName()});
  const MediaCodecs* codecs = loader.codecs();
  ASSERT_NE(codecs, nullptr) << loader.error();
  EXPECT_EQ(loader.error(), "");
  EXPECT_EQ(loader.codecs(), codecs);
  // The module measures a WAV with its demuxer, as the header read does.
  std::string error;
  const auto length = codecs->ClipLength(engine::testing::WavBytes(1.25), &error);
  ASSERT_TRUE(length) << error;
  EXPECT_NEAR(*length, 1.25, 1e-3);
  EXPECT_FALSE(codecs->ClipLength({'n', 'o', 'p', 'e'}, &error));
}

// This program's output and exit status when run again with only `filter` selected, without
// the media module.
struct ChildRun {
  std::string output;  // its standard output, then its standard error
  int status = -1;     // its exit code, -1 if it did not exit
};
ChildRun RunWithoutTheModule(const fs::path& missingModule, const std::string& filter) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const koma::testing::ChildResult result =
      koma::testing::ChildProcess::Start(
          {self.string(), "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter},
          koma::testing::ChildOutput::kCollect,
          {std::string(kChildMarker) + "=1", "KOMA_MEDIA_MODULE=" + missingModule.string()})
          .Wait();
  return {result.out + result.err, result.exitCode};
}

TEST(WithoutTheMediaModule, MoviesEndAtOnceAndSoundLengthsComeFromWavHeaders) {
  TempDir dir;
  const ChildRun run =
      RunWithoutTheModule(dir.path() / "nowhere" / MediaModuleFileName(), "WithoutTheMediaModule.DISABLED_*");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("SKIPPED"), std::string::npos) << run.output;
  // The missing module is told once, however often it is asked for.
  const std::string notice = std::string("koma: the media module ") + MediaModuleFileName() + " could not be loaded";
  const size_t first = run.output.find(notice);
  EXPECT_NE(first, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(notice, first + 1), std::string::npos) << run.output;
}

constexpr const char* kMovieScene = R"(<scene>
  <object name="Screen"><component type="PictureLayer"/></object>
  <object name="Movie"><component type="VideoPlayer" clip="Video/clip" targetObject="Screen"/></object>
  <object name="Music"><component type="AudioSource" playOnAwake="false"/></object>
</scene>)";

// Run by the test above, in a program that cannot load the module.
TEST(WithoutTheMediaModule, DISABLED_RunWithAModulePathThatDoesNotExist) {
  const char* module = std::getenv("KOMA_MEDIA_MODULE");
  if (!std::getenv(kChildMarker) || !module || fs::exists(module))
    GTEST_SKIP() << "run by WithoutTheMediaModule.MoviesEndAtOnceAndSoundLengthsComeFromWavHeaders";
  std::string error;
  EXPECT_EQ(SharedMediaCodecs(&error), nullptr);
  EXPECT_NE(error.find(module), std::string::npos) << error;

  // Sound lengths: WAV from the header, anything else 0 (it ends at once), damage refused.
  auto wavLength = ProbeClipLength(engine::testing::WavBytes(1.5), &error);
  ASSERT_TRUE(wavLength) << error;
  EXPECT_NEAR(*wavLength, 1.5, 1e-3);
  const std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ProbeClipLength(ogg, &error), 0.0);
  EXPECT_NE(error.find(MediaModuleFileName()), std::string::npos) << error;
  const auto wav = engine::testing::WavBytes(1);
  EXPECT_FALSE(ProbeClipLength(std::vector<uint8_t>(wav.begin(), wav.begin() + 20), &error));
  SilentAudioDevice device;
  auto clip = device.LoadClip(ogg, "Sound/BGM/theme");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->length, 0);
  EXPECT_EQ(device.Play(clip, true, 1, 0), 0u);  // ends at once, even looping
  auto tone = device.LoadClip(engine::testing::WavBytes(0.5), "Sound/SE/tone");
  ASSERT_NE(tone, nullptr);
  EXPECT_NEAR(tone->length, 0.5, 1e-3);

  // Movies: refused at once with the module named, never a crash.
  TempDir dir;
  engine::testing::MakeClip(dir.path() / "game" / "Video" / "clip.mp4", engine::testing::kH264Aac);
  const fs::path file = dir.path() / "game" / "Video" / "clip.mp4";
  EXPECT_EQ(video::VideoDecoder::Open(file, &error), nullptr);
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find(MediaModuleFileName()), std::string::npos) << error;
  EXPECT_FALSE(video::ExtractAudioTrackAsWav(file, {}, &error));
  EXPECT_NE(error.find(MediaModuleFileName()), std::string::npos) << error;

  dir.Write("game/scenes/movie.xml", kMovieScene);
  auto engine = engine::testing::MakeEngine(dir);
  ASSERT_TRUE(engine->LoadSceneNow("movie")) << engine->error();
  auto* player = engine->scene()->Find("Movie")->GetComponent<VideoPlayer>();
  auto* music = engine->scene()->Find("Music")->GetComponent<AudioSource>();
  ASSERT_TRUE(player && music);
  int ends = 0;
  player->onEnd = [&](VideoPlayer&) { ++ends; };
  player->SetAudioSource(music);
  player->Play();
  EXPECT_TRUE(player->reachedEnd());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NE(player->error().find(MediaModuleFileName()), std::string::npos) << player->error();
  for (int i = 0; i < 3; ++i) engine->Frame(1 / 60.0);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player->frame(), -1);
  EXPECT_EQ(player->texture()->width(), 0);
  EXPECT_FALSE(music->isPlaying());
}

}  // namespace
}  // namespace koma::engine::media
