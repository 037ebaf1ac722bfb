// TypeWriterEffect at a fixed frame time of 1/64 s: the speeds (reading, click, Control, auto),
// the pause after line breaks, the text after the last break shown at once, the 0.15 s close,
// colour tags kept whole while typing, and what the director reads through isEnable().
#include <gtest/gtest.h>

#include <utility>

#include "tests/game/ui/ingame/ingame_test_support.h"
#include "toolkit/text/color_markup.h"

namespace koma::game::testing {
namespace {

class TypeWriterTest : public InGameUiTest {
 protected:
  void SetSpeeds(int textVelo, int autoVelo) {
    settings->UpdateSysInfoByName("SliderTextVelo", textVelo);
    settings->UpdateSysInfoByName("SliderAutoTextVelo", autoVelo);
  }
  void Type(const std::string& line) { board->DirectorTextInput("Mori", line); }
  std::string Shown() { return TextField("Text")->text(); }
  bool Typing() const { return typewriter->isTyping; }
  // The text shown after each frame until typing ends (the last entry is the frame that ends it).
  std::vector<std::string> ShownPerFrame(const std::function<void(Input&)>& input = nullptr, int limit = 400) {
    std::vector<std::string> shown;
    while (Typing() && static_cast<int>(shown.size()) < limit) {
      Frame(input);
      shown.push_back(Shown());
    }
    return shown;
  }
  // Runs of equal consecutive texts: ("ab", 3) is "ab" shown after three frames in a row.
  static std::vector<std::pair<std::string, int>> RunsOf(const std::vector<std::string>& shown) {
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& s : shown) {
      if (!runs.empty() && runs.back().first == s) ++runs.back().second;
      else runs.emplace_back(s, 1);
    }
    return runs;
  }
};

using TextRuns = std::vector<std::pair<std::string, int>>;

TEST_F(TypeWriterTest, BeforeTheFirstLineItCountsAsBusyWithoutTyping) {
  EXPECT_TRUE(typewriter->isEnable());
  EXPECT_FALSE(typewriter->isTyping);
  EXPECT_EQ(Page(TextBoardOf(main), "TipArrowFadeCtrl"), "FadeOut");
}

// A line of 30 characters without line breaks, from OnStart to the frame that ends typing.
struct SpeedCase {
  const char* name;
  int textVelo, autoVelo;
  bool autoMode;
  Key held;  // kUnknown: no key
  int framesToFinish;
  float speed;  // timeFactor while typing
};

class TypingSpeed : public TypeWriterTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TypingSpeed, ALineOfThirtyCharactersFinishesOnTheExpectedFrame) {
  const SpeedCase& c = GetParam();
  SetSpeeds(c.textVelo, c.autoVelo);
  typewriter->SetAutoModeEn(c.autoMode);
  Type(std::string(30, 'x'));
  auto input = [&](Input& in) {
    if (c.held != Key::kUnknown) in.KeyDown(c.held);
  };
  Frame(input);
  EXPECT_FLOAT_EQ(typewriter->timeFactor, c.speed);
  const auto shown = ShownPerFrame(input);
  EXPECT_EQ(static_cast<int>(shown.size()) + 1, c.framesToFinish);
  EXPECT_EQ(Shown(), std::string(30, 'x'));
}

// One character per frame at 64: shown n = frames - 1, finished once n exceeds 30 (in auto mode
// once it reaches 30); Control adds 180 / 64 = 2.8125 characters a frame.
INSTANTIATE_TEST_SUITE_P(Speeds, TypingSpeed,
                         ::testing::Values(SpeedCase{"Reading64", 64, 10, false, Key::kUnknown, 32, 64},
                                           SpeedCase{"Reading32", 32, 10, false, Key::kUnknown, 63, 32},
                                           SpeedCase{"Auto64", 10, 64, true, Key::kUnknown, 31, 64},
                                           SpeedCase{"LeftControl", 64, 10, false, Key::kLeftCtrl, 13, 180},
                                           SpeedCase{"RightControl", 64, 10, false, Key::kRightCtrl, 13, 180}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// 31 characters' time at 60 a second, and at most two frames: the first typing step shows
// nothing yet, and the finish comes on the frame after the time has passed.
TEST_F(TypeWriterTest, AtSixtyCharactersPerSecondThirtyCharactersTakeHalfASecondAndOneCharacter) {
  SetSpeeds(60, 60);
  Type(std::string(30, 'x'));
  const double start = engine->time.time;
  ShownPerFrame();
  const double typed = engine->time.time - start;
  EXPECT_GE(typed, 31.0 / 60);
  EXPECT_LE(typed, 31.0 / 60 + 2 * frameTime());
}

TEST_F(TypeWriterTest, AClickTypesTheRestAtFourTimesTheReadingSpeed) {
  SetSpeeds(60, 60);
  Type(std::string(30, 'x'));
  Frames(4);
  EXPECT_FLOAT_EQ(typewriter->timeFactorOnClick, 240);
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 60);
  Frame([](Input& in) { in.Wheel(-1); });
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 240);
  // 240 / 64 characters a frame from then on, until the line ends.
  for (int i = 0; i < 3; ++i) {
    const float before = typewriter->timer;
    Frame();
    EXPECT_FLOAT_EQ(typewriter->timer - before, 3.75f);
  }
}

