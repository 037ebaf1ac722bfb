// The font families of the UI package "AVGUI" and the game's fonts behind them when no UI
// language has registered any (a story scene without the language component, as in tests).
#pragma once

namespace koma::engine {
class Assets;
}
namespace koma::toolkit {
class FontRegistry;
}

namespace koma::game {

// The package's two families: titles, name plates and buttons use the first; every other
// text uses the default family. A UI language registers its fonts under these names.
inline constexpr const char* kUiTitleFontFamily = "站酷快乐体2016修订版";
inline constexpr const char* kUiDefaultFontFamily = "Noto Sans S Chinese Regular";

// When no font is registered yet, registers the game's font assets "Fonts/GenJyuuGothic-Bold"
// and "Fonts/NotoSansHans-Regular" under the two families and makes the second the default.
// A registry that already holds fonts is left as it is.
void EnsureUiFonts(toolkit::FontRegistry& fonts, const engine::Assets& assets);

}  // namespace koma::game
