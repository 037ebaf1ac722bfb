// Text: the colour markup, line breaking for Chinese, Japanese and English, rasterising
// with coloured runs (against a golden image), the raster cache and the font registry.
#include <cmath>
#include <cstdlib>

#include "engine/core/assets.h"
#include "engine/render/texture.h"
#include "tests/support/golden_image.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/text/color_markup.h"
#include "toolkit/text/text_layout.h"

namespace koma::toolkit::testing {
namespace {

// Span offsets count in the plain text, after the tags are taken out, and the end is exclusive: in
// "Yu   hello" the coloured word is 5 to 10.
struct MarkupCase {
  const char* text;
  const char* plain;
  std::vector<std::tuple<size_t, size_t, uint32_t>> spans;  // begin, end, 0xRRGGBB
};

// Channels are rounded, not cut off, because a byte stored as a fraction may come back slightly
// low: 55 / 255 * 255 could end just under 55 and be cut to 54. Alpha is left out.
uint32_t Hex(engine::Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

class MarkupParse : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupParse, GivesPlainTextAndColouredSpans) {
  const MarkupCase& c = GetParam();
  const MarkedText m = ParseColorMarkup(c.text);
  EXPECT_EQ(m.plain, c.plain);
  // This has to stop the test when the counts differ, as the loop below indexes both lists with
  // one counter.
  ASSERT_EQ(m.spans.size(), c.spans.size());
  for (size_t i = 0; i < c.spans.size(); ++i) {
    EXPECT_EQ(m.spans[i].begin, std::get<0>(c.spans[i])) << i;
    EXPECT_EQ(m.spans[i].end, std::get<1>(c.spans[i])) << i;
    EXPECT_EQ(Hex(m.spans[i].color), std::get<2>(c.spans[i])) << i;
  }
}

// Closing an inner colour returns to the outer one: in "abcde" b is red, c green and d red again,
// which makes three spans. A colour never closed runs to the end of the text, and a stray closing
// tag vanishes without a span. An opening tag with too few digits, a digit that is not hexadecimal
// or no closing bracket stays in the text as written, as do tags of other kinds. A colour around
// nothing leaves no span.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupParse,
    ::testing::Values(MarkupCase{"plain", "plain", {}},
                      MarkupCase{"Yu   [color=#374764]hello[/color]", "Yu   hello", {{5, 10, 0x374764}}},
                      MarkupCase{"a[color=#FF0000]b[color=#00ff00]c[/color]d[/color]e",
                                 "abcde",
                                 {{1, 2, 0xFF0000}, {2, 3, 0x00FF00}, {3, 4, 0xFF0000}}},
                      MarkupCase{"[color=#0000FF]never closed", "never closed", {{0, 12, 0x0000FF}}},
                      MarkupCase{"x[/color]y[/color]", "xy", {}},
                      MarkupCase{"[color=#12345]five digits", "[color=#12345]five digits", {}},
                      MarkupCase{"[color=#GG0000]g", "[color=#GG0000]g", {}},
                      MarkupCase{"[color=#123456", "[color=#123456", {}}, MarkupCase{"[color=#FF0000][/color]", "", {}},
                      MarkupCase{"[b]other tags[/b]", "[b]other tags[/b]", {}}));

class TextTest : public UITest {
 protected:
  // Gives null when no font is registered.
  FontFace* Face(const char* family, int size) { return toolkit->fonts().Face(family, size); }

