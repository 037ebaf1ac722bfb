// Texts revealed bit by bit and texts shrunk to fit their box: a revealed text draws exactly
// what drawing its revealed part at once with the same line breaks draws, however it was
// revealed, and the device then holds those pixels though each character sent only the rows
// it changed; a text too long for its box is drawn at the largest size that fits, never below
// the floor, and never outside the box.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/null/recording_render_device.h"
#include "engine/render/texture.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/text/color_markup.h"
#include "toolkit/text/text_fitting.h"
#include "toolkit/text/text_layout.h"

namespace koma::toolkit::testing {
namespace {

struct RevealCase {
  const char* name;
  const char* family;  // registered in the fixture
  const char* text;    // as written, with colour markup
  int width;           // of the field
  int lineGap;
};

class TextReveal : public UITest, public ::testing::WithParamInterface<RevealCase> {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(toolkit->fonts().RegisterFont("Oblique", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"));
  }
  // Called twice per case with the same settings, so the two fields differ only in how their text
  // got there. The height of 2000 leaves the width alone to decide the layout.
  std::shared_ptr<UIText> MakeField(const RevealCase& c) {
    auto t = std::make_shared<UIText>(ElementKind::kRichText);
    t->SetToolkit(toolkit);
    t->SetFont(c.family);
    t->SetFontSize(30);
    t->SetColor({0.9f, 0.85f, 0.8f, 1});
    t->SetLineGap(c.lineGap);
    t->SetSize({float(c.width), 2000});
    root->root().AddChild(t);
    return t;
  }

  // The pixels of a field's text over `width` × `height`, transparent where it has none.
  std::vector<uint8_t> Pixels(UIText& t, int width, int height) {
    root->EnsureLayout();
    std::vector<uint8_t> out(size_t(width) * height * 4, 0);
    const engine::Texture* raster = t.Rasterized();
    if (!raster) return out;
    const std::vector<uint8_t>& pixels = raster->GetPixels();
    // Source rows are stepped by the raster's own width and target rows by `width`, and the
    // smaller size is copied, so rasters of different sizes can be compared byte by byte.
    for (int y = 0; y < std::min(height, raster->height()); ++y)
      std::copy_n(&pixels[size_t(y) * raster->width() * 4], size_t(std::min(width, raster->width())) * 4,
                  &out[size_t(y) * width * 4]);
    return out;
  }

  // `shown` with a line break put where the whole text's layout starts each wrapped line.
  static std::string WithLayoutBreaks(const std::string& shown, const MarkedText& whole, const TextLayout& layout) {
    std::vector<size_t> breaks;  // bytes of `shown` before which a line break goes
    for (size_t i = 1; i < layout.lines.size(); ++i) {
      const size_t plainAt = layout.lines[i].begin;
      // This line already starts after a written newline; a second one would open an empty line.
      if (plainAt == 0 || whole.plain[plainAt - 1] == '\n') continue;
      size_t raw = plainAt;
      // A tag standing exactly at the line's start is not counted and stays behind the break. In
      // "She said [color=#E0A040]the lighthouse" the tag is 15 bytes long at plain offset 9: a
      // line starting at 9 gives raw 9, one starting at 13 gives 13 + 15 = 28.
      for (const MarkupTag& tag : whole.tags)
        if (tag.plainAt < plainAt) raw += tag.end - tag.begin;
      // Breaks past the revealed part are dropped, and so is one exactly at its end, where it
      // would add an empty last line.
      if (raw < shown.size()) breaks.push_back(raw);
    }
    std::string out = shown;
    // From the last break to the first, so that an insertion does not shift the offsets still to
    // be used.
    for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) out.insert(*it, "\n");
    return out;
  }
};

TEST_P(TextReveal, EveryRevealedLengthDrawsWhatDrawingItAtOnceWithTheSameLineBreaksDraws) {
  const RevealCase& c = GetParam();
  auto typed = MakeField(c);
  auto atOnce = MakeField(c);
  typed->SetText(c.text);
  root->EnsureLayout();
  const TextLayout whole = typed->layout();
  ASSERT_GT(whole.lines.size(), 2u) << "the case must wrap or break";
  const MarkedText marked = ParseColorMarkup(c.text);
  const int width = std::max(1, whole.width), height = std::max(1, whole.height);

  const std::string text = c.text;
  std::vector<size_t> cuts;  // every character boundary, then back to a few shorter ones
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped: of 雨, E9 9B A8, only
  // the E9 is a cut. Bytes inside tags are cuts too, so Reveal() is also sent into the middle of
  // markup.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
  // Marks where the step-by-step part ends. The four cuts added after it jump to the middle, to
  // nothing, to a third and to the full text, so large steps both ways are compared too.
  const size_t count = cuts.size();
  cuts.insert(cuts.end(), {cuts[count / 2], 0, cuts[count / 3], text.size()});

  // One device serves all cuts, so a changed row that was not sent would leave an earlier cut's
  // pixels in the texture and fail the comparison with the raster.
  engine::null::RecordingRenderDevice device;
  for (size_t i = 0; i < cuts.size(); ++i) {
    const size_t cut = cuts[i];
    typed->Reveal(cut);
    const std::string shown = typed->text();
    EXPECT_EQ(shown, text.substr(0, CutOutsideTags(text, cut))) << "cut at " << cut;
    atOnce->SetText(WithLayoutBreaks(shown, marked, whole));
    EXPECT_TRUE(Pixels(*typed, width, height) == Pixels(*atOnce, width, height)) << c.name << ": cut at " << cut;

    engine::Texture* raster = typed->Rasterized();
    if (!raster) continue;  // nothing revealed
    device.ResetCounts();
    const engine::GpuTexture gpu = raster->Prepare(device);
    EXPECT_TRUE(device.UploadedPixels(gpu) == raster->GetPixels()) << c.name << ": cut at " << cut;
    // Cut 0 shows nothing and the next may have to send a whole new raster, so the limit starts at
    // the third. A cut inside a tag may send no bytes at all, which passes as well.
    if (i > 1 && i < count) {  // a character typed on after the first
      EXPECT_LT(device.counts().uploadBytes, static_cast<long long>(raster->GetPixels().size()))
          << "typing on sends only the rows it changed: cut at " << cut;
    }
  }
  EXPECT_EQ(typed->layoutCount(), 1) << "revealing never lays the text out again";
}

// Each text must come to at least three lines at its width, or the test's first assertion stops
// it. The gap of -14 pushes lines into each other, so typing on one line can change rows that the
// line above also uses.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextReveal,
    ::testing::Values(
        RevealCase{"EnglishWrapped", "Sans",
                   "Rain fell on the old station while the last train waited, its lamps dimmed to a glow.", 420, 6},
        RevealCase{"ColourMarkup", "Sans",
                   "She said [color=#E0A040]the lighthouse[/color] had gone dark, and [color=#40A0E0]nobody[/color] "
                   "[color=#FF0000]knew[color=#00FF00] why[/color][/color] it had.",
                   360, 4},
        RevealCase{"SlantedGlyphsOverlapTheirNeighbours", "Oblique",
                   "fjord affix  Wavy AVATAR fffff jjj\nyyy ///  lift", 300, 0},
        RevealCase{"LinesOverlappingUpward", "Sans", "Tall glyphs: Ég ÅÇ\nqpjy under Ñ\nlast line gy", 500, -14},
        RevealCase{"JapaneseWrapped", "CJK",
                   "雨の駅で、最後の列車は灯りを落として待っていた。「まだ来ない」と彼女は言った。", 330, 8}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// 雨 takes bytes 0 to 2, the opening tag 3 to 17, x is byte 18 and the closing tag 19 to 26. A cut
// at 9 falls in the opening tag and moves back to 3, one at 22 moves back to 19, and 100 lies past
// the end and shows everything.
TEST_F(UITest, ARevealCutInsideACharacterOrATagShowsWhatComesBeforeIt) {
  auto t = std::make_shared<UIText>(ElementKind::kRichText);
  t->SetToolkit(toolkit);
  t->SetText("雨[color=#FF0000]x[/color]");
  root->root().AddChild(t);
  const std::vector<std::pair<size_t, std::string>> cases = {{0, ""},
                                                             {1, ""},
                                                             {2, ""},
                                                             {3, "雨"},
                                                             {9, "雨"},
                                                             {18, "雨[color=#FF0000]"},
                                                             {19, "雨[color=#FF0000]x"},
                                                             {22, "雨[color=#FF0000]x"},
                                                             {27, "雨[color=#FF0000]x[/color]"},
                                                             {100, "雨[color=#FF0000]x[/color]"}};
  for (const auto& [cut, shown] : cases) {
    t->Reveal(cut);
    EXPECT_EQ(t->text(), shown) << "cut at " << cut;
  }
  t->SetMarkup(false);
  t->Reveal(9);
  EXPECT_EQ(t->text(), "雨[color") << "without markup a tag is plain text";
}

class TextFitting : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    field = std::make_shared<UIText>(ElementKind::kRichText);
    field->SetToolkit(toolkit);
    field->SetFontSize(40);
    field->SetLineGap(8);
    field->SetColor({1, 1, 1, 1});
    field->SetSize({600, 150});
    field->SetAutoSize(TextAutoSize::kShrink);
    root->root().AddChild(field);
  }
  // Whether `text` fits the field at `size` pixels without being cut.
  bool FitsAt(const std::string& text, int size) {
    // The width, gap and height repeat those of SetUp(), and "Sans" is the default font, which the
    // field uses as it sets none. Change them together, or the expected size no longer belongs to
    // this field.
    FontFace* face = toolkit->fonts().Face("Sans", size);
    return !LayoutText(face, text, 600, 8, LinesFitting(*face, 8, 150)).truncated;
  }
  static std::string Words(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + std::string(i % 3 ? "harbour" : "lamp");
    return out;
  }
  std::shared_ptr<UIText> field;
};

TEST_F(TextFitting, ATextTooLongIsDrawnAtTheLargestSizeThatFitsAndNeverOutsideItsBox) {
  const int floor = SmallestFontSize(40);
  for (int words : {3, 18, 30, 45, 4000}) {
    const std::string text = Words(words);
    field->SetText(text);
    root->EnsureLayout();
    const int size = field->drawnFontSize();
    const TextLayout& layout = field->layout();
    SCOPED_TRACE(words);
    EXPECT_LE(layout.height, 150);
    EXPECT_LE(layout.width, 600);
    EXPECT_GE(size, floor);
    EXPECT_LE(size, 40);
    // FitsAt() picks the branch for each count, so the test does not depend on how many words the
    // font happens to fit.
    if (FitsAt(text, 40)) {
      EXPECT_EQ(size, 40) << "a text that fits keeps its size";
      EXPECT_FALSE(layout.truncated);
    } else if (FitsAt(text, floor)) {
      EXPECT_FALSE(layout.truncated);
      // That one pixel more would be cut shows the size to be the largest, not just one that fits.
      EXPECT_FALSE(FitsAt(text, size + 1)) << "drawn at " << size << " though one larger fits";
    } else {
      EXPECT_EQ(size, floor) << "too long even at the floor: drawn at the floor";
      EXPECT_TRUE(layout.truncated);
      EXPECT_LT(layout.lines.back().end, text.size()) << "cut after the last line that fits";
    }
  }
}

TEST_F(TextFitting, AFieldThatDoesNotShrinkLaysOutEveryLineAtItsSize) {
  field->SetAutoSize(TextAutoSize::kNone);
  field->SetText(Words(45));
  root->EnsureLayout();
  EXPECT_EQ(field->drawnFontSize(), 40);
  EXPECT_FALSE(field->layout().truncated);
  EXPECT_GT(field->layout().height, 150);
}

// 20 halves to 10 and is raised to 12. 10 would be raised to 12 as well, but the floor stays at
// the designed size, so a small text is not drawn larger than designed.
TEST(TextFloor, HalfTheDesignedSizeButNotBelowTwelveUnlessDesignedSmaller) {
  EXPECT_EQ(SmallestFontSize(40), 20);
  EXPECT_EQ(SmallestFontSize(34), 17);
  EXPECT_EQ(SmallestFontSize(20), 12);
  EXPECT_EQ(SmallestFontSize(10), 10);
}

}  // namespace
}  // namespace koma::toolkit::testing
