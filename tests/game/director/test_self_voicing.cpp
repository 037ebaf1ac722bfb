// SelfVoicing, the director's part that reads the board's line aloud: with a speech service of
// a synthesiser that makes a second of sound for any text, what is said and when (after the
// character's voice, only while voicing is on, the line on the board once turned on), what an
// empty line ends, and how long auto mode is kept waiting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/engine.h"
#include "game/director/self_voicing.h"
#include "services/speech/speech_service.h"
#include "tests/support/temp_dir.h"

namespace koma::game::testing {
namespace {

using services::speech::SpeechSamples;
using services::speech::SpeechService;

class OneSecondSynth : public services::speech::SpeechSynth {
 public:
  bool Synthesize(const std::string&, const std::string&, SpeechSamples& out, std::string&) override {
    out.sampleRate = 8000;
    out.samples.assign(8000, 500);
    return true;
  }
};

struct Said : services::speech::SpeechSink {
  std::vector<std::string> texts;
  void Spoken(const services::speech::Utterance& u) override { texts.push_back(u.text); }
};

class SelfVoicingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>(&platform, engine::Paths{dir.path() / "game", dir.path() / "data"});
    engine->SetScene(std::make_unique<engine::Scene>(*engine, "story"));
    speech = &SpeechService::Install(*engine, [](std::string&) { return std::make_unique<OneSecondSynth>(); });
    speech->SetSink(said);
    voicing.Link(speech);
  }
  // A frame of the story: the director's step, then the engine's.
  void Frame(bool voicePlaying, double seconds = 1.0 / 60) {
    voicing.Step(voicePlaying);
    engine->Frame(seconds);
  }
  // Frames until the speech asked for plays (the service's thread makes it meanwhile).
  void UntilPlaying() {
    for (int i = 0; i < 100000 && speech->speaking() && platform.silentAudio().voiceCount() == 0; ++i) {
      Frame(false, 0);
      std::this_thread::yield();
    }
  }

  koma::testing::TempDir dir;
  engine::null::ScriptedPlatform platform;
  std::unique_ptr<engine::Engine> engine;
  SpeechService* speech = nullptr;
  std::shared_ptr<Said> said = std::make_shared<Said>();
  SelfVoicing voicing;
};

TEST_F(SelfVoicingTest, AVoicedLineIsReadWithItsNameOnceTheVoiceEndsAndAutoModeWaitsForIt) {
  speech->SetVoicing(true);
  voicing.LineShown("[color=#F7CD83]Mori[/color]", "Up the [color=#F7CD83]steps[/color]!");
  for (int i = 0; i < 30; ++i) Frame(true);
  EXPECT_TRUE(said->texts.empty()) << "not over the character's voice";
  EXPECT_TRUE(voicing.busy());
  Frame(false);
  ASSERT_EQ(said->texts, (std::vector<std::string>{"Mori.\nUp the steps!"}));
  UntilPlaying();
  EXPECT_TRUE(voicing.busy());
  Frame(false, 1.1);
  EXPECT_FALSE(voicing.busy()) << "the second of speech is over";
  Frame(false);
  EXPECT_EQ(said->texts.size(), 1u) << "a line is read once";
}

TEST_F(SelfVoicingTest, OffNothingIsReadTurnedOnTheLineOnTheBoardIs) {
  voicing.LineShown("", "The wind over the shrine.");
  Frame(false);
  EXPECT_TRUE(said->texts.empty());
  EXPECT_FALSE(voicing.busy()) << "auto mode does not wait while voicing is off";
  speech->SetVoicing(true);
  Frame(false);
  EXPECT_EQ(said->texts, (std::vector<std::string>{"The wind over the shrine."}));
}

TEST_F(SelfVoicingTest, AnEmptyLineEndsTheSpeechOfTheOneBefore) {
  speech->SetVoicing(true);
  voicing.LineShown("Ruri", "Two hundred steps!");
  Frame(false);
  UntilPlaying();
  ASSERT_EQ(platform.silentAudio().voiceCount(), 1u);
  voicing.LineShown("", "");
  EXPECT_FALSE(speech->speaking());
  EXPECT_EQ(platform.silentAudio().voiceCount(), 0u);
  Frame(false);
  EXPECT_EQ(said->texts.size(), 1u);
  EXPECT_FALSE(voicing.busy());
}

}  // namespace
}  // namespace koma::game::testing
