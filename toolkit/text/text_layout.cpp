// Line breaking with libunibreak and line-by-line rasterising through the font face.
#include "toolkit/text/text_layout.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

#include "engine/render/texture.h"
#include "toolkit/text/font_registry.h"

namespace koma::toolkit {
namespace {

// Breaks plain text into lines by pixel width and draws them into a texture, whole or up to a
// revealed byte count. LayoutText runs a LineBreaker over libunibreak's break positions and
// records each line as a byte range without its trailing whitespace. TextRaster keeps its pixels
// between calls and resumes at the first line not yet complete, so layout, face and style must
// stay the same until Restart.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t TrimEnd(std::string_view text, size_t begin, size_t end) {
  while (end > begin && IsSpace(text[end - 1])) --end;
  return end;
}

// Length of the UTF-8 character starting at `text[i]`.
size_t CharLength(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  // The lead byte gives the length: 0xE4 >> 4 is 14, so 3 bytes. A stray continuation byte counts
  // as 1, so a caller's loop still advances, and the minimum below keeps a cut-off sequence inside
  // the text.
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return std::min(n, text.size() - i);
}

std::vector<char> BreakOpportunities(std::string_view text) {
  static std::once_flag ready;
  std::call_once(ready, [] { init_linebreak(); });
  std::vector<char> breaks(text.size());
  // One entry is written per byte; a break is reported at a character's last byte and means "after
  // this byte", hence the i + 1 in Run.
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), nullptr, breaks.data());
  return breaks;
}

// Fills lines greedily. Everything from lineStart_ to the segment being placed is on the current
// line, and lineWidth_ is the sum of separately measured pieces, used only to decide breaks;
// EndLine measures the finished line as one run.
class LineBreaker {
 public:
  LineBreaker(const FontFace& face, std::string_view text, int maxWidth, int maxLines, TextLayout& out)
      : face_(face), text_(text), maxWidth_(maxWidth), maxLines_(maxLines), out_(out) {}

  void Run() {
    const std::vector<char> breaks = BreakOpportunities(text_);
    size_t segmentStart = 0;
    for (size_t i = 0; i < text_.size() && !full_; ++i) {
      const char b = breaks[i];
      if (b != LINEBREAK_ALLOWBREAK && b != LINEBREAK_MUSTBREAK) continue;
      Place(segmentStart, i + 1);
      segmentStart = i + 1;
      // A forced break at the very end is left to the EndLine after the loop, so "a\n" makes one
      // line, not two.
      if (b == LINEBREAK_MUSTBREAK && i + 1 < text_.size() && !full_) EndLine(i + 1);
    }
    if (segmentStart < text_.size() && !full_) Place(segmentStart, text_.size());
    if (!full_) EndLine(text_.size());
    // If the layout stopped early, lineStart_ marks the leftover text; leftover whitespace alone
    // does not count as truncation.
    out_.truncated = TrimEnd(text_, lineStart_, text_.size()) > lineStart_;
  }

 private:
  // Puts the segment [begin, end) on the current line, or on a new one when it does not fit.
  void Place(size_t begin, size_t end) {
    if (full_) return;
    // Trailing spaces may hang over the edge. With maxWidth_ 100 and 60 used, a word of 40 plus a
    // space of 5 still fits, and lineWidth_ becomes 105, which sends the next visible segment to a
    // new line.
    const size_t visibleEnd = TrimEnd(text_, begin, end);
    const int visible = face_.Measure(text_.substr(begin, visibleEnd - begin));
    if (maxWidth_ > 0 && lineWidth_ + visible > maxWidth_) {
      // A segment that is first on its line must not end it, or an empty line would appear.
      if (begin > lineStart_) EndLine(begin);
      if (visible > maxWidth_) return PlaceByCharacters(begin, end);
    }
    lineWidth_ += visibleEnd == end ? visible : face_.Measure(text_.substr(begin, end - begin));
  }

