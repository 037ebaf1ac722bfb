// The UI package's two font families get the game's fonts when no UI language registered any,
// and a registry that holds fonts already is left alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/assets.h"
#include "game/ui/ingame/ingame_fonts.h"
#include "tests/support/temp_dir.h"
#include "toolkit/text/font_registry.h"

namespace koma::game {
namespace {

namespace fs = std::filesystem;

// The tests stock a temporary game folder, call EnsureUiFonts once on it and ask the registry
// which file each family resolves to. System fonts are copied in under the game's asset names, so
// a file name tells where a font came from. The folder has to be stocked before the call.
constexpr const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class UiFonts : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir.path() / "Fonts"); }
  void Provide(const char* asset, const char* file) {
    // Throws, failing the test, when the system font is missing or the asset was already provided;
    // copy_file needs the folder SetUp made.
    fs::copy_file(file, dir.path() / "Fonts" / (std::string(asset) + ".ttf"));
  }
  koma::testing::TempDir dir;
  toolkit::FontRegistry fonts;
};

TEST_F(UiFonts, AnEmptyRegistryGetsTheGamesFontsUnderBothFamilies) {
  Provide("NotoSansHans-Regular", kLatin);
  Provide("GenJyuuGothic-Bold", kLatinBold);
  EnsureUiFonts(fonts, engine::Assets(dir.path()));
  EXPECT_EQ(fonts.FileOf(kUiDefaultFontFamily).filename(), "NotoSansHans-Regular.ttf");
  EXPECT_EQ(fonts.FileOf(kUiTitleFontFamily).filename(), "GenJyuuGothic-Bold.ttf");
  EXPECT_EQ(fonts.defaultFont(), kUiDefaultFontFamily);
  // The file names alone would not show that a font loads.
  EXPECT_NE(fonts.Face(kUiTitleFontFamily, 24), nullptr);
}

TEST_F(UiFonts, FontsALanguageRegisteredStay) {
  Provide("NotoSansHans-Regular", kLatin);
  ASSERT_TRUE(fonts.RegisterFont(kUiDefaultFontFamily, kLatinBold));
  // Read after the registration above, so an equal value later shows that EnsureUiFonts changed
  // nothing.
  const uint64_t version = fonts.version();
  EnsureUiFonts(fonts, engine::Assets(dir.path()));
  EXPECT_EQ(fonts.FileOf(kUiDefaultFontFamily), fs::path(kLatinBold));
  EXPECT_EQ(fonts.version(), version);
}

TEST_F(UiFonts, AGameWithoutFontsRegistersNothing) {
  // Fonts exists here but is empty.
  EnsureUiFonts(fonts, engine::Assets(dir.path()));
  EXPECT_TRUE(fonts.FileOf(kUiDefaultFontFamily).empty());
  EXPECT_EQ(fonts.Face(kUiDefaultFontFamily, 24), nullptr);
}

}  // namespace
}  // namespace koma::game