TEST_F(TypeWriterTest, ReturnSpaceAndTheLeftButtonSpeedTypingUpLikeTheWheel) {
  for (auto press : std::vector<std::function<void(Input&)>>{
           [](Input& in) { in.KeyDown(Key::kReturn); }, [](Input& in) { in.KeyDown(Key::kKeypadEnter); },
           [](Input& in) { in.KeyDown(Key::kSpace); }, [](Input& in) { in.MouseDown(engine::MouseButton::kLeft); }}) {
    SetSpeeds(64, 64);
    Type(std::string(40, 'x'));
    Frames(3);
    Frame(press);
    EXPECT_FLOAT_EQ(typewriter->timeFactor, 256);
    Frame([](Input& in) { in.ReleaseAll(); });
    ShownPerFrame();
    Wait(0.2);
  }
}

// Control sets the speed on every frame it is held; a click 1/64 s after that is too soon, one
// 2/64 s (0.031 s) after counts.
TEST_F(TypeWriterTest, AClickWithinThirtyMillisecondsOfTheLastSpeedChangeIsIgnored) {
  SetSpeeds(64, 64);
  Type(std::string(60, 'x'));
  Frames(2);
  Frame([](Input& in) { in.KeyDown(Key::kRightCtrl); });
  Frame([](Input& in) {
    in.KeyUp(Key::kRightCtrl);
    in.Wheel(-1);
  });
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 180);
  Frame([](Input& in) { in.Wheel(-1); });
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 256);
}

TEST_F(TypeWriterTest, TheWheelTurnedAwayOrBarelyTurnedDoesNotSpeedTypingUp) {
  SetSpeeds(64, 64);
  Type(std::string(60, 'x'));
  Frames(3);
  Frame([](Input& in) { in.Wheel(1); });
  Frame([](Input& in) { in.Wheel(-0.05f); });
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 64);
}

// At 80 characters a second a frame adds 1.25 characters; the pause after a break, 8 a second,
// adds 0.125, so the pause lasts 8 frames.
TEST_F(TypeWriterTest, ABreakPausesAtATenthOfTheReadingSpeedAndTheLastLineComesAtOnce) {
  SetSpeeds(80, 80);
  Type("ab\ncd\nef");
  EXPECT_EQ(RunsOf(ShownPerFrame()),
            (TextRuns{{"", 1}, {"a", 1}, {"ab", 1}, {"ab\n", 8}, {"ab\nc", 1}, {"ab\ncd", 1}, {"ab\ncd\nef", 1}}));
}

TEST_F(TypeWriterTest, ThreeOneLetterLinesShowTheThirdWithTheWholeLineAfterTheSecondBreak) {
  SetSpeeds(80, 80);
  Type("a\nb\nc");
  EXPECT_EQ(RunsOf(ShownPerFrame()), (TextRuns{{"", 1}, {"a", 1}, {"a\n", 8}, {"a\nb", 1}, {"a\nb\nc", 1}}));
}

TEST_F(TypeWriterTest, DuringThePauseClicksDoNotCountButControlDoes) {
  SetSpeeds(80, 80);
  Type("a\nbcdefgh\nij");
  Frames(2);
  ASSERT_EQ(Shown(), "a");
  Frame([](Input& in) { in.Wheel(-1); });
  ASSERT_EQ(Shown(), "a\n");
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 8);
  Frame([](Input& in) { in.Wheel(-1); });
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 8);
  Frame([](Input& in) { in.KeyDown(Key::kLeftCtrl); });
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 180);
}

TEST_F(TypeWriterTest, ALineIsNeverTypedPastALineBreakInOneFrame) {
  SetSpeeds(64, 64);
  Type("a\nbcdef\ng");
  // Control's 2.8 characters of the first frame stop right after the break.
  Frame([](Input& in) { in.KeyDown(Key::kLeftCtrl); });
  Frame();
  EXPECT_EQ(Shown(), "a\n");
}

