// Registering the game's fonts for the UI package when no UI language did.
#include "game/ui/ingame/ingame_fonts.h"

#include "toolkit/text/font_registry.h"

namespace koma::game {

void EnsureUiFonts(toolkit::FontRegistry& fonts, const engine::Assets& assets) {
  if (!fonts.FileOf(kUiDefaultFontFamily).empty()) return;
  fonts.RegisterFontAsset(assets, "Fonts/GenJyuuGothic-Bold", kUiTitleFontFamily);
  fonts.RegisterFontAsset(assets, "Fonts/NotoSansHans-Regular", kUiDefaultFontFamily);
  fonts.SetDefaultFont(kUiDefaultFontFamily);
}

}  // namespace koma::game
