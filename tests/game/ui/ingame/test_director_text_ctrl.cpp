// DirectorTextCtrl: the name and the line on the board, typed or at once (the scroll-back's
// coloured earlier lines), emptying the board, and the board's click that asks the director
// to advance, which the director refuses while the typewriter is busy.
#include <gtest/gtest.h>

#include "tests/game/ui/ingame/ingame_test_support.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::game::testing {
namespace {

// The tests share the board, the typewriter and the director that InGameUiTest sets up. They feed
// text in through the board or the click, then read the fields, the typewriter's flags and the
// director's counters.
class TextBoardTest : public InGameUiTest {
 protected:
  toolkit::UIObject* NamePlate() { return TextBoardOf(main)->GetChild("NameBoard"); }
  // Runs frames until isEnable() is false, not merely isTyping: the typewriter stays enabled for a
  // while after the last character, and a click in that stretch is still refused.
  void TypeToTheEnd() {
    FramesUntil([&] { return !typewriter->isEnable(); });
  }
};

TEST_F(TextBoardTest, ALineIsTypedUnderItsSpeakersName) {
  board->DirectorTextInput("Mori", "The rain had not stopped.");
  EXPECT_EQ(TextField("Name")->text(), "Mori");
  EXPECT_TRUE(NamePlate()->visible());
  EXPECT_TRUE(typewriter->isTyping);
  // After one frame the field is still empty. The name is set by the call itself, while the line's
  // characters are left to the typewriter.
  Frame();
  EXPECT_EQ(TextField("Text")->text(), "");
  TypeToTheEnd();
  EXPECT_EQ(TextField("Text")->text(), "The rain had not stopped.");
}

TEST_F(TextBoardTest, ALineWithoutASpeakerHidesTheNamePlate) {
  board->DirectorTextInput("Mori", "First.");
  // No frame runs between the two calls, so the name must be emptied and its plate hidden by the
  // call, even with the first line unfinished.
  board->DirectorTextInput("", "The narrator speaks.");
  EXPECT_EQ(TextField("Name")->text(), "");
  EXPECT_FALSE(NamePlate()->visible());
}

TEST_F(TextBoardTest, AnEarlierLineOfTheScrollBackShowsAtOnceInItsColour) {
  board->DirectorTextInput("Mori", "Now.");
  TypeToTheEnd();
  board->DirectorTextInputImmediately("Ruri", "[color=#F7CD83]Before.[/color]");
  EXPECT_EQ(TextField("Name")->text(), "Ruri");
  EXPECT_FALSE(typewriter->isTyping);
  Frame();
  toolkit::UIText* text = TextField("Text");
  // text() keeps the markup as it was given, while marked() holds it parsed: the bare words and
  // one span for the coloured stretch.
  EXPECT_EQ(text->text(), "[color=#F7CD83]Before.[/color]");
  EXPECT_EQ(text->marked().plain, "Before.");
  ASSERT_EQ(text->marked().spans.size(), 1u);
  const engine::Color c = text->marked().spans[0].color;
  // Each pair of hex digits is one channel divided by 255: F7 is 247 and gives about 0.969, CD is
  // 205 and gives 0.804, 83 is 131 and gives 0.514.
  EXPECT_NEAR(c.r, 0xF7 / 255.0f, 1e-6);
  EXPECT_NEAR(c.g, 0xCD / 255.0f, 1e-6);
  EXPECT_NEAR(c.b, 0x83 / 255.0f, 1e-6);
  // The current line comes back in the normal colour.
  board->DirectorTextInputImmediately("Mori", "Now.");
  Frame();
  EXPECT_TRUE(TextField("Text")->marked().spans.empty());
}

TEST_F(TextBoardTest, ALineOrANameTooLongForTheBoardIsDrawnSmallerInsideItsField) {
  toolkit::FontRegistry& fonts = toolkit::UIToolkit::Of(*engine).fonts();
  // The sizes below depend on the measures of a real font, so the test stops here if this file
  // can't be registered.
  ASSERT_TRUE(fonts.RegisterFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  fonts.SetDefaultFont("Sans");
  std::string line;
  // The sentence has 36 characters with its closing space, so the line comes to 1440.
  for (int i = 0; i < 40; ++i) line += "The rain had not stopped all night. ";
  board->DirectorTextInputImmediately("Mori of the Seventh Lighthouse Keepers", line);
  Frame();
  for (const char* name : {"Text", "Name"}) {
    SCOPED_TRACE(name);
    toolkit::UIText* field = TextField(name);
    // An empty layout would pass the width and height checks below without proving anything.
    ASSERT_GT(field->layout().lines.size(), 0u);
    EXPECT_LT(field->drawnFontSize(), field->fontSize());
    EXPECT_LE(field->layout().width, field->width());
    EXPECT_LE(field->layout().height, field->height());
  }
  // The reduction must not stick: the same two fields go back to their full size with the next
  // text that fits.
  board->DirectorTextInputImmediately("Mori", "Short.");
  Frame();
  EXPECT_EQ(TextField("Text")->drawnFontSize(), TextField("Text")->fontSize()) << "a line that fits keeps its size";
  EXPECT_EQ(TextField("Name")->drawnFontSize(), TextField("Name")->fontSize());
}

TEST_F(TextBoardTest, ClearingEmptiesNameAndLine) {
  board->DirectorTextInputImmediately("Mori", "Something.");
  board->DirectorTextClear();
  EXPECT_EQ(TextField("Name")->text(), "");
  EXPECT_EQ(TextField("Text")->text(), "");
  EXPECT_FALSE(NamePlate()->visible());
}

TEST_F(TextBoardTest, AClickOnTheBoardAdvancesOnlyWhenTheTypewriterIsIdle) {
  director->lines = {{"Mori", "One."}, {"Ruri", "Two."}};
  // Busy before the first line: the director refuses.
  Click("BtnDirectorBtm/DirectorText");
  // clicks counts what reaches the director, advances only what it accepted; the difference is the
  // number of refusals.
  EXPECT_EQ(director->clicks, 1);
  EXPECT_EQ(director->advances, 0);
  // Ends the busy state without running frames, so the next click is accepted.
  typewriter->ForcedNonActive();
  Click("BtnDirectorBtm/DirectorText");
  EXPECT_EQ(director->advances, 1);
  EXPECT_EQ(TextField("Name")->text(), "Mori");
  // A click while "One." is typed only speeds it up.
  Click("BtnDirectorBtm/DirectorText");
  EXPECT_EQ(director->clicks, 3);
  EXPECT_EQ(director->advances, 1);
  TypeToTheEnd();
  Click("BtnDirectorBtm/DirectorText");
  EXPECT_EQ(director->advances, 2);
  EXPECT_EQ(TextField("Name")->text(), "Ruri");
}

TEST_F(TextBoardTest, AClickDuringTheCloseAfterALineIsRefused) {
  director->lines = {{"Mori", "One."}, {"Ruri", "Two."}};
  typewriter->ForcedNonActive();
  Click("BtnDirectorBtm/DirectorText");
  // Stops at the end of typing, earlier than TypeToTheEnd() would. The assertion below makes sure
  // that the click really falls into the close.
  FramesUntil([&] { return !typewriter->isTyping; });
  ASSERT_TRUE(typewriter->isEnable());
  Click("BtnDirectorBtm/DirectorText");
  EXPECT_EQ(director->advances, 1);
}

TEST_F(TextBoardTest, StartingAgainAttachesTheClickOnceStill) {
  // A listener added by each Start would turn the single click below into several.
  board->Start();
  board->Start();
  Click("BtnDirectorBtm/DirectorText");
  EXPECT_EQ(director->clicks, 1);
}

TEST_F(TextBoardTest, AClickOnABarButtonIsNotAClickOnTheBoard) {
  Click("BtnDirectorBtm/BtnAutoText");
  EXPECT_EQ(director->clicks, 0);
}

}  // namespace
}  // namespace koma::game::testing