  // The lines as texts.
  static std::vector<std::string> Lines(const TextLayout& layout, std::string_view text) {
    // The text must be the very string that was laid out, since lines hold only offsets into it.
    // The space or line break at which a line was broken belongs to neither neighbour.
    std::vector<std::string> out;
    for (auto& l : layout.lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
  }

  std::shared_ptr<UIText> MakeText(std::string text, ElementKind kind = ElementKind::kRichText) {
    auto t = std::make_shared<UIText>(kind);
    t->SetToolkit(toolkit);
    t->SetText(std::move(text));
    t->SetFontSize(32);
    t->SetColor({1, 1, 1, 1});
    // Sizing both ways lets the text set its own width, so it does not wrap unless a test changes
    // this afterwards. The layout is brought up to date before returning, so callers can read it
    // at once.
    t->SetAutoSize(TextAutoSize::kBoth);
    root->root().AddChild(t);
    root->EnsureLayout();
    return t;
  }
};

TEST_F(TextTest, ChineseWrapsBetweenCharactersInsideItsWidth) {
  const std::string text = "我们今天去公园散步然后回家吃饭，明天再来。";
  FontFace* face = Face("CJK", 24);
  ASSERT_NE(face, nullptr);
  const TextLayout layout = LayoutText(face, text, 200, 0);
  ASSERT_GT(layout.lines.size(), 1u);
  std::string joined;
  for (auto& line : Lines(layout, text)) {
    joined += line;
    EXPECT_LE(face->Measure(line), 200) << line;
    // A find at position 0 asks whether the line starts with the mark. Closing punctuation has to
    // stay with the character before it, even when that moves a character down to the next line.
    EXPECT_NE(line.rfind("，", 0), 0u) << "a line never starts with a comma: " << line;
    EXPECT_NE(line.rfind("。", 0), 0u) << line;
  }
  EXPECT_EQ(joined, text) << "nothing lost between lines";
  // Up to two characters of 24 pixels may be missing from a full line: one that did not fit, and
  // one moved down to keep a punctuation mark company. The first line must therefore reach at
  // least 152 of 200.
  EXPECT_GE(face->Measure(Lines(layout, text)[0]), 200 - 2 * 24) << "the first line is filled up";
}

TEST_F(TextTest, JapaneseKeepsClosingPunctuationOffTheLineStart) {
  const std::string text = "これはテストです。次の行も、きちんと折り返されます。";
  FontFace* face = Face("CJK", 24);
  // Several widths move the breaks to different characters, so that the punctuation rule does not
  // hold merely by the luck of one width.
  for (int width : {100, 130, 170, 210}) {
    const TextLayout layout = LayoutText(face, text, width, 0);
    for (auto& line : Lines(layout, text)) {
      EXPECT_LE(face->Measure(line), width);
      EXPECT_NE(line.rfind("。", 0), 0u) << width << ": " << line;
      EXPECT_NE(line.rfind("、", 0), 0u) << width << ": " << line;
    }
  }
}

TEST_F(TextTest, EnglishWrapsBetweenWords) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  FontFace* face = Face("Sans", 24);
  const TextLayout layout = LayoutText(face, text, 200, 4);
  ASSERT_GT(layout.lines.size(), 1u);
  for (auto& l : layout.lines) {
    // A line begins just after a space and ends just before one, so the space at a break is
    // counted in neither line's range or width.
    EXPECT_TRUE(l.begin == 0 || text[l.begin - 1] == ' ') << "line starts inside a word at " << l.begin;
    EXPECT_TRUE(l.end == text.size() || text[l.end] == ' ') << "line ends inside a word at " << l.end;
    EXPECT_LE(l.width, 200);
  }
  const int n = static_cast<int>(layout.lines.size());
  // The gap of 4 passed to LayoutText goes between lines and not after the last: three lines take
  // three line heights plus 8.
  EXPECT_EQ(layout.height, n * layout.lineHeight + (n - 1) * 4);
}

TEST_F(TextTest, WordWiderThanTheWidthBreaksBetweenCharactersAndLineBreaksHold) {
  FontFace* face = Face("Sans", 24);
  const std::string word = "Supercalifragilisticexpialidocious";
  const TextLayout layout = LayoutText(face, word, 120, 0);
  ASSERT_GT(layout.lines.size(), 2u);
  for (auto& line : Lines(layout, word)) EXPECT_LE(face->Measure(line), 120) << line;
  // A width of 0 means no wrapping, so only the line breaks in the text divide it, and two in a
  // row keep an empty line between them.
  EXPECT_EQ(Lines(LayoutText(face, "one\ntwo\n\nfour", 0, 0), "one\ntwo\n\nfour"),
            (std::vector<std::string>{"one", "two", "", "four"}));
  // Empty text and a missing font both give no lines at all, unlike the empty line kept above.
  EXPECT_TRUE(LayoutText(face, "", 100, 0).lines.empty());
  EXPECT_TRUE(LayoutText(nullptr, "no font", 100, 0).lines.empty());
}

TEST_F(TextTest, TextElementWrapsToItsWidthAndSizesItsHeight) {
  auto t = MakeText("我们今天去公园散步然后回家吃饭，明天再来。", ElementKind::kText);
  t->SetFont("CJK");
  // This replaces the two-way sizing from MakeText: the width of 200 set next now stays and wraps
  // the text, while the height of 10 is only a start that the layout overwrites.
  t->SetAutoSize(TextAutoSize::kHeight);
  t->SetSize({200, 10});
  root->EnsureLayout();
  ASSERT_GT(t->layout().lines.size(), 1u);
  EXPECT_EQ(t->width(), 200);
  EXPECT_EQ(t->height(), t->layout().height);
  for (auto& l : t->layout().lines) EXPECT_LE(l.width, 200);
}

TEST_F(TextTest, ColourMarkupRendersColouredRuns) {
  auto t = MakeText("[color=#FF0000]RED[/color] [color=#0000FF]BLUE[/color] white");
  engine::Texture* raster = t->Rasterized();
  ASSERT_NE(raster, nullptr);
  FontFace* face = Face("Sans", 32);
  // The borders between the colours are measured on the text without its markup. Blue starts after
  // "RED " with its space, so the gap between the two words is checked for neither colour.
  const int redEnd = face->Measure("RED"), blueStart = face->Measure("RED "), blueEnd = face->Measure("RED BLUE");
  int red = 0, blue = 0, white = 0, wrong = 0;
  for (int y = 0; y < raster->height(); ++y) {
    for (int x = 0; x < raster->width(); ++x) {
      const engine::Color c = raster->GetPixel(x, y);
      if (c.a < 0.9f) continue;  // glyph edges blend
      const bool isRed = c.r > 0.9f && c.g < 0.1f && c.b < 0.1f;
      const bool isBlue = c.b > 0.9f && c.r < 0.1f && c.g < 0.1f;
      const bool isWhite = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
      // Each solid pixel is judged by the word its column falls in, and counts as wrong if it has
      // another colour. Columns between red and blue, and the one exactly at the end of blue, are
      // skipped.
      if (x < redEnd) isRed ? ++red : ++wrong;
      else if (x >= blueStart && x < blueEnd) isBlue ? ++blue : ++wrong;
      else if (x > blueEnd) isWhite ? ++white : ++wrong;
    }
  }
  // Without these lower bounds an empty raster would pass, since it would have no wrong pixels
  // either.
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_GT(white, 50);
  EXPECT_EQ(wrong, 0);

  // Font rasterisers differ slightly in their edges: any mean difference, and at most 1% of
  // the pixels differing by more than 48 levels in a channel.
  game::testing::GoldenTolerance fontEdges;
  fontEdges.meanLevels.reset();
  fontEdges.farLevels = 48;
  fontEdges.farShare = 0.01;
  game::testing::ExpectLikeGolden(raster->GetPixels(), raster->width(), raster->height(), "toolkit", "color_markup",
                                  fontEdges);
}

TEST_F(TextTest, RasterisesAgainOnlyWhenSomethingShownChanges) {
  auto t = MakeText("cached");
  ASSERT_NE(t->Rasterized(), nullptr);
  // Asking again, with or without a layout pass in between, must hand back the raster already
  // made, so the count stays at 1.
  t->Rasterized();
  root->EnsureLayout();
  t->Rasterized();
  EXPECT_EQ(t->rasterCount(), 1);
  t->SetText("cached");
  root->EnsureLayout();
  t->Rasterized();
  EXPECT_EQ(t->rasterCount(), 1) << "the same text";
  int expected = 1;
  // The changes build up on one element, so each must differ from what the steps before it left,
  // or nothing would be drawn again. The last one calls two setters and still counts once, because
  // drawing waits for Rasterized.
  const std::vector<std::function<void()>> changes = {
      [&] { t->SetText("changed"); },
      [&] { t->SetFontSize(20); },
      [&] {
        t->SetColor({1, 0, 0, 1});
      },
      [&] { t->SetFont("CJK"); },
      [&] {
        t->SetAutoSize(TextAutoSize::kNone);
        t->SetSize({50, 40});
      },
  };
  for (auto& change : changes) {
    change();
    root->EnsureLayout();
    t->Rasterized();
    EXPECT_EQ(t->rasterCount(), ++expected);
  }
}

TEST_F(TextTest, FontRegistryFallsBackAndClears) {
  FontRegistry& fonts = toolkit->fonts();
  EXPECT_EQ(fonts.FileOf("NoSuchFamily"), kLatinFont) << "the default family";
  auto t = MakeText("fonts");
  EXPECT_FALSE(t->layout().lines.empty());
  // The element made above stays on the root while its font goes, so its layout and raster have to
  // follow the registry without any setter being called on it.
  fonts.Clear();
  EXPECT_EQ(fonts.Face("Sans", 24), nullptr);
  root->EnsureLayout();
  EXPECT_TRUE(t->layout().lines.empty()) << "no font: the text lays out as empty";
  EXPECT_EQ(t->Rasterized(), nullptr);
  // The family is registered as Other, so the lookup of Sans below can succeed only by falling
  // back to it.
  ASSERT_TRUE(fonts.RegisterFont("Other", kCjkFont));
  EXPECT_EQ(fonts.FileOf("Sans"), kCjkFont) << "the first registered family when there is no default";
  root->EnsureLayout();
  EXPECT_FALSE(t->layout().lines.empty()) << "texts lay themselves out again when fonts change";

  std::string error;
  // The file exists but holds no font data, so it is refused for its content; the asset tried
  // after it is missing altogether. Both errors must name the path concerned.
  const auto notAFont = dir.Write("game/Fonts/broken.ttf", "not a font");
  EXPECT_FALSE(fonts.RegisterFont("Broken", notAFont, &error));
  EXPECT_NE(error.find("broken.ttf"), std::string::npos) << error;
  EXPECT_FALSE(fonts.RegisterFontAsset(engine->assets(), "Fonts/missing", "Missing", &error));
  EXPECT_NE(error.find("Fonts/missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace koma::toolkit::testing
