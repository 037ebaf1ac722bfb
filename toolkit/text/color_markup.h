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

// A tag's bytes in the marked text and where it stands in the plain text.
struct MarkupTag {
  size_t begin = 0, end = 0;  // byte range in the marked text
  size_t plainAt = 0;         // plain bytes before it
};

struct MarkedText {
  std::string plain;             // the text without tags
  std::vector<ColorSpan> spans;  // coloured ranges, in order, not overlapping
  std::vector<MarkupTag> tags;   // every tag that was taken out, in order
};

MarkedText ParseColorMarkup(std::string_view text);

// The plain bytes that the first `markedBytes` bytes of the marked text hold; a cut inside a
// tag counts up to the tag's start.
size_t PlainBytesBefore(const MarkedText& text, size_t markedBytes);
// `at`, or the start of the colour tag of `text` that `at` falls inside: a cut there never
// leaves half a tag to be shown as plain text.
size_t CutOutsideTags(std::string_view text, size_t at);

}  // namespace koma::toolkit
