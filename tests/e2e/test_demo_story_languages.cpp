// The demo story in its four languages: every line and every speaker's name of the sources has
// its own text in each language, short enough for the text board; and a line restored at a cut
// of the sources in each language is drawn on the board, in ink of the text colour that differs
// from language to language. The screenshots are kept in test-output/story_languages/.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool HasLatinLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

// The rows of the text board a line takes: each of its lines wraps at 76 units, a character of
// three or four UTF-8 bytes (CJK, full-width marks) taking two units and any other one, which
// makes a row 38 full-width or about 70 Latin characters.
int BoardRows(const std::string& text) {
  int rows = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    int units = 0;
    for (const unsigned char c : line)
      if ((c & 0xC0) != 0x80) units += c >= 0xE0 ? 2 : 1;
    rows += std::max(1, (units + 75) / 76);
  }
  return rows;
}

// A cut that puts a line of dialogue on the board (scene, pass and end markers put none).
bool IsLine(const StoryCut& cut) { return cut.sceneNo == 0 && !cut.pass && !cut.end && !cut.text().empty(); }

TEST(DemoStoryLanguages, EveryLineAndSpeakerIsWrittenInEachLanguageAndFitsTheBoard) {
  const StoryOutline story = ReadStoryOutline();
  int lines = 0;
  for (int c = 0; c < story.count(); ++c) {
    const StoryCut& cut = story.at(c);
    if (!IsLine(cut)) continue;
    ++lines;
    for (int lang = 0; lang < 4; ++lang) {
      SCOPED_TRACE("cut " + std::to_string(c) + " in " + kStoryLanguages[size_t(lang)]);
      EXPECT_FALSE(cut.text(lang).empty());
      EXPECT_LE(BoardRows(cut.text(lang)), 3) << cut.text(lang);
      if (lang == kEnglish) continue;
      // A line left untranslated shows as the English one, or with English words in it.
      EXPECT_FALSE(HasLatinLetter(cut.text(lang))) << cut.text(lang);
      if (!cut.name().empty()) {
        EXPECT_FALSE(cut.name(lang).empty());
        EXPECT_FALSE(HasLatinLetter(cut.name(lang))) << cut.name(lang);
      }
    }
  }
  EXPECT_GT(lines, 0) << "no line read from the sources";
}

// The design rectangle of the board's text, in the text colour #f6f3ec (AVGUI: DirectorText at
// 120,752, its Text at 80,58 in it, 1520 x 226).
constexpr int kTextLeft = 200, kTextTop = 810, kTextWidth = 1520, kTextHeight = 226;
constexpr std::array<int, 3> kTextColour = {0xf6, 0xf3, 0xec};

// The pixels of the board's text area in a screenshot that are within a few levels of the
// text colour: the glyphs' ink, one flag per pixel of the area.
std::vector<bool> InkOnTheBoard(const fs::path& screenshot, int width, int height) {
  const auto bytes = engine::ReadFileBytes(screenshot);
  engine::DecodedImage image;
  std::string error;
  if (!bytes || !engine::DecodePng(bytes->data(), bytes->size(), image, &error)) {
    ADD_FAILURE() << screenshot << ": " << error;
    return {};
  }
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  const double scale = double(image.width) / 1920;
  const int left = int(kTextLeft * scale), top = int(kTextTop * scale);
  const int w = int(kTextWidth * scale), h = int(kTextHeight * scale);
  std::vector<bool> ink;
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x) {
      const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
      bool near = true;
      for (size_t k = 0; k < 3; ++k) near = near && std::abs(int(p[k]) - kTextColour[k]) <= 24;
      ink.push_back(near);
    }
  return ink;
}

int Count(const std::vector<bool>& ink) { return int(std::count(ink.begin(), ink.end(), true)); }

int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n;
}

struct Window {
  int width, height;
};

class EachWindow : public ::testing::TestWithParam<Window> {};

TEST_P(EachWindow, ALineRestoredInEachLanguageIsDrawnOnTheBoardInItsOwnGlyphs) {
  const Window window = GetParam();
  const StoryOutline story = ReadStoryOutline();
  // A spoken line from the middle of the story that runs over two lines of the board.
  const int cut = story.Find(story.MiddleLine(), [](const StoryCut& c) {
    return IsLine(c) && !c.name().empty() && c.text().find('\n') != std::string::npos;
  });
  ASSERT_GT(cut, 0);
  const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
  std::array<std::vector<bool>, 4> ink;
  for (int lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(kStoryLanguages[size_t(lang)]);
    DemoFixture fx;
    const std::string shot = std::string("line_") + kStoryLanguages[size_t(lang)] + "_" + size;
    // The restored line is typed out well within six seconds; nothing advances a scripted run.
    const PlaythroughResult r = fx.Run(
        Playthrough().Wait(6).Report("line").Screenshot(shot),
        {"--scene", "gamestart", "--cut", std::to_string(cut), "--lang", std::to_string(lang), "--window", size});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const json& line = r.Report("line");
    EXPECT_EQ(Director(line, "cutNoNow"), cut);
    EXPECT_EQ(UiEntry(line, "/BtnDirectorBtm/DirectorText/Text.text"), story.at(cut).text(lang));
    EXPECT_EQ(UiEntry(line, "/BtnDirectorBtm/DirectorText/Name.text"), story.at(cut).name(lang));
    const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "story_languages" / (shot + ".png");
    fs::create_directories(kept.parent_path());
    fs::copy_file(fx.out() / (shot + ".png"), kept, fs::copy_options::overwrite_existing);
    ink[size_t(lang)] = InkOnTheBoard(kept, window.width, window.height);
    // Two rows of glyphs of the 40-unit text font leave far more ink than this.
    const int least = kTextWidth * kTextHeight / 200 * window.width / 1920 * window.height / 1080;
    EXPECT_GT(Count(ink[size_t(lang)]), least) << "too little ink of the text colour on the board in " << kept;
  }
  for (size_t a = 0; a < 4; ++a)
    for (size_t b = a + 1; b < 4; ++b) {
      SCOPED_TRACE(std::string(kStoryLanguages[a]) + " and " + kStoryLanguages[b]);
      // Glyphs of other texts cover other pixels: a good share of the ink differs.
      EXPECT_GT(Differing(ink[a], ink[b]), std::min(Count(ink[a]), Count(ink[b])) / 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EachWindow, ::testing::Values(Window{1920, 1080}, Window{1280, 720}),
                         [](const ::testing::TestParamInfo<Window>& shown) {
                           return std::to_string(shown.param.width) + "x" + std::to_string(shown.param.height);
                         });

}  // namespace
}  // namespace koma::e2e
