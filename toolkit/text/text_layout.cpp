// Line breaking with libunibreak and line-by-line rasterising through the font face.
#include "toolkit/text/text_layout.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

#include "engine/render/texture.h"
#include "toolkit/text/font_registry.h"

namespace koma::toolkit {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t TrimEnd(std::string_view text, size_t begin, size_t end) {
  while (end > begin && IsSpace(text[end - 1])) --end;
  return end;
}

// Length of the UTF-8 character starting at `text[i]`.
size_t CharLength(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return std::min(n, text.size() - i);
}

std::vector<char> BreakOpportunities(std::string_view text) {
  static std::once_flag ready;
  std::call_once(ready, [] { init_linebreak(); });
  std::vector<char> breaks(text.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), nullptr, breaks.data());
  return breaks;
}

class LineBreaker {
 public:
  LineBreaker(const FontFace& face, std::string_view text, int maxWidth, TextLayout& out)
      : face_(face), text_(text), maxWidth_(maxWidth), out_(out) {}

  void Run() {
    const std::vector<char> breaks = BreakOpportunities(text_);
    size_t segmentStart = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
      const char b = breaks[i];
      if (b != LINEBREAK_ALLOWBREAK && b != LINEBREAK_MUSTBREAK) continue;
      Place(segmentStart, i + 1);
      segmentStart = i + 1;
      if (b == LINEBREAK_MUSTBREAK && i + 1 < text_.size()) EndLine(i + 1);
    }
    if (segmentStart < text_.size()) Place(segmentStart, text_.size());
    EndLine(text_.size());
  }

 private:
  // Puts the segment [begin, end) on the current line, or on a new one when it does not fit.
  void Place(size_t begin, size_t end) {
    const size_t visibleEnd = TrimEnd(text_, begin, end);
    const int visible = face_.Measure(text_.substr(begin, visibleEnd - begin));
    if (maxWidth_ > 0 && lineWidth_ + visible > maxWidth_) {
      if (begin > lineStart_) EndLine(begin);
      if (visible > maxWidth_) return PlaceByCharacters(begin, end);
    }
    lineWidth_ += visibleEnd == end ? visible : face_.Measure(text_.substr(begin, end - begin));
  }

  // A segment wider than a whole line: as many characters per line as fit.
  void PlaceByCharacters(size_t begin, size_t end) {
    for (size_t i = begin; i < end;) {
      const size_t n = CharLength(text_, i);
      const int w = face_.Measure(text_.substr(i, n));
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
  }

  const FontFace& face_;
  std::string_view text_;
  int maxWidth_;
  TextLayout& out_;
  size_t lineStart_ = 0;
  int lineWidth_ = 0;
};

engine::Color Grey(engine::Color c) {
  const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}

// The colour runs of a line: the marked spans, and the base colour between them.
void ForEachRun(const MarkedText& text, const TextLine& line, engine::Color base, auto&& draw) {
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

TextLayout LayoutText(const FontFace* face, std::string_view plain, int maxWidth, int lineGap) {
  TextLayout layout;
  if (!face || plain.empty()) return layout;
  layout.lineHeight = face->lineHeight();
  layout.lineGap = lineGap;
  LineBreaker(*face, plain, maxWidth, layout).Run();
  for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
  const int n = static_cast<int>(layout.lines.size());
  layout.height = n * layout.lineHeight + std::max(0, n - 1) * lineGap;
  return layout;
}

void RasterizeText(const FontFace& face, const MarkedText& text, const TextLayout& layout, engine::Color baseColor,
                   TextAlign align, bool greyed, engine::Texture& out) {
  const int width = std::max(1, layout.width), height = std::max(1, layout.height);
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
  const std::string_view plain = text.plain;
  int y = 0;
  for (const TextLine& line : layout.lines) {
    const int x0 = align == TextAlign::kLeft     ? 0
                   : align == TextAlign::kCenter ? (width - line.width) / 2
                                                 : width - line.width;
    ForEachRun(text, line, baseColor, [&](size_t b, size_t e, engine::Color color) {
      // The run starts where the shaped line up to it ends.
      const int x = x0 + (b > line.begin ? face.Measure(plain.substr(line.begin, b - line.begin)) : 0);
      face.Render(plain.substr(b, e - b), greyed ? Grey(color) : color, rgba, width, height, x, y);
    });
    y += layout.lineHeight + layout.lineGap;
  }
  if (out.width() != width || out.height() != height) out.Resize(width, height);
  out.SetPixels(std::move(rgba));
}

}  // namespace koma::toolkit
