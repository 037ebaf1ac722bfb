// Parsing the colour markup into plain text and coloured spans.
#include "toolkit/text/color_markup.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace koma::toolkit {
namespace {

constexpr std::string_view kOpen = "[color=#";
constexpr std::string_view kClose = "[/color]";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of an opening tag at the start of `text`, and the tag's length.
std::optional<engine::Color> OpeningTag(std::string_view text, size_t& length) {
  if (text.substr(0, kOpen.size()) != kOpen || text.size() < kOpen.size() + 7) return std::nullopt;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[kOpen.size() + 2 * i]), lo = HexDigit(text[kOpen.size() + 2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = hi * 16 + lo;
  }
  if (text[kOpen.size() + 6] != ']') return std::nullopt;
  length = kOpen.size() + 7;
  return engine::Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, 1};
}

// The length of the colour tag, opening or closing, at the start of `text`; 0 when none is.
size_t TagLength(std::string_view text) {
  size_t length = 0;
  if (OpeningTag(text, length)) return length;
  return text.substr(0, kClose.size()) == kClose ? kClose.size() : 0;
}

}  // namespace

MarkedText ParseColorMarkup(std::string_view text) {
  MarkedText out;
  out.plain.reserve(text.size());
  std::vector<engine::Color> stack;
  size_t spanStart = 0;
  // Closes the span of the colour on top of the stack at the present end of the plain text.
  auto flush = [&] {
    if (!stack.empty() && out.plain.size() > spanStart)
      out.spans.push_back({spanStart, out.plain.size(), stack.back()});
    spanStart = out.plain.size();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '[') {
      size_t length = 0;
      if (auto color = OpeningTag(text.substr(i), length)) {
        flush();
        stack.push_back(*color);
        out.tags.push_back({i, i + length, out.plain.size()});
        i += length;
        continue;
      }
      if (text.substr(i, kClose.size()) == kClose) {
        flush();
        if (!stack.empty()) stack.pop_back();
        out.tags.push_back({i, i + kClose.size(), out.plain.size()});
        i += kClose.size();
        continue;
      }
    }
    out.plain += text[i++];
  }
  flush();
  return out;
}

size_t PlainBytesBefore(const MarkedText& text, size_t markedBytes) {
  // The last tag that starts before the cut decides: the cut is inside it or after it.
  auto after = std::upper_bound(text.tags.begin(), text.tags.end(), markedBytes,
                                [](size_t at, const MarkupTag& tag) { return at <= tag.begin; });
  if (after == text.tags.begin()) return std::min(markedBytes, text.plain.size());
  const MarkupTag& tag = *std::prev(after);
  if (markedBytes <= tag.end) return tag.plainAt;
  return std::min(tag.plainAt + (markedBytes - tag.end), text.plain.size());
}

size_t CutOutsideTags(std::string_view text, size_t at) {
  at = std::min(at, text.size());
  // A tag is at most kOpen plus seven bytes long, so only the bytes just before `at` can start one.
  const size_t longest = kOpen.size() + 7;
  for (size_t start = at > longest ? at - longest : 0; start < at; ++start)
    if (text[start] == '[' && start + TagLength(text.substr(start)) > at) return start;
  return at;
}

}  // namespace koma::toolkit
