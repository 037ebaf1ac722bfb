// SpeechService with a synthesiser of the test's own on the null platform's silent sound: what
// is asked for reaches the sink and, once made on the service's thread, the audio device; a
// newer utterance wins over one still being made; voicing off says nothing; a missing
// synthesiser is reported once. And the build's own synthesiser speaks every UI language.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "services/speech/speech_service.h"
#include "tests/support/temp_dir.h"

namespace koma::services::speech {
namespace {

constexpr int kRate = 1000;  // the test synthesiser's samples per second

// Speaks each text as one second of samples per character; the texts it was given are kept.
// While held, it waits before speaking, so that a test can ask for more meanwhile.
struct TestSynthState {
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
  int started = 0;
  std::vector<std::string> made;
};

class TestSynth : public SpeechSynth {
 public:
  explicit TestSynth(TestSynthState& state) : state_(state) {}
  bool Synthesize(const std::string& text, const std::string& language, SpeechSamples& out, std::string&) override {
    std::unique_lock lock(state_.lock);
    ++state_.started;
    state_.changed.notify_all();
    state_.changed.wait(lock, [&] { return !state_.held; });
    state_.made.push_back(language + ":" + text);
    out.sampleRate = kRate;
    out.samples.assign(text.size() * kRate, 1000);
    return true;
  }

 private:
  TestSynthState& state_;
};

struct Recorder : SpeechSink {
  std::vector<Utterance> said;
  void Spoken(const Utterance& utterance) override { said.push_back(utterance); }
};

class SpeechServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>(&platform, engine::Paths{dir.path() / "game", dir.path() / "data"});
    engine->SetScene(std::make_unique<engine::Scene>(*engine, "empty"));
    engine->log.SetStderr(false);
    engine->log.AddListener([this](std::string_view line) { logLines.emplace_back(line); });
  }
  SpeechService& Install(SpeechService::SynthMaker maker) {
    SpeechService& speech = SpeechService::Install(*engine, std::move(maker));
    speech.SetSink(sink);
    return speech;
  }
  SpeechService::SynthMaker TestSynthMaker() {
    return [this](std::string&) { return std::make_unique<TestSynth>(synth); };
  }
  // Frames until the service is playing what it made (or has given up on it), or a bound that
  // only a hung thread would reach: the thread's pace is not the test's business.
  void FramesUntilPlayedOrSilent(SpeechService& speech) {
    for (int i = 0; i < 100000 && speech.speaking() && platform.silentAudio().voiceCount() == 0; ++i) {
      engine->Frame(1 / 60.0);
      std::this_thread::yield();
    }
  }
  void Release() {
    {
      std::lock_guard lock(synth.lock);
      synth.held = false;
    }
    synth.changed.notify_all();
  }

  testing::TempDir dir;
  engine::null::ScriptedPlatform platform;
  std::unique_ptr<engine::Engine> engine;
  TestSynthState synth;
  std::shared_ptr<Recorder> sink = std::make_shared<Recorder>();
  std::vector<std::string> logLines;
};

TEST_F(SpeechServiceTest, SaysTheTextInItsLanguageThroughTheAudioDeviceUntilItEnds) {
  SpeechService& speech = Install(TestSynthMaker());
  speech.SetLanguage("jp");
  speech.SetVoicing(true);
  engine->Frame(0.5);
  speech.Speak("abc");
  ASSERT_EQ(sink->said.size(), 1u);
  EXPECT_EQ(sink->said[0].text, "abc");
  EXPECT_EQ(sink->said[0].language, "jp");
  EXPECT_DOUBLE_EQ(sink->said[0].time, engine->time.time);
  EXPECT_TRUE(speech.speaking());
  FramesUntilPlayedOrSilent(speech);
  ASSERT_EQ(platform.silentAudio().voiceCount(), 1u) << "the speech plays on the engine's device";
  EXPECT_EQ(synth.made, (std::vector<std::string>{"jp:abc"}));
  engine->Frame(2.9);
  EXPECT_TRUE(speech.speaking()) << "three seconds of speech";
  engine->Frame(0.2);
  EXPECT_FALSE(speech.speaking());
  EXPECT_EQ(platform.silentAudio().voiceCount(), 0u);
}

TEST_F(SpeechServiceTest, ANewerTextCutsOffTheOneBeingMadeOrPlayed) {
  SpeechService& speech = Install(TestSynthMaker());
  speech.SetVoicing(true);
  synth.held = true;
  speech.Speak("first");
  {
    // Once the thread is making the first text, the second cannot just replace it in the queue.
    std::unique_lock lock(synth.lock);
    synth.changed.wait(lock, [&] { return synth.started == 1; });
  }
  speech.Speak("second");
  Release();
  FramesUntilPlayedOrSilent(speech);
  ASSERT_EQ(platform.silentAudio().voiceCount(), 1u);
  EXPECT_EQ(synth.made, (std::vector<std::string>{"en:first", "en:second"}));
  engine->Frame(5.5);
  EXPECT_TRUE(speech.speaking()) << "the six seconds of the second text play, not the five of the first";
  speech.Speak("x");
  FramesUntilPlayedOrSilent(speech);
  EXPECT_EQ(platform.silentAudio().voiceCount(), 1u) << "the second text's speech was stopped";
  EXPECT_EQ(sink->said.size(), 3u);
}

TEST_F(SpeechServiceTest, OffOrBlankItSaysNothingAndTurnedOffItStops) {
  SpeechService& speech = Install(TestSynthMaker());
  speech.Speak("unheard");
  speech.SetVoicing(true);
  speech.Speak(" \n ");
  EXPECT_TRUE(sink->said.empty());
  EXPECT_FALSE(speech.speaking());
  speech.Speak("heard");
  FramesUntilPlayedOrSilent(speech);
  ASSERT_EQ(platform.silentAudio().voiceCount(), 1u);
  speech.SetVoicing(false);
  EXPECT_FALSE(speech.speaking());
  EXPECT_EQ(platform.silentAudio().voiceCount(), 0u);
}

TEST_F(SpeechServiceTest, WithoutASynthesiserItSaysWhyOnceAndStaysSilent) {
  SpeechService& speech = Install([](std::string& whyNot) -> std::unique_ptr<SpeechSynth> {
    whyNot = "no voices here";
    return nullptr;
  });
  speech.SetVoicing(true);
  for (const char* text : {"one", "two"}) {
    speech.Speak(text);
    FramesUntilPlayedOrSilent(speech);
    engine->Frame(1 / 60.0);
  }
  EXPECT_EQ(platform.silentAudio().voiceCount(), 0u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "self-voicing: no speech: no voices here"), 1);
}

// The synthesiser this build has. A build without espeak-ng has none, and must say why.
TEST(BuildSpeechSynth, SpeaksEveryLanguageOfTheUi) {
  std::string whyNot;
  std::unique_ptr<SpeechSynth> synth = MakeSpeechSynth(whyNot);
  if (!synth) GTEST_SKIP() << "no synthesiser in this build: " << whyNot;
  for (const char* line : {"zhs:你好", "zht:你們好", "en:Hello there", "jp:こんにちは"}) {
    const std::string text(line);
    SpeechSamples speech;
    std::string error;
    EXPECT_TRUE(synth->Synthesize(text.substr(text.find(':') + 1), text.substr(0, text.find(':')), speech, error))
        << line << ": " << error;
    EXPECT_GT(speech.sampleRate, 0) << line;
    EXPECT_GT(speech.samples.size(), size_t(speech.sampleRate) / 10) << line << ": a tenth of a second at least";
  }
}

}  // namespace
}  // namespace koma::services::speech
