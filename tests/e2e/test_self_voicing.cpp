// End-to-end runs of self-voicing on the demo: V turns it on and the line on the board is read
// with its speaker's name, in the language of the UI, once the line's own voice has ended; off,
// nothing is read; V again turns it off, and on once more it reads the line then on the board.
// With it on, the button keyboard focus lands on is read too. What was said comes from the
// headless run's speech log; the lines and the length of their
// voices from the story sources and the built game.
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"
#include "toolkit/text/color_markup.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

constexpr double kVoiceStart = 0.1;  // the restore at the start plays the line's voice after this

std::vector<std::string> StartAt(int cut, int lang) {
  return {"--scene", "gamestart", "--cut", std::to_string(cut), "--lang", std::to_string(lang)};
}

// The run's speech log, one entry per utterance; empty when nothing was said.
std::vector<json> SpeechLog(const DemoFixture& fx) {
  std::vector<json> said;
  std::istringstream lines(ReadText(fx.out() / "speech.jsonl"));
  for (std::string line; std::getline(lines, line);) said.push_back(json::parse(line, nullptr, false));
  return said;
}

// What self-voicing says for a line: the speaker's name, a pause, the words without markup.
std::string Said(const StoryCut& cut, int lang) {
  return toolkit::ParseColorMarkup(cut.name(lang)).plain + ".\n" + toolkit::ParseColorMarkup(cut.text(lang)).plain;
}

double VoiceSeconds(const StoryCut& cut) { return MediaSeconds(DemoGame() / "Sound" / "Voice", cut.voice, false); }

class SelfVoicing : public ::testing::Test {
 protected:
  void SetUp() override {
    // A voiced line followed by two named ones the player stays on.
    voiced = story.Find(1, [&](const StoryCut& c) {
      const int n = int(&c - &story.cuts[0]);
      return !c.voice.empty() && !c.name().empty() && StaysOnItsLine(c) && VoiceSeconds(c) > 0.5 &&
             n + 2 < story.count() && StaysOnItsLine(story.at(n + 1)) && StaysOnItsLine(story.at(n + 2)) &&
             !story.at(n + 1).name().empty() && !story.at(n + 2).name().empty();
    });
    ASSERT_GT(voiced, 0) << "no voiced line with two named lines after it";
  }
  StoryOutline story = ReadStoryOutline();
  int voiced = -1;
  DemoFixture fx;
};

struct LanguageCase {
  int lang;
  const char* code;
};

class SelfVoicingLanguage : public SelfVoicing, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SelfVoicingLanguage, VReadsTheLineAndNameInTheUiLanguageOnceTheVoiceHasEnded) {
  const LanguageCase& c = GetParam();
  const StoryCut& line = story.at(voiced);
  const double voiceEnd = kVoiceStart + VoiceSeconds(line);
  const PlaythroughResult r =
      fx.Run(Playthrough().Frames(2).Key("V").Wait(voiceEnd + 1).Report("after"), StartAt(voiced, c.lang));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  ASSERT_EQ(Director(r.Report("after"), "cutNoNow"), voiced);
  EXPECT_EQ(Field(r.Report("after"), "UIPanel", "ConfigMainUICtrl", "selfVoicingEn"), true);
  const std::vector<json> said = SpeechLog(fx);
  ASSERT_EQ(said.size(), 1u) << ReadText(fx.out() / "speech.jsonl");
  EXPECT_EQ(said[0]["text"], Said(line, c.lang));
  EXPECT_EQ(said[0]["language"], c.code);
  EXPECT_GE(said[0]["time"].get<double>(), voiceEnd - 1.0 / 60) << "the character's voice is heard out first";
  EXPECT_LT(said[0]["time"].get<double>(), voiceEnd + 0.2);
}

INSTANTIATE_TEST_SUITE_P(UiLanguages, SelfVoicingLanguage,
                         ::testing::Values(LanguageCase{kEnglish, "en"}, LanguageCase{3, "jp"}, LanguageCase{1, "zht"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& param) { return param.param.code; });

TEST_F(SelfVoicing, OffNothingIsRead) {
  const double voiceEnd = kVoiceStart + VoiceSeconds(story.at(voiced));
  const PlaythroughResult r =
      fx.Run(Playthrough().Wait(voiceEnd + 0.5).Key("Return").Wait(2).Key("Return").Wait(2), StartAt(voiced, kEnglish));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_TRUE(SpeechLog(fx).empty());
  EXPECT_FALSE(std::filesystem::exists(fx.out() / "speech.jsonl"));
}

// On for the voiced line, off over the next, on again on the one after: it reads that line as
// it stands on the board (once its voice, if it has one, is over).
TEST_F(SelfVoicing, VTurnsReadingOffAndOnAgainWithTheLineOnTheBoard) {
  const double voiceEnd = kVoiceStart + VoiceSeconds(story.at(voiced));
  Playthrough p;
  p.Frames(2).Key("V").Wait(voiceEnd + 0.5).Key("V").Key("Return").Wait(2).Key("Return").Wait(2).Report("third");
  p.Key("V").Wait(VoiceSeconds(story.at(voiced + 2)) + 0.5);
  const PlaythroughResult r = fx.Run(p, StartAt(voiced, kEnglish));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  ASSERT_EQ(Director(r.Report("third"), "cutNoNow"), voiced + 2);
  const std::vector<json> said = SpeechLog(fx);
  ASSERT_EQ(said.size(), 2u) << ReadText(fx.out() / "speech.jsonl");
  EXPECT_EQ(said[0]["text"], Said(story.at(voiced), kEnglish));
  EXPECT_EQ(said[1]["text"], Said(story.at(voiced + 2), kEnglish));
  EXPECT_GT(said[1]["time"].get<double>(), r.Report("third")["time"].get<double>());
}

}  // namespace
// The title's first button, reached by key with self-voicing on, is read with its own title.
TEST_F(SelfVoicing, TheButtonKeyFocusLandsOnIsRead) {
  const PlaythroughResult r =
      fx.Run(Playthrough().UntilScene("opentheme", 30).Wait(1).Key("V").Key("Down").Wait(1).Report("title"),
             {"--lang", std::to_string(kEnglish)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& ui = Field(r.Report("title"), "UIRoot", "UIRoot", "keyFocus");
  ASSERT_EQ(ui, "MainThemeMain/Menu/BtnStart");
  const std::vector<json> said = SpeechLog(fx);
  ASSERT_EQ(said.size(), 1u) << ReadText(fx.out() / "speech.jsonl");
  EXPECT_EQ(said[0]["text"], Field(r.Report("title"), "UIRoot", "UIRoot", "MainThemeMain/Menu/BtnStart/title.text"));
  EXPECT_EQ(said[0]["language"], "en");
}

}  // namespace koma::e2e
