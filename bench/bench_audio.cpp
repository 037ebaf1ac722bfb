// Sound clip lengths, as the engine works them out for every clip it loads (each voice line of
// a story is one): the demuxer of the media module (FFmpeg) against reading the Ogg pages, the
// engine's probe (which tries the WAV header, then the Ogg pages), and that probe remembered by
// path (a voice replayed, a loop restarted). Run on the demo game's built sounds, its voice
// lines (short Vorbis clips) and its music (longer ones); each iteration measures the next file
// in turn. Build Release to measure.
//
// BM_MeasureVoiceLoudness: the loudness envelope of each voice line (decoded whole, then its
// levels), as a character's voice measures every line it is given for her lips.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/clip_probe.h"
#include "engine/audio/loudness_envelope.h"
#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "engine/media/ogg_length.h"

namespace koma::engine {
namespace {

namespace fs = std::filesystem;

struct SoundFile {
  std::string path;
  std::vector<uint8_t> bytes;
};

// The demo game's sounds in one folder (0: Voice, 1: BGM), read once.
const std::vector<SoundFile>& Sounds(int folder) {
  static std::vector<SoundFile> sets[2];
  auto& files = sets[folder];
  if (!files.empty()) return files;
  const fs::path dir = fs::path(KOMA_BINARY_DIR) / "games" / "demo" / "Sound" / (folder == 0 ? "Voice" : "BGM");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".ogg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.push_back({entry.path().string(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  }
  return files;
}

// Runs `measure` on each file in turn; false (and the benchmark skipped) when there are none
// or one cannot be measured.
template <class Measure>
void EachFileInTurn(benchmark::State& state, Measure measure) {
  const auto& files = Sounds(static_cast<int>(state.range(0)));
  if (files.empty()) {
    state.SkipWithError("the demo game's sounds are not built (ninja demo_game)");
    return;
  }
  size_t bytes = 0;
  for (const auto& file : files) bytes += file.bytes.size();
  size_t next = 0;
  for (auto _ : state) {
    const SoundFile& file = files[next];
    next = (next + 1) % files.size();
    const double seconds = measure(file);
    if (seconds <= 0) {
      state.SkipWithError(("cannot measure " + file.path).c_str());
      return;
    }
    benchmark::DoNotOptimize(seconds);
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["mean_kb"] = static_cast<double>(bytes) / files.size() / 1024;
}

void BM_LengthByDemuxer(benchmark::State& state) {
  std::string error;
  const media::MediaCodecs* codecs = media::SharedMediaCodecs(&error);
  if (!codecs) {
    state.SkipWithError(error.c_str());
    return;
  }
  EachFileInTurn(state, [&](const SoundFile& f) { return codecs->ClipLength(f.bytes, nullptr).value_or(-1); });
}

void BM_LengthFromOggPages(benchmark::State& state) {
  EachFileInTurn(state, [](const SoundFile& f) {
    const auto ogg = media::ReadOggLength(f.bytes);
    return ogg.kind == media::OggKind::kLength ? ogg.seconds : -1;
  });
}

void BM_ProbeClipLength(benchmark::State& state) {
  EachFileInTurn(state, [](const SoundFile& f) { return ProbeClipLength(f.bytes).value_or(-1); });
}

void BM_ProbeClipLengthByPath(benchmark::State& state) {
  EachFileInTurn(state, [](const SoundFile& f) { return ProbeClipLength(f.path, f.bytes).value_or(-1); });
}

void BM_MeasureVoiceLoudness(benchmark::State& state) {
  EachFileInTurn(state, [](const SoundFile& f) {
    const auto envelope = MeasureClipLoudness(f.path);
    return envelope ? envelope->length() : -1;
  });
}

BENCHMARK(BM_LengthByDemuxer)->ArgName("bgm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LengthFromOggPages)->ArgName("bgm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProbeClipLength)->ArgName("bgm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProbeClipLengthByPath)->ArgName("bgm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureVoiceLoudness)->ArgName("bgm")->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::engine

BENCHMARK_MAIN();
