// The linter's text board check: lines and names measured with the game's own fonts against
// the board's fields, each problem once at the line of the source that gave the text, with the
// languages it is found in; a line far too long is reported whatever its size; the demo fits.
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/tools/story/story_test_support.h"
#include "tools/story/text_fit_lint.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// The fixture tests compile a small English and Japanese story held in strings, run LintTextFits
// on it against a temporary game folder and compare the formatted diagnostics as text, where an
// empty string means nothing was found. The last test runs the same check on the demo's own story
// and folder. Both paths need the demo to be present under the binary directory, since the fixture
// copies its Japanese font from there.
const fs::path kDemo = fs::path(KOMA_BINARY_DIR) / "games/demo";

// A game folder with a small board (the line 600 × 100 at 30 px, the name 200 × 40 at 24 px)
// and only the Japanese fonts, which English falls back to and the Chinese languages lack.
class TextFitLint : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Write(
        "AVGUI/BtnDirectorBtm.xml",
        std::string(R"(<component size="1920,1080"><button name="DirectorText" src="Board" xy="0,700"/></component>)"));
    game.Write("AVGUI/Board.xml", std::string(R"(<component size="800,200" extension="button">
  <text name="Name" xy="20,-40" size="200,40" fontSize="24" text=""/>
  <richtext name="Text" xy="20,40" size="600,100" fontSize="30" lineGap="6" text=""/>
</component>
)"));
    fs::create_directories(game.path() / "Fonts");
    // copy_file does not create folders, so Fonts has to exist first. It throws when the demo's
    // font is missing, which fails the test during set-up instead of measuring without a font.
    fs::copy_file(kDemo / "Fonts/GenJyuuGothic-Bold.otf", game.path() / "Fonts/GenJyuuGothic-Bold.otf");
  }

  // Gives the findings as one string. The file names used here, s.story and s.jp.story, are the
  // ones the expected messages begin with. Compile errors are checked with EXPECT because ASSERT
  // cannot return from a function that has a result.
  std::string Lint(const std::string& main, const std::string& japanese) {
    auto compiled = testing::Compile({{"s.story", main}, {"s.jp.story", japanese}});
    EXPECT_TRUE(compiled.errors.empty()) << testing::Errors(compiled.errors);
    return testing::Errors(LintTextFits(compiled.story, game.path()));
  }

  static std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  }

  // GoogleTest builds a new fixture for each test, so a test may delete files from this folder
  // without affecting the others.
  koma::testing::TempDir game;
};

// The empty first cut in the Japanese text keeps its cuts in step with the main file, whose first
// cut holds only the scene.
TEST_F(TextFitLint, LinesAndNamesThatFitPass) {
  EXPECT_EQ(Lint("*\nscene 1 Dusk bg_dusk\n*\nname: Mori\nall: The sea turns gold.\n*\nend\n",
                 "*\n*\nname: モリ\ntext: 海が金色に染まる。\n*\n"),
            "");
}

TEST_F(TextFitLint, EachTextThatDoesNotFitIsReportedAtItsOwnLineInItsLanguage) {
  struct Case {
    const char* what;
    std::string main, japanese;
    std::string expected;
  };
  // The sentence has 23 characters. At 30 px a 600 px line holds about 20 full-width ones, so 69
  // characters need four lines, too many for a height of 100; at 15 px they need only two.
  const std::string longLine = Repeat("石段の落ち葉も、最後の一枚まで掃き終えました。", 3);
  // 276 characters need about seven lines even at 15 px, and with gaps of 6 that is at least 141
  // px of height.
  const std::string farTooLong = Repeat("石段の落ち葉も、最後の一枚まで掃き終えました。", 12);
  // Two characters 600 times make the 1200 named in the expected message, past the limit of 1000.
  const std::string absurd = Repeat("波。", 600);
  // The expectations for the shrunken line and the name stop before the part that depends on exact
  // font measurements. The name case leaves the Japanese cut empty, so both languages show the
  // main file's name and one message lists them together.
  const std::vector<Case> cases = {
      {"a Japanese line drawn smaller", "*\nall: Short.\n", "*\ntext: " + longLine + "\n",
       "s.jp.story:2: the jp line does not fit the text board (600 x 100 at 30 px): it is drawn at "},
      {"a Japanese line cut at the smallest size", "*\nall: Short.\n", "*\ntext: " + farTooLong + "\n",
       "s.jp.story:2: the jp line does not fit the text board (600 x 100 at 30 px): even at the smallest size, 15 "
       "px, its end is cut off\n"},
      {"a line far too long to type", "*\nall: Short.\n", "*\ntext: " + absurd + "\n",
       "s.jp.story:2: the jp line is 1200 characters long (more than 1000): typing it takes minutes; split it over "
       "several cuts\n"},
      {"an English name too long for its plate", "*\nname: Mori of the Seventh Lighthouse\nall: Hello.\n", "*\n",
       "s.story:2: the en, jp name \"Mori of the Seventh Lighthouse\" does not fit its name plate (200 x 40 at 24 "
       "px): "},
  };
  for (const Case& c : cases) {
    // The closing cut is added to both files here, so the cases hold only the cut under test.
    const std::string found = Lint(c.main + "*\nend\n", c.japanese + "*\n");
    EXPECT_NE(found.find(c.expected), std::string::npos) << c.what << ":\n" << found;
    EXPECT_EQ(found.find("zhs"), std::string::npos) << "a language without its fonts is not measured:\n" << found;
  }
}

TEST_F(TextFitLint, MarkersAreNotMeasuredAndAJumpsLineIs) {
  const std::string longLine = Repeat("落ち葉。", 40);
  const std::string found =
      Lint("*\nscene 1 " + Repeat("Dusk", 60) + " bg_dusk\n*\nall: Short.\ngoto: last\n* last\nend\n",
           "*\n*\ntext: " + longLine + "\n*\n");
  EXPECT_EQ(found.find("s.story:2"), std::string::npos) << found;
  EXPECT_NE(found.find("s.jp.story:3: the jp line does not fit"), std::string::npos) << found;
}

TEST_F(TextFitLint, AFolderWithoutTheBoardHasNothingToMeasure) {
  fs::remove(game.path() / "AVGUI/Board.xml");
  // The 1200 characters would break the length limit by themselves, so the empty result shows that
  // this check is skipped too when the board is gone.
  EXPECT_EQ(Lint("*\nall: Short.\n*\nend\n", "*\ntext: " + Repeat("長い。", 400) + "\n*\n"), "");
}

TEST(TextFitLintDemo, EveryLineAndNameOfTheDemoFitsItsBoardInEveryLanguage) {
  std::vector<Diagnostic> errors;
  auto compiled = CompileStory(ReadSources({kDemo / "story"}, errors));
  ASSERT_TRUE(errors.empty() && compiled.errors.empty()) << testing::Errors(errors) << testing::Errors(compiled.errors);
  // Without any text rows the check below would pass while measuring nothing.
  ASSERT_FALSE(compiled.story.rows[kTextTable].empty());
  EXPECT_EQ(testing::Errors(LintTextFits(compiled.story, kDemo)), "");
}

}  // namespace
}  // namespace koma::tools
