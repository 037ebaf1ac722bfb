// Choosing the font size that fits a text into its box, by halving the range of sizes.
#include "toolkit/text/text_fitting.h"

#include <algorithm>

#include "toolkit/text/font_registry.h"

namespace koma::toolkit {
namespace {

// The layout at one size, stopped at the lines the box holds.
FittedText LayoutAt(FontRegistry& fonts, std::string_view family, std::string_view plain, int size, int width,
                    int height, int lineGap) {
  FittedText fitted{fonts.Face(family, size), size, {}};
  if (!fitted.face) return fitted;
  const int lines = LinesFitting(*fitted.face, lineGap, height);
  if (lines > 0) fitted.layout = LayoutText(fitted.face, plain, width, lineGap, lines);
  else fitted.layout.truncated = !plain.empty();  // not even one line fits the box
  return fitted;
}

bool Fits(const FittedText& fitted) { return fitted.face && !fitted.layout.truncated; }

}  // namespace

int SmallestFontSize(int designedSize) { return std::max(std::min(designedSize, 12), designedSize / 2); }

FittedText FitText(FontRegistry& fonts, std::string_view family, std::string_view plain, int designedSize, int width,
                   int height, int lineGap) {
  auto at = [&](int size) { return LayoutAt(fonts, family, plain, size, width, height, lineGap); };
  FittedText best = at(designedSize);
  const int floor = SmallestFontSize(designedSize);
  if (Fits(best) || !best.face || floor >= designedSize) return best;
  best = at(floor);
  if (!Fits(best)) return best;
  // `best` fits; the sizes above `low` that are not yet known not to fit end at `high`.
  int low = floor, high = designedSize - 1;
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    FittedText tried = at(middle);
    if (Fits(tried)) {
      low = middle;
      best = std::move(tried);
    } else {
      high = middle - 1;
    }
  }
  return best;
}

}  // namespace koma::toolkit
