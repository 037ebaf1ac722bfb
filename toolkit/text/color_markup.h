// The colour markup of text fields: "[color=#RRGGBB]" before coloured text and "[/color]"
// after it. Tags nest (a closing tag returns to the colour outside); an unclosed tag colours
// to the end; a stray closing tag is dropped; anything else in brackets, including a colour
// tag without exactly six hexadecimal digits, is plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace koma::toolkit {

struct ColorSpan {
  size_t begin = 0, end = 0;  // byte range of the plain text
  engine::Color color;
};

struct MarkedText {
  std::string plain;             // the text without tags
  std::vector<ColorSpan> spans;  // coloured ranges, in order, not overlapping
};

MarkedText ParseColorMarkup(std::string_view text);

}  // namespace koma::toolkit
