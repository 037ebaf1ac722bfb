// SpeechService: the requests to its thread and what comes back, latest first: a request
// waiting is replaced by a newer one, and speech made for an earlier one is dropped.
#include "services/speech/speech_service.h"

#include "engine/core/engine.h"
#include "engine/media/wav_file.h"

namespace koma::services::speech {
namespace {

// Carries text from Speak on the main thread to the service's thread, and samples back to Update,
// through the one-place slots pending_ and made_ under lock_. Speak numbers each request from
// lastAsked_; Work takes it with NextRequest, synthesises with the lock released and hands the
// result to Deliver. Deliver and Update both compare its id with lastAsked_, so speech overtaken
// by a newer request or by Stop is not played. Without a regular Update, finished speech stays in
// made_ unheard.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

SpeechService::SpeechService(engine::Engine& engine, SynthMaker makeSynth)
    : engine_(engine), makeSynth_(std::move(makeSynth)) {}

SpeechService::~SpeechService() {
  {
    std::lock_guard lock(lock_);
    // Set under the lock so that the thread cannot miss it between testing its wait condition and
    // falling asleep, which would leave join waiting for ever.
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  Stop();
}

SpeechService& SpeechService::Install(engine::Engine& engine, SynthMaker makeSynth) {
  SpeechService& service = engine.SetService(std::make_shared<SpeechService>(engine, std::move(makeSynth)));
  engine.serviceFrameSteps.push_back([](engine::Engine& e) {
    if (auto* speech = e.service<SpeechService>()) speech->Update();
  });
  return service;
}

void SpeechService::SetVoicing(bool on) {
  voicing_ = on;
  if (!on) Stop();
  if (on && !thread_.joinable()) StartThread();
}

void SpeechService::Speak(const std::string& text) {
  if (!voicing_ || Blank(text)) return;
  if (sink_) sink_->Spoken({text, language_, engine_.time.time});
  {
    std::lock_guard lock(lock_);
    // If 4 is being made when 5 and then 6 are asked for, 6 overwrites 5 here and Deliver drops 4.
    pending_ = Request{++lastAsked_, text, language_};
  }
  wake_.notify_one();
  StopPlaying();
}

void SpeechService::Stop() {
  {
    std::lock_guard lock(lock_);
    ++lastAsked_;  // whatever is being made for an earlier request is dropped
    pending_.reset();
  }
  StopPlaying();
}

void SpeechService::StopPlaying() {
  if (engine::AudioDevice* device = engine_.audio(); device && voice_) device->Stop(voice_);
  voice_ = 0;
}

bool SpeechService::speaking() const {
  {
    std::lock_guard lock(lock_);
    // The test against 0 matters before the first request, when working_ and lastAsked_ are both 0
    // and would otherwise count as a match.
    const bool beingMade = working_ != 0 && working_ == lastAsked_;
    if (pending_ || beingMade || (made_ && made_->id == lastAsked_)) return true;
  }
  const engine::AudioDevice* device = engine_.audio();
  return device && voice_ && device->IsPlaying(voice_);
}

void SpeechService::Update() {
  std::optional<Made> made;
  std::string problem;
  {
    std::lock_guard lock(lock_);
    made.swap(made_);
    problem.swap(problem_);
  }
  if (!problem.empty() && !problemReported_) {
    problemReported_ = true;
    engine_.log.Warn("self-voicing: no speech: " + problem);
  }
  // The id is checked again because Speak or Stop may have run since Deliver stored the speech.
  // lastAsked_ is read without the lock since only the main thread writes it.
  if (made && made->id == lastAsked_) PlayMade(std::move(*made));
}

void SpeechService::PlayMade(Made made) {
  engine::AudioDevice* device = engine_.audio();
  if (!device || made.speech.samples.empty() || made.speech.sampleRate <= 0) return;
  const auto clip = device->LoadClip(engine::media::MakeWav(made.speech.samples, 1, made.speech.sampleRate), "speech");
  if (clip) voice_ = device->Play(clip, false, 1, 0);
}

void SpeechService::StartThread() {
  thread_ = std::thread([this, makeSynth = makeSynth_] { Work(makeSynth); });
}

// The synthesiser is made here, off the main thread: loading its voices takes a while.
void SpeechService::Work(SynthMaker makeSynth) {
  std::string whyNot;
  std::unique_ptr<SpeechSynth> synth = makeSynth ? makeSynth(whyNot) : nullptr;
  if (!synth && whyNot.empty()) whyNot = "there is no speech synthesiser";
  while (std::optional<Request> request = NextRequest()) {
    SpeechSamples speech;
    std::string problem;
    if (!synth) problem = whyNot;
    else if (!synth->Synthesize(request->text, request->language, speech, problem) && problem.empty())
      problem = "the synthesiser failed";
    Deliver(request->id, std::move(speech), std::move(problem));
  }
}

std::optional<SpeechService::Request> SpeechService::NextRequest() {
  std::unique_lock lock(lock_);
  wake_.wait(lock, [this] { return stopping_ || pending_; });
  if (stopping_) return std::nullopt;
  std::optional<Request> request;
  // The swap leaves pending_ empty, so the next wait blocks; moving from the optional would leave
  // it engaged and the request would be taken again.
  request.swap(pending_);
  working_ = request->id;
  return request;
}

void SpeechService::Deliver(uint64_t id, SpeechSamples speech, std::string problem) {
  std::lock_guard lock(lock_);
  working_ = 0;
  if (!problem.empty()) problem_ = std::move(problem);
  if (id == lastAsked_) made_ = Made{id, std::move(speech)};
}

}  // namespace koma::services::speech
