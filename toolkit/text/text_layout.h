// Text layout and rasterising: lines broken where the Unicode line-breaking rules allow
// (libunibreak: between words in English, between characters in Chinese and Japanese, never
// before closing punctuation), measured with the face's shaping, then drawn line by line and
// colour run by colour run into an RGBA texture.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "toolkit/text/color_markup.h"

namespace koma::engine {
class Texture;
}

namespace koma::toolkit {

class FontFace;

enum class TextAlign { kLeft, kCenter, kRight };

struct TextLine {
  size_t begin = 0, end = 0;  // bytes of the plain text shown on the line
  int width = 0;              // pixels
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0, height = 0;  // of the whole text block, pixels
  int lineHeight = 0, lineGap = 0;
};

// Breaks `plain` into lines no wider than `maxWidth` (0 or less: only at line breaks of the
// text). A word wider than the whole width is broken between characters.
TextLayout LayoutText(const FontFace* face, std::string_view plain, int maxWidth, int lineGap);

// Draws the laid-out text into `out` (resized to the block), each line aligned within the
// block; unmarked text in `baseColor`. `greyed` draws every colour as its grey.
void RasterizeText(const FontFace& face, const MarkedText& text, const TextLayout& layout, engine::Color baseColor,
                   TextAlign align, bool greyed, engine::Texture& out);

}  // namespace koma::toolkit
