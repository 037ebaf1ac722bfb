// SpeechService: self-voicing's voice, one per engine (its service). The game turns it on and
// off and sets the language; then Speak(text), from any game or UI code on the main thread,
// says the text in that language, cutting off what it was saying. Synthesis runs on a thread
// of the service's own, started when voicing is first turned on, so no frame waits for it; the
// samples it makes are played once finished on the engine's audio device, beside every other
// sound (a character's voice is not stopped: the game waits for it before it speaks a line).
//
// Each frame's step (installed on the engine by Install) plays what the thread finished and
// logs, once, why there is no speech when the build or the system has no synthesiser; voicing
// then says nothing. Every utterance asked for is also told to the sink, if one is set, at the
// game time it was asked for. Main thread only, but for the synthesiser, which the service's
// thread alone calls. The engine's audio device must outlive the service.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio_device.h"
#include "services/speech/speech_sink.h"
#include "services/speech/speech_synth.h"

namespace koma::engine {
class Engine;
}

namespace koma::services::speech {

class SpeechService {
 public:
  // Makes the synthesiser, on the service's thread; null with the reason when there is none.
  using SynthMaker = std::function<std::unique_ptr<SpeechSynth>(std::string& whyNot)>;

  explicit SpeechService(engine::Engine& engine, SynthMaker makeSynth = MakeSpeechSynth);
  ~SpeechService();
  SpeechService(const SpeechService&) = delete;
  SpeechService& operator=(const SpeechService&) = delete;

  // A service made for `engine`, set as its service and stepped every frame.
  static SpeechService& Install(engine::Engine& engine, SynthMaker makeSynth = MakeSpeechSynth);

  void SetVoicing(bool on);  // off stops what is being said
  bool voicing() const { return voicing_; }
  void SetLanguage(std::string language) { language_ = std::move(language); }  // "zhs", "zht", "en", "jp"
  const std::string& language() const { return language_; }
  void SetSink(std::shared_ptr<SpeechSink> sink) { sink_ = std::move(sink); }

  // Says `text` (nothing while voicing is off, or for an empty text or one of spaces only).
  void Speak(const std::string& text);
  void Stop();
  // Speech asked for and not yet over: being made or playing.
  bool speaking() const;

  // Once per frame: plays the speech just made, reports a synthesiser's problem.
  void Update();

 private:
  struct Request {
    uint64_t id;
    std::string text, language;
  };
  struct Made {
    uint64_t id;
    SpeechSamples speech;
  };
  void StartThread();
  void Work(SynthMaker makeSynth);
  std::optional<Request> NextRequest();
  void Deliver(uint64_t id, SpeechSamples speech, std::string problem);
  void PlayMade(Made made);
  void StopPlaying();

  engine::Engine& engine_;
  SynthMaker makeSynth_;
  bool voicing_ = false;
  std::string language_ = "en";
  std::shared_ptr<SpeechSink> sink_;
  uint64_t lastAsked_ = 0;     // the id of the latest utterance; earlier ones are dropped
  engine::VoiceId voice_ = 0;  // the speech playing
  bool problemReported_ = false;

  // Between the main thread and the service's thread, under lock_.
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::optional<Request> pending_;
  std::optional<Made> made_;
  uint64_t working_ = 0;  // the id being made, 0 for none
  std::string problem_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace koma::services::speech
