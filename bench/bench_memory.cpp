// Peak resident memory of the whole player: `koma play` on the demo story, started at a cut
// and read for a number of frames, every frame of it drawn (headless: a screenshot every
// kFramesPerShot frames keeps the renderer working; in a window every frame is drawn anyway).
// The peak is the child's own maximum resident set (wait4's ru_maxrss), reported in MB as the
// counter peak_rss_MB; a steady reading shows the same peak after 1,000 and 10,000 frames.
// Cut 17 shows the background with its shades and both characters, cut 21 a CG over them,
// both with music. The window cases need a display (run under
// `xvfb-run -a -s "-screen 0 1920x1080x24"`) and are skipped without one. Build Release.
//
// What holding less costs when a picture comes back: a texture that let its copies go
// (Texture::ReleaseCopies) is decoded from its kept bytes and uploaded again at its next draw.
// BM_PictureBroughtBack times that first draw for the demo's own pictures (a background JPEG
// of the resource database, a character atlas PNG) and for pixels written by code (an upload
// alone), on the SDL renderer a window gets (the offscreen video driver without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/assets.h"
#include "engine/core/ini_file.h"
#include "engine/render/texture.h"
#include "game/data/data_service.h"
#include "tests/support/child_process.h"
#include "tests/support/playthrough.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerShot = 250;

fs::path BuildFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

// One folder per bench process, so that two runs side by side do not share a data directory.
using koma::testing::ProcessTempDir;

// An input script that lets `frames` frames pass, drawing one of every kFramesPerShot.
fs::path ReadingScript(int frames) {
  const fs::path script = ProcessTempDir() / ("reading-" + std::to_string(frames) + ".jsonl");
  koma::testing::Playthrough reading;
  for (int done = 0; done < frames; done += kFramesPerShot)
    reading.Frames(kFramesPerShot - 1).Screenshot("reading");  // one file, written over each time
  std::ofstream(script) << reading.Script();
  return script;
}

// Runs `args` to its end, its output out of the way; its peak resident set in kB, or -1 when
// it did not end well.
long PeakResidentKb(const std::vector<std::string>& args) {
  const koma::testing::ChildResult result =
      koma::testing::ChildProcess::Start(args, koma::testing::ChildOutput::kDiscard).Wait();
  return result.exitCode == 0 ? result.peakResidentKb : -1;
}

std::vector<std::string> PlayArgs(int cut) {
  const fs::path data = ProcessTempDir() / "data";
  std::error_code ec;
  fs::remove_all(data, ec);  // every run starts from the same first launch
  return {(BuildFolder() / "koma").string(),
          "play",
          "--game",
          (BuildFolder() / "games" / "demo").string(),
          "--data-dir",
          data.string(),
          "--scene",
          "gamestart",
          "--cut",
          std::to_string(cut)};
}

void Report(benchmark::State& state, long kb) {
  if (kb < 0) return state.SkipWithError("koma play failed");
  state.counters["peak_rss_MB"] = static_cast<double>(kb) / 1024;
}

// Args: the cut, the frames read.
void BM_PeakResidentMemoryHeadless(benchmark::State& state) {
  std::error_code ec;
  fs::create_directories(ProcessTempDir(), ec);
  const int cut = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
  long kb = -1;
  for (auto _ : state) {
    std::vector<std::string> args = PlayArgs(cut);
    for (const std::string& a : {std::string("--headless"), std::string("--input"), ReadingScript(frames).string(),
                                 std::string("--screenshot-dir"), (ProcessTempDir() / "shots").string()})
      args.push_back(a);
    kb = PeakResidentKb(args);
  }
  Report(state, kb);
}
BENCHMARK(BM_PeakResidentMemoryHeadless)
    ->ArgsProduct({{17, 21}, {1000, 10000}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_PeakResidentMemoryInAWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return state.SkipWithError("no display: run under xvfb-run -a");
  std::error_code ec;
  fs::create_directories(ProcessTempDir(), ec);
  long kb = -1;
  for (auto _ : state) {
    std::vector<std::string> args = PlayArgs(static_cast<int>(state.range(0)));
    args.push_back("--frames");
    args.push_back(std::to_string(state.range(1)));
    kb = PeakResidentKb(args);
  }
  Report(state, kb);
}
BENCHMARK(BM_PeakResidentMemoryInAWindow)
    ->ArgsProduct({{17, 21}, {1000, 10000}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The demo's background "bg_dusk" as packed in its resource database; empty when unreadable.
std::vector<uint8_t> DemoBackgroundBytes() {
  const fs::path game = BuildFolder() / "games" / "demo";
  koma::engine::IniFile ini;
  std::string error;
  if (!ini.Load(game / "game.ini", error)) return {};
  koma::game::DataServiceSetup setup;
  setup.gameFolder = game;
  setup.persistentDataPath = ProcessTempDir() / "resources";
  setup.keyText = ini.Get("game", "db_key", "");
  std::error_code ec;
  fs::create_directories(setup.persistentDataPath, ec);
  try {
    koma::game::DataService pictures(setup, "rsinfo.db");
    auto row = pictures.resources().GetRsBGInfo("bg_dusk");
    return row ? std::vector<uint8_t>(row->value.begin(), row->value.end()) : std::vector<uint8_t>();
  } catch (const std::exception&) {
    return {};
  }
}

enum PictureSource { kBackgroundJpeg, kAtlasPng, kWrittenPixels };

// A texture of the chosen picture, or null with the reason.
std::shared_ptr<koma::engine::Texture> BenchPicture(int source, std::string& why) {
  auto texture = koma::engine::Texture::Create(0, 0);
  if (source == kBackgroundJpeg) {
    if (texture->LoadImage(DemoBackgroundBytes(), &why)) return texture;
  } else {
    const auto atlas = koma::engine::ReadFileBytes(BuildFolder() / "games" / "demo" / "L2D" / "ruri" / "atlas.png");
    if (atlas && texture->LoadImage(*atlas, &why)) {
      // Written by code: the same pixels, but nothing to decode them from.
      if (source == kWrittenPixels) texture->SetPixels(std::vector<uint8_t>(texture->GetPixels()));
      return texture;
    }
  }
  why = "the built demo game's picture cannot be read: " + why;
  return nullptr;
}

// Args: the picture (PictureSource). Each iteration lets the copies go and draws once.
void BM_PictureBroughtBack(benchmark::State& state) {
  // Without a display, the offscreen driver for this process alone: the players the other
  // benchmarks start inherit the environment.
  const char* display = std::getenv("DISPLAY");
  const bool offscreen = (!display || !*display) && !std::getenv("SDL_VIDEODRIVER");
  if (offscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto device = koma::engine::CreateSdlRenderDevice({}, &error);
  if (offscreen) ::unsetenv("SDL_VIDEODRIVER");
  if (!device) return state.SkipWithError(("no renderer: " + error).c_str());
  auto texture = BenchPicture(static_cast<int>(state.range(0)), error);
  if (!texture) return state.SkipWithError(error.c_str());
  texture->Prepare(*device);
  for (auto _ : state) {
    texture->ReleaseCopies();
    benchmark::DoNotOptimize(texture->Prepare(*device));
  }
  const char* names[] = {"background JPEG", "atlas PNG", "written pixels"};
  state.SetLabel(std::string(names[state.range(0)]) + " " + std::to_string(texture->width()) + "x" +
                 std::to_string(texture->height()) + " on " + koma::engine::SdlRendererName(*device));
}
BENCHMARK(BM_PictureBroughtBack)->DenseRange(kBackgroundJpeg, kWrittenPixels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