  // A segment wider than a whole line: as many characters per line as fit.
  void PlaceByCharacters(size_t begin, size_t end) {
    for (size_t i = begin; i < end && !full_;) {
      const size_t n = CharLength(text_, i);
      const int w = face_.Measure(text_.substr(i, n));
      // With maxWidth_ 25 and characters of 10, the third starts a new line. The test against
      // lineStart_ gives each line at least one character however narrow the box, and spaces hang
      // over rather than start a line.
      if (lineWidth_ + w > maxWidth_ && i > lineStart_ && !IsSpace(text_[i])) EndLine(i);
      lineWidth_ += w;
      i += n;
    }
  }

  void EndLine(size_t next) {
    const size_t end = TrimEnd(text_, lineStart_, next);
    out_.lines.push_back({lineStart_, end, face_.Measure(text_.substr(lineStart_, end - lineStart_))});
    lineStart_ = next;
    lineWidth_ = 0;
    full_ = maxLines_ > 0 && static_cast<int>(out_.lines.size()) >= maxLines_;
  }

  const FontFace& face_;
  std::string_view text_;
  int maxWidth_, maxLines_;
  TextLayout& out_;
  bool full_ = false;  // maxLines_ lines are laid out
  size_t lineStart_ = 0;
  int lineWidth_ = 0;
};

engine::Color Grey(engine::Color c) {
  // The weights add up to 1, so white stays white, while pure red becomes 0.299.
  const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}

// The colour runs of a line: the marked spans, and the base colour between them.
void ForEachRun(const MarkedText& text, const TextLine& line, engine::Color base, auto&& draw) {
  // For a line [10, 20) with spans [5, 12) and [15, 30), this draws 10–12 coloured, 12–15 in the
  // base colour and 15–20 coloured. It relies on the spans being in order and not overlapping.
  size_t at = line.begin;
  for (const ColorSpan& span : text.spans) {
    if (span.end <= at || span.begin >= line.end) continue;
    const size_t b = std::max(span.begin, at), e = std::min(span.end, line.end);
    if (b > at) draw(at, b, base);
    draw(b, e, span.color);
    at = e;
  }
  if (at < line.end) draw(at, line.end, base);
}

}  // namespace

TextLayout LayoutText(const FontFace* face, std::string_view plain, int maxWidth, int lineGap, int maxLines) {
  TextLayout layout;
  if (!face || plain.empty()) return layout;
  layout.lineHeight = face->lineHeight();
  layout.lineGap = lineGap;
  LineBreaker(*face, plain, maxWidth, maxLines, layout).Run();
  for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
  const int n = static_cast<int>(layout.lines.size());
  // Gaps lie only between lines: 3 lines of 20 with a gap of 4 are 68 high.
  layout.height = n * layout.lineHeight + std::max(0, n - 1) * lineGap;
  return layout;
}

int LinesFitting(const FontFace& face, int lineGap, int height) {
  const int pitch = face.lineHeight() + lineGap;
  if (height < face.lineHeight()) return 0;
  // The last line needs no gap below it, so one is added to the height: with lines of 20 and a gap
  // of 4, 68 gives 72 / 24 = 3 and 67 gives 2. A negative gap can bring the pitch to 0 or less,
  // where division makes no sense.
  return pitch > 0 ? (height + lineGap) / pitch : 1;
}