TEST_F(TypeWriterTest, InAutoModeTheCharacterBeforeABreakIsFiveTimesSlowerAndNoPauseFollows) {
  SetSpeeds(10, 80);
  typewriter->SetAutoModeEn(true);
  Type("abc\ndef\ng");
  std::vector<float> speeds;
  std::vector<std::string> shown;
  while (Typing()) {
    Frame();
    shown.push_back(Shown());
    speeds.push_back(typewriter->timeFactor);
  }
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    const std::string& s = shown[i];
    const bool nextIsBreak = s == "abc" || s == "abc\ndef";
    EXPECT_FLOAT_EQ(speeds[i], nextIsBreak ? 16 : 80) << "after showing \"" << s << "\"";
  }
  EXPECT_EQ(Shown(), "abc\ndef\ng");
}

TEST_F(TypeWriterTest, AnEmptyLineFinishesAfterOneCharactersTimeOrAtOnceInAutoMode) {
  for (bool autoMode : {false, true}) {
    SetSpeeds(64, 64);
    typewriter->SetAutoModeEn(autoMode);
    Type("");
    EXPECT_EQ(static_cast<int>(ShownPerFrame().size()), autoMode ? 1 : 2) << "auto " << autoMode;
    EXPECT_TRUE(typewriter->isEnable());
    Wait(0.2);
    EXPECT_FALSE(typewriter->isEnable());
  }
}

TEST_F(TypeWriterTest, ItStaysBusyForAFurther015SecondsAfterTheLastCharacter) {
  SetSpeeds(64, 64);
  Type("Hello.");
  ShownPerFrame();
  EXPECT_EQ(Page(TextBoardOf(main), "TipArrowFadeCtrl"), "FadeIn");
  const int frames = FramesUntil([&] { return !typewriter->isEnable(); });
  // Engine timers count from the start of the frame that set them.
  EXPECT_NEAR(frames * frameTime(), 0.15, frameTime());
  EXPECT_FLOAT_EQ(typewriter->timer, 0);
}

TEST_F(TypeWriterTest, TheArrowIsHiddenWhileALineIsTyped) {
  SetSpeeds(64, 64);
  Type("First.");
  ShownPerFrame();
  Wait(0.2);
  ASSERT_EQ(Page(TextBoardOf(main), "TipArrowFadeCtrl"), "FadeIn");
  Type("Second.");
  Frame();
  EXPECT_EQ(Page(TextBoardOf(main), "TipArrowFadeCtrl"), "FadeOut");
}

TEST_F(TypeWriterTest, ForcedNonActiveMakesItIdleAtOnceWhateverIsShown) {
  SetSpeeds(64, 64);
  Type("A line cut short.");
  Frames(5);
  const std::string shown = Shown();
  typewriter->ForcedNonActive();
  EXPECT_FALSE(typewriter->isEnable());
  Frames(10);
  EXPECT_EQ(Shown(), shown);
  EXPECT_TRUE(typewriter->isTyping);
  // The next line starts over.
  Type("Next.");
  EXPECT_TRUE(typewriter->isEnable());
  Frame();
  EXPECT_EQ(Shown(), "");
}

TEST_F(TypeWriterTest, TypeSpeedReportsControlsSpeedForTheLeftControlKeyOnly) {
  SetSpeeds(64, 64);
  Type(std::string(40, 'x'));
  Frame([](Input& in) { in.KeyDown(Key::kRightCtrl); });
  EXPECT_FLOAT_EQ(typewriter->TypeSpeed(), 64);
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 180);
  Frame([](Input& in) {
    in.KeyUp(Key::kRightCtrl);
    in.KeyDown(Key::kLeftCtrl);
  });
  EXPECT_FLOAT_EQ(typewriter->TypeSpeed(), 180);
  Frame([](Input& in) { in.KeyUp(Key::kLeftCtrl); });
  typewriter->SetAutoModeEn(true);
  Frame();
  EXPECT_FLOAT_EQ(typewriter->TypeSpeed(), 64);
}

// The bar's skip button lends typing the speed of a held Control key while it is lit.
TEST_F(TypeWriterTest, TheSkipButtonTypesAtControlsSpeedWhileItIsLit) {
  SetSpeeds(64, 64);
  Type(std::string(40, 'x'));
  director->skipMode = true;
  Frame();
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 180);
}

// At an unread line the skip stopped at, neither Control nor the lit button hurries typing.
TEST_F(TypeWriterTest, ALineTheSkipStoppedAtIsTypedAtTheReadingSpeed) {
  SetSpeeds(64, 64);
  Type(std::string(40, 'x'));
  director->skipMode = true;
  director->skipStopped = true;
  Frame([](Input& in) { in.KeyDown(Key::kLeftCtrl); });
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 64);
  director->skipStopped = false;
  Frame();
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 180);
}

