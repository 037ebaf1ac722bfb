// Video playback of a 1280 x 720, 30 fps clip of 5 s (made with ffmpeg in /tmp at start-up),
// H.264 + AAC and VP9 + Opus.
//
// MainThread: the clip plays in real time at 60 game frames per second with its sound routed
// to an audio source on SDL_mixer (the dummy driver), so the player never waits for the
// decoder, as in a windowed run; each
// frame's main-thread work is timed: the engine frame (the player's Update: taking the due
// frame and handing its pixels to the texture) plus the texture's upload to an SDL render
// device on the offscreen driver, as drawing it would do. Reported: mean and worst
// milliseconds of that work per game frame after the first (and the worst of each part),
// the mean over the game frames
// that show a new picture (picture_ms), the first frame's (which also creates the GPU texture
// and loads the sound into the device), frames passed over (dropped) and the milliseconds
// from Play to the first frame shown. The benchmark's own time is the mean per game frame.
// Decode: the worker side alone, decoding and converting every frame as fast as it can.
// Open: opening a clip on the main thread, which Play does once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/backends/null/scripted_platform.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "tests/support/temp_dir.h"

namespace koma::engine {
namespace {

using Clock = std::chrono::steady_clock;

struct BenchClip {
  const char* name;
  const char* options;
};
const BenchClip kClips[] = {
    {"koma-bench-720p.mp4", "-c:v libx264 -preset fast -pix_fmt yuv420p -c:a aac"},
    {"koma-bench-720p.webm", "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 2M -pix_fmt yuv420p -c:a libopus"},
};

// The clip file, encoded on first use; empty when ffmpeg fails.
std::filesystem::path ClipFile(int index) {
  static std::filesystem::path made[std::size(kClips)];
  if (!made[index].empty()) return made[index];
  const auto file = koma::testing::ProcessTempDir() / "Video" / kClips[index].name;
  std::filesystem::create_directories(file.parent_path());
  const std::string command =
      "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30:duration=5 "
      "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=5 " +
      std::string(kClips[index].options) + " -shortest \"" + file.string() + "\"";
  if (std::system(command.c_str()) != 0) return {};
  return made[index] = file;
}

std::string AssetPath(int index) { return "Video/" + std::filesystem::path(kClips[index].name).stem().string(); }

void BM_MainThread(benchmark::State& state) {
  const int clipIndex = static_cast<int>(state.range(0));
  const auto file = ClipFile(clipIndex);
  if (file.empty()) return state.SkipWithError("ffmpeg could not make the clip");
  SdlRenderOptions options;
  options.width = 1280;
  options.height = 720;
  options.renderer = static_cast<SdlRendererChoice>(state.range(1));
  std::string error;
  auto renderer = CreateSdlRenderDevice(options, &error);
  if (!renderer) return state.SkipWithError(("renderer not available: " + error).c_str());
  auto sound = CreateSdlAudioDevice(&error);
  if (!sound) return state.SkipWithError(("no sound device: " + error).c_str());
  // The SDL render device and SDL_mixer sound behind an engine, without a window or events;
  // nothing is drawn by the frame, the benchmark uploads by itself.
  null::ScriptedPlatform platform({1280, 720});
  platform.DrawOn(*renderer);
  platform.PlayOn(*sound);
  RenderDevice& device = platform.renderer();

  Engine engine(&platform, Paths{file.parent_path().parent_path(), "/nonexistent"});
  Scene& scene = engine.SetScene(std::make_unique<Scene>(engine, "bench"));
  GameObject* movie = scene.CreateObject("FullScreenMov");
  movie->AddComponent<PictureLayer>();
  auto* player = movie->AddComponent<VideoPlayer>();
  auto* music = scene.CreateObject("Music")->AddComponent<AudioSource>();
  player->clip = AssetPath(clipIndex);
  player->SetAudioSource(music);
  constexpr double kFrame = 1 / 60.0;

  double worst = 0, worstUpdate = 0, worstUpload = 0, total = 0, startMs = 0, firstFrame = 0, pictureTotal = 0;
  long frames = 0, dropped = 0, pictures = 0;
  for (auto _ : state) {
    player->Play();
    const auto played = Clock::now();
    bool started = false;
    double iterationTotal = 0;
    long iterationFrames = 0;
    auto deadline = Clock::now();
    while (!player->reachedEnd()) {
      deadline += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(deadline);
      const int shownBefore = player->frame();
      const auto begin = Clock::now();
      engine.Frame(kFrame);
      const auto updated = Clock::now();
      benchmark::DoNotOptimize(player->texture()->Prepare(device));
      const auto uploaded = Clock::now();
      const double seconds = std::chrono::duration<double>(uploaded - begin).count();
      if (!started && player->isPlaying()) {
        // The first frame also creates the GPU texture and loads the sound: counted apart.
        started = true;
        startMs += std::chrono::duration<double, std::milli>(Clock::now() - played).count();
        firstFrame = std::max(firstFrame, seconds);
      } else if (started) {
        worst = std::max(worst, seconds);
        worstUpdate = std::max(worstUpdate, std::chrono::duration<double>(updated - begin).count());
        worstUpload = std::max(worstUpload, std::chrono::duration<double>(uploaded - updated).count());
        iterationTotal += seconds;
        ++iterationFrames;
        if (player->frame() != shownBefore) {
          pictureTotal += seconds;
          ++pictures;
        }
      }
    }
    dropped += player->droppedFrames();
    state.SetIterationTime(iterationTotal / std::max(1L, iterationFrames));
    total += iterationTotal;
    frames += iterationFrames;
    player->Stop();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["mean_ms"] = total / std::max(1L, frames) * 1000;
  state.counters["picture_ms"] = pictureTotal / std::max(1L, pictures) * 1000;
  state.counters["worst_ms"] = worst * 1000;
  state.counters["worst_update_ms"] = worstUpdate * 1000;
  state.counters["worst_upload_ms"] = worstUpload * 1000;
  state.counters["dropped"] = static_cast<double>(dropped);
  state.counters["start_ms"] = startMs / iterations;
  state.counters["first_frame_ms"] = firstFrame * 1000;
  state.SetLabel(SdlRendererName(device) + ", " + kClips[clipIndex].name);
}
BENCHMARK(BM_MainThread)
    ->ArgsProduct({{0, 1},
                   {static_cast<int>(SdlRendererChoice::kAccelerated), static_cast<int>(SdlRendererChoice::kSoftware)}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
  const auto file = ClipFile(static_cast<int>(state.range(0)));
  if (file.empty()) return state.SkipWithError("ffmpeg could not make the clip");
  long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    auto decoder = video::VideoDecoder::Open(file, nullptr);
    decoder->Start();
    while (decoder->NextPts(std::chrono::milliseconds(5000))) {
      benchmark::DoNotOptimize(decoder->Take());
      ++frames;
    }
    seconds += std::chrono::duration<double>(Clock::now() - begin).count();
  }
  state.counters["ms_per_frame"] = seconds / std::max(1L, frames) * 1000;
  state.SetLabel(kClips[state.range(0)].name);
}
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Open(benchmark::State& state) {
  const auto file = ClipFile(static_cast<int>(state.range(0)));
  if (file.empty()) return state.SkipWithError("ffmpeg could not make the clip");
  for (auto _ : state) benchmark::DoNotOptimize(video::VideoDecoder::Open(file, nullptr));
  state.SetLabel(kClips[state.range(0)].name);
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::engine

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