void TextRaster::Draw(const FontFace& face, const MarkedText& text, const TextLayout& layout, const TextStyle& style,
                      size_t revealed, engine::Texture& out) {
  // Must be worked out before Begin, which resets fresh_ and revealed_.
  const bool whole = fresh_ || revealed < revealed_ || out.width() != width_ || out.height() != height_;
  if (fresh_ || revealed < revealed_) Begin(layout);
  const size_t firstLine = line_;
  size_t lastLine = layout.lines.size();  // of the lines drawn now; none yet
  while (line_ < layout.lines.size()) {
    const TextLine& line = layout.lines[line_];
    if (revealed <= line.begin) break;
    // Blending a partial line over itself would thicken its edges, so its rows are put back first.
    // They are saved only when a line is first drawn incomplete; one drawn whole at once is never
    // redrawn.
    if (linePartial_) RestoreRows();
    else if (revealed < line.end) SaveRows(LineTop(line_, layout), LineRows(face, layout));
    const size_t end = std::min(line.end, revealed);
    DrawLine(face, text, layout, style, end);
    lastLine = line_;
    linePartial_ = end < line.end;
    if (linePartial_) break;
    ++line_;
  }
  revealed_ = revealed;
  if (whole) {
    if (out.width() != width_ || out.height() != height_) out.Resize(width_, height_);
    out.SetPixels(pixels_);
  } else if (lastLine < layout.lines.size()) {
    // Only the rows of the lines drawn now changed, so only they go to the texture (and on to
    // the device), not the whole block each time a character is revealed.
    const int top = std::clamp(LineTop(firstLine, layout), 0, height_);
    const int bottom = std::clamp(LineTop(lastLine, layout) + LineRows(face, layout), top, height_);
    out.SetPixelRows(top, bottom - top, pixels_.data() + static_cast<size_t>(top) * width_ * 4);
  }
}

void TextRaster::Begin(const TextLayout& layout) {
  fresh_ = false;
  // At least one pixel each way, so an empty layout still yields a texture with a size.
  width_ = std::max(1, layout.width);
  height_ = std::max(1, layout.height);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  revealed_ = 0;
  line_ = 0;
  linePartial_ = false;
  savedRows_.clear();
}

int TextRaster::LineTop(size_t line, const TextLayout& layout) const {
  return static_cast<int>(line) * (layout.lineHeight + layout.lineGap);
}

int TextRaster::LineRows(const FontFace& face, const TextLayout& layout) {
  // Glyph rows can exceed the line height, so a line may reach into the next one's rows.
  return std::max(face.height(), layout.lineHeight);
}

void TextRaster::DrawLine(const FontFace& face, const MarkedText& text, const TextLayout& layout,
                          const TextStyle& style, size_t end) {
  const TextLine& line = layout.lines[line_];
  // Aligned by the full line's width, not the revealed part's, so characters do not shift as more
  // appear.
  const int x0 = style.align == TextAlign::kLeft     ? 0
                 : style.align == TextAlign::kCenter ? (width_ - line.width) / 2
                                                     : width_ - line.width;
  const int y = LineTop(line_, layout);
  const std::string_view plain = text.plain;
  ForEachRun(text, {line.begin, end, line.width}, style.baseColor, [&](size_t b, size_t e, engine::Color color) {
    // The run starts where the shaped line up to it ends.
    const int x = x0 + (b > line.begin ? face.Measure(plain.substr(line.begin, b - line.begin)) : 0);
    face.Render(plain.substr(b, e - b), style.greyed ? Grey(color) : color, pixels_, width_, height_, x, y);
  });
}

void TextRaster::SaveRows(int top, int rows) {
  // The copy includes whatever the line above left in these rows, which clearing them instead
  // would erase.
  savedTop_ = std::clamp(top, 0, height_);
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(savedTop_ * rowBytes);
  const auto last = pixels_.begin() + static_cast<std::ptrdiff_t>(std::min(height_, top + rows) * rowBytes);
  savedRows_.assign(first, std::max(first, last));
}

void TextRaster::RestoreRows() {
  std::copy(savedRows_.begin(), savedRows_.end(),
            pixels_.begin() + static_cast<std::ptrdiff_t>(savedTop_ * static_cast<size_t>(width_) * 4));
}

void RasterizeText(const FontFace& face, const MarkedText& text, const TextLayout& layout, const TextStyle& style,
                   engine::Texture& out) {
  // A new raster starts fresh, so the whole block is drawn and uploaded.
  TextRaster().Draw(face, text, layout, style, text.plain.size(), out);
}

}  // namespace koma::toolkit