// The fast skip shows the line being typed whole and leaves the typewriter idle at once.
TEST_F(TypeWriterTest, ShowWholeEndsTheLineAtOnce) {
  SetSpeeds(64, 64);
  Type("A line shown whole.");
  Frame();
  ASSERT_TRUE(typewriter->isEnable());
  ASSERT_NE(Shown(), "A line shown whole.");
  typewriter->ShowWhole();
  EXPECT_FALSE(typewriter->isEnable());
  EXPECT_EQ(Shown(), "A line shown whole.");
  EXPECT_EQ(Page(TextBoardOf(main), "TipArrowFadeCtrl"), "FadeIn");
  Frame();
  EXPECT_FALSE(typewriter->isEnable());
}

TEST_F(TypeWriterTest, AColourTagTakesItsCharactersTimeButIsNeverShownCutShort) {
  SetSpeeds(64, 64);
  const std::string line = "[color=#F7CD83]gold[/color]!";  // 28 characters, 5 of them shown
  Type(line);
  const auto shown = ShownPerFrame();
  EXPECT_EQ(shown.size(), 30u);  // finished once 29 characters are due
  for (const std::string& s : shown) {
    ASSERT_EQ(line.compare(0, s.size(), s), 0) << s;
    EXPECT_EQ(toolkit::ParseColorMarkup(s).plain.find('['), std::string::npos) << "shown: " << s;
  }
  // After 17 frames 16 characters are due: the opening tag and "g", drawn in the tag's colour.
  const toolkit::MarkedText g = toolkit::ParseColorMarkup(shown[16]);
  EXPECT_EQ(g.plain, "g");
  ASSERT_EQ(g.spans.size(), 1u);
  EXPECT_NEAR(g.spans[0].color.r, 0xF7 / 255.0f, 1e-6);
  EXPECT_EQ(toolkit::ParseColorMarkup(shown[10]).plain, "");
  EXPECT_EQ(toolkit::ParseColorMarkup(shown[22]).plain, "gold");  // inside the closing tag
}

TEST_F(TypeWriterTest, ALineIsLaidOutOnceHoweverManyFramesTypeIt) {
  SetSpeeds(64, 64);
  std::string line;
  for (int i = 0; i < 12; ++i) line += "Every word of the line is laid out before it shows.\n";
  Type(line);
  const int before = TextField("Text")->layoutCount();
  const auto shown = ShownPerFrame({}, 2000);
  ASSERT_FALSE(Typing());
  ASSERT_GT(shown.size(), line.size() / 2) << "typed over many frames";
  EXPECT_EQ(TextField("Text")->layoutCount() - before, 1);
  EXPECT_EQ(Shown(), line);
}

TEST_F(TypeWriterTest, CharactersAreCountedAsCodePointsNotBytes) {
  SetSpeeds(64, 64);
  Type("今日は雨だ");
  Frames(3);
  EXPECT_EQ(Shown(), "今日");
  Frame();
  EXPECT_EQ(Shown(), "今日は");
}

TEST_F(TypeWriterTest, EachLineReadsTheSpeedSettingsAgain) {
  SetSpeeds(64, 64);
  Type("One.");
  EXPECT_FLOAT_EQ(typewriter->timeFactorNormal, 64);
  ShownPerFrame();
  Wait(0.2);
  SetSpeeds(30, 45);
  Type("Two.");
  EXPECT_FLOAT_EQ(typewriter->timeFactorNormal, 30);
  EXPECT_FLOAT_EQ(typewriter->timeFactorAuto, 45);
  EXPECT_FLOAT_EQ(typewriter->timeFactorOnClick, 120);
  EXPECT_FLOAT_EQ(typewriter->timeFactor, 30);
}

TEST_F(TypeWriterTest, ASpeedSettingOfZeroTypesAtOneCharacterASecondInsteadOfNever) {
  SetSpeeds(0, 0);
  Type("ab");
  EXPECT_FLOAT_EQ(typewriter->timeFactorNormal, 1);
  EXPECT_FLOAT_EQ(typewriter->timeFactorAuto, 1);
  Wait(3.2);
  EXPECT_FALSE(typewriter->isTyping);
}

TEST_F(TypeWriterTest, SwitchingAutoModeTellsTheDirector) {
  typewriter->SetAutoModeEn(true);
  EXPECT_TRUE(typewriter->GetAutoModeState());
  EXPECT_TRUE(director->autoMode);
  typewriter->SetAutoModeEn(false);
  EXPECT_FALSE(director->autoMode);
}

}  // namespace
}  // namespace koma::game::testing
