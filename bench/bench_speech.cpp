// Self-voicing's cost on the main thread: the frame of a player reading a voiced line with the
// characters, music and a CG on the stage, with self-voicing off and on (the line spoken, the
// next not yet due); the call that asks for a line; the frame that hands finished speech to the
// audio device. And, for scale, what the service's own thread spends making a line's speech.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/bench_director_game.h"
#include "engine/audio/silent_audio_device.h"
#include "services/speech/speech_service.h"

namespace koma::bench {
namespace {

constexpr int kReadingCuts = 2000, kReadingSceneCuts = 250;
constexpr const char* kLine = "Mori.\nI ran the whole way up. Two hundred steps!";

const fs::path& VoicedReadingGame() {
  static const fs::path game =
      GameWith("speech-reading", [] { return ReadingStory(kReadingCuts, kReadingSceneCuts, true); });
  return game;
}

fs::path FreshDataDir() {
  static int next = 0;
  return testing::ProcessTempDir() / ("speech-data-" + std::to_string(++next));
}

// Frames until the speech asked for is over (or a bound no working thread reaches).
void UntilQuiet(StorySession& s, services::speech::SpeechService& speech) {
  for (int i = 0; i < 100000 && speech.speaking(); ++i) s.Frame();
}

// Argument 0: self-voicing off; 1: on, once the line on the board has been spoken.
void BM_ReadingFrameSelfVoicing(benchmark::State& state) {
  const bool on = state.range(0) == 1;
  StorySession s(VoicedReadingGame(), FreshDataDir(), 2 * kReadingSceneCuts + 55, false,
                 [](engine::Engine& e) { services::speech::SpeechService::Install(e); });
  auto* speech = s.engine().service<services::speech::SpeechService>();
  speech->SetVoicing(on);
  s.FramesUntil([&] { return !s.typewriter->isEnable(); }, 1200);
  for (int i = 0; i < 600; ++i) s.Frame();  // the voice ends, the line is spoken
  UntilQuiet(s, *speech);
  for (auto _ : state) s.Frame();
}
BENCHMARK(BM_ReadingFrameSelfVoicing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Asking for a line: the sink, the request to the thread and the stop of what played.
void BM_SpeakALine(benchmark::State& state) {
  StorySession s(VoicedReadingGame(), FreshDataDir(), 1, false,
                 [](engine::Engine& e) { services::speech::SpeechService::Install(e); });
  auto* speech = s.engine().service<services::speech::SpeechService>();
  speech->SetVoicing(true);
  const std::string line = kLine;
  for (auto _ : state) speech->Speak(line);
  UntilQuiet(s, *speech);
}
BENCHMARK(BM_SpeakALine)->Unit(benchmark::kMicrosecond);

// The service's frame step in the frame where a line's speech has just been made: the samples
// become a clip on the audio device and start playing. Timed by hand: only the step that
// hands the speech over counts, not the steps that found it still being made.
void BM_PlayMadeSpeech(benchmark::State& state) {
  StorySession s(VoicedReadingGame(), FreshDataDir(), 1, false,
                 [](engine::Engine& e) { services::speech::SpeechService::Install(e); });
  auto* speech = s.engine().service<services::speech::SpeechService>();
  auto* device = dynamic_cast<engine::SilentAudioDevice*>(s.engine().audio());
  if (!device) {
    state.SkipWithError("the headless platform plays on no silent device");
    return;
  }
  speech->SetVoicing(true);
  for (auto _ : state) {
    speech->Stop();
    const size_t before = device->voiceCount();
    speech->Speak(kLine);
    for (int i = 0; i < 1000000 && speech->speaking(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      speech->Update();
      const auto end = std::chrono::steady_clock::now();
      if (device->voiceCount() > before) {
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        break;
      }
      std::this_thread::yield();
    }
  }
}
BENCHMARK(BM_PlayMadeSpeech)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Off the main thread: the synthesiser making a line of the story.
void BM_SynthesizeALine(benchmark::State& state) {
  std::string whyNot;
  auto synth = services::speech::MakeSpeechSynth(whyNot);
  if (!synth) {
    state.SkipWithError(whyNot.c_str());
    return;
  }
  for (auto _ : state) {
    services::speech::SpeechSamples speech;
    std::string error;
    if (!synth->Synthesize(kLine, "en", speech, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(speech.samples.data());
  }
}
BENCHMARK(BM_SynthesizeALine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
