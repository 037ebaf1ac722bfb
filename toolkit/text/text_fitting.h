// Fitting a text into its box: laid out at the largest font size, from the designed size down
// to a floor, at which all its lines fit the box; a text that does not fit even at the floor is
// cut after the last line that does, so it never reaches outside the box. The text boxes that
// shrink to fit and the linter that reports texts too long for them measure with this one rule.
#pragma once

#include <string_view>

#include "toolkit/text/text_layout.h"

namespace koma::toolkit {

class FontFace;
class FontRegistry;

struct FittedText {
  FontFace* face = nullptr;  // of the chosen size; null when the family has no font
  int fontSize = 0;
  TextLayout layout;  // truncated when the text is cut at the floor
};

// The smallest size a text designed at `designedSize` pixels is drawn at.
int SmallestFontSize(int designedSize);

// `plain` fitted into a box of `width` × `height` pixels.
FittedText FitText(FontRegistry& fonts, std::string_view family, std::string_view plain, int designedSize, int width,
                   int height, int lineGap);

}  // namespace koma::toolkit
