// Text layout and rasterising: lines broken where the Unicode line-breaking rules allow
// (libunibreak: between words in English, between characters in Chinese and Japanese, never
// before closing punctuation), measured with the face's shaping, then drawn line by line and
// colour run by colour run into an RGBA texture. A text is laid out once, whole; TextRaster
// then draws as much of it as is revealed, and drawing more of it adds only the new part, so
// typing a line out costs what drawing it once does.
#pragma once

#include <cstdint>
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
  bool truncated = false;  // text was left over after the last line allowed
};

// Breaks `plain` into lines no wider than `maxWidth` (0 or less: only at line breaks of the
// text). A word wider than the whole width is broken between characters. With `maxLines`
// above 0 the layout stops after that many lines, so a text far too long for its box is
// measured only as far as the box reaches.
TextLayout LayoutText(const FontFace* face, std::string_view plain, int maxWidth, int lineGap, int maxLines = 0);
// How many lines of `face` with `lineGap` between them fit in `height` pixels.
int LinesFitting(const FontFace& face, int lineGap, int height);

struct TextStyle {
  engine::Color baseColor;  // of unmarked text
  TextAlign align = TextAlign::kLeft;
  bool greyed = false;  // every colour drawn as its grey
};

// The pixels of a laid-out text, its lines aligned within the block, drawn up to a revealed
// length of the plain text. Revealing more draws only the new characters: the lines already
// complete stay, and the line being revealed is drawn again over the rows it had before it was
// first drawn, so the pixels are exactly those of drawing the revealed text at once.
class TextRaster {
 public:
  // The text's first `revealed` plain bytes into `out` (resized to the block). Draws afresh
  // after Restart or when less is revealed than before. Between those, `out` must be the
  // texture the last Draw drew into: only the rows that changed are written into it.
  void Draw(const FontFace& face, const MarkedText& text, const TextLayout& layout, const TextStyle& style,
            size_t revealed, engine::Texture& out);
  // The next Draw starts from an empty block (the layout, the face or the style changed).
  void Restart() { fresh_ = true; }

 private:
  void Begin(const TextLayout& layout);
  void DrawLine(const FontFace& face, const MarkedText& text, const TextLayout& layout, const TextStyle& style,
                size_t end);
  int LineTop(size_t line, const TextLayout& layout) const;
  // How many rows from its top a line's glyphs may reach.
  static int LineRows(const FontFace& face, const TextLayout& layout);
  void SaveRows(int top, int rows);
  void RestoreRows();

  bool fresh_ = true;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  size_t revealed_ = 0;  // plain bytes drawn
  size_t line_ = 0;      // the first line not drawn whole
  bool linePartial_ = false;
  int savedTop_ = 0;
  std::vector<uint8_t> savedRows_;  // the rows of line_ as they were before it was first drawn
};

// Draws the whole laid-out text into `out` at once.
void RasterizeText(const FontFace& face, const MarkedText& text, const TextLayout& layout, const TextStyle& style,
                   engine::Texture& out);

}  // namespace koma::toolkit
