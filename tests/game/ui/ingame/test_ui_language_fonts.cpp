// The built demo game's UI fonts draw the text of every UI language: for each language, a line
// typical of it gets a glyph for every character from each font that language registers (none
// drawn as the font's missing-glyph box) and ink where each character stands; and the regional
// faces draw one code point with the forms of their region.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "tests/game/ui/ingame/ingame_test_support.h"
#include "toolkit/text/font_registry.h"

namespace koma::game::testing {
namespace {

constexpr int kPixelSize = 32;
// A private-use code point of plane 16: no font of the demo has it, so it draws as the face's
// missing glyph.
constexpr std::string_view kUnassigned = "\xF4\x8F\xBF\xBD";

// A line drawn with one face: its RGBA pixels, `width` × the face's line height.
struct Drawing {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  bool operator==(const Drawing&) const = default;
  // Whether any pixel of the columns [x0, x1) is covered.
  bool HasInk(int x0, int x1) const {
    for (int y = 0; y < height; ++y)
      for (int x = x0; x < x1 && x < width; ++x)
        if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] > 0) return true;
    return false;
  }
};

Drawing Draw(const toolkit::FontFace& face, std::string_view utf8) {
  Drawing d;
  d.width = face.Measure(utf8) + 1;
  d.height = face.lineHeight();
  d.rgba.assign(static_cast<size_t>(d.width) * d.height * 4, 0);
  face.Render(utf8, {1, 1, 1, 1}, d.rgba, d.width, d.height, 0, 0);
  return d;
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view utf8) {
  std::vector<std::string_view> characters;
  for (size_t begin = 0; begin < utf8.size();) {
    size_t end = begin + 1;
    while (end < utf8.size() && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(utf8.substr(begin, end - begin));
    begin = end;
  }
  return characters;
}

// The demo's font assets, each opened under a family of its own name.
class DemoFonts : public ::testing::Test {
 protected:
  // Null, with the reason reported, when the asset cannot be opened.
  const toolkit::FontFace* Face(const std::string& asset) {
    std::string error;
    if (!fonts.RegisterFontAsset(assets, "Fonts/" + asset, asset, &error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    return fonts.Face(asset, kPixelSize);
  }
  // Whether the face draws `character` otherwise than the glyph it draws for a missing one.
  static bool HasGlyph(const toolkit::FontFace& face, std::string_view character) {
    return !(Draw(face, character) == Draw(face, kUnassigned));
  }

  engine::Assets assets{BuiltDemoGame()};
  toolkit::FontRegistry fonts;
};

struct LanguageCase {
  int langIdx;
  const char* line;
  // The font assets the language registers: its title font and its text font.
  std::vector<std::string> fonts;
};

class LanguageFonts : public DemoFonts, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageFonts, EveryCharacterOfATypicalLineHasAGlyphAndIsDrawn) {
  const LanguageCase& c = GetParam();
  for (const std::string& asset : c.fonts) {
    SCOPED_TRACE("Fonts/" + asset);
    const toolkit::FontFace* found = Face(asset);
    ASSERT_NE(found, nullptr);
    const toolkit::FontFace& face = *found;
    const Drawing line = Draw(face, c.line);
    std::string before;
    for (std::string_view character : Characters(c.line)) {
      const int x0 = face.Measure(before);
      before += character;
      if (character == " ") continue;
      SCOPED_TRACE(std::string(character));
      EXPECT_TRUE(HasGlyph(face, character));
      EXPECT_TRUE(line.HasInk(x0, face.Measure(before)));
    }
  }
}

// The title and text fonts of each row of the language table, with traditional Chinese taking
// the traditional-Chinese text font instead of the simplified one.
INSTANTIATE_TEST_SUITE_P(
    Demo, LanguageFonts,
    ::testing::Values(
        LanguageCase{0, "开始游戏，读取存档：设置音量与文字速度。", {"站酷快乐体2016修订版", "NotoSansHans-Regular"}},
        LanguageCase{1, "開始遊戲，讀取存檔：設定音量與文字速度。", {"GenJyuuGothic-Bold", "NotoSansHant-Regular"}},
        LanguageCase{2,
                     "Start the game, load a save: set the volume and text speed.",
                     {"GenJyuuGothic-Bold", "NotoSansHans-Regular"}},
        LanguageCase{
            3, "ゲームを始める。セーブデータを読み込み、音量と文字の速さを設定します。", {"GenJyuuGothic-Bold"}}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) { return "Lang" + std::to_string(param.param.langIdx); });

// The check above can fail: the simplified-Chinese display face has no traditional forms.
TEST_F(DemoFonts, ACharacterMissingFromAFaceIsSeenAsMissing) {
  const toolkit::FontFace* display = Face("站酷快乐体2016修订版");
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(HasGlyph(*display, "读"));
  EXPECT_FALSE(HasGlyph(*display, "讀"));
}

struct FormsCase {
  const char* character;
  const char* asset1;
  const char* asset2;
  bool formsDiffer;
};

class RegionalForms : public DemoFonts, public ::testing::WithParamInterface<FormsCase> {};

TEST_P(RegionalForms, OneCodePointDrawsWithTheFormsOfEachFacesRegion) {
  const FormsCase& c = GetParam();
  const toolkit::FontFace* first = Face(c.asset1);
  const toolkit::FontFace* second = Face(c.asset2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Draw(*first, c.character) == Draw(*second, c.character), !c.formsDiffer);
}

// 直 and 骨 take a form of their own in Japanese, 骨 and 令 in traditional Chinese. The two
// regular faces share their weight and metrics, so a character whose form is shared by both
// regions (一, and 直 of simplified and traditional Chinese) draws alike in both: what tells them
// apart is the region alone.
INSTANTIATE_TEST_SUITE_P(Demo, RegionalForms,
                         ::testing::Values(FormsCase{"直", "NotoSansHans-Regular", "GenJyuuGothic-Bold", true},
                                           FormsCase{"骨", "NotoSansHans-Regular", "GenJyuuGothic-Bold", true},
                                           FormsCase{"骨", "NotoSansHans-Regular", "NotoSansHant-Regular", true},
                                           FormsCase{"令", "NotoSansHans-Regular", "NotoSansHant-Regular", true},
                                           FormsCase{"直", "NotoSansHans-Regular", "NotoSansHant-Regular", false},
                                           FormsCase{"一", "NotoSansHans-Regular", "NotoSansHant-Regular", false}));

}  // namespace
}  // namespace koma::game::testing
