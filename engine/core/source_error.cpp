// Formatting source places and maker-facing errors, and finding the line of a byte offset.
#include "engine/core/source_error.h"

#include <algorithm>
#include <utility>

namespace koma::engine {
namespace {

// The maximum is taken while the offset is still signed. Cast first, -1 would become a huge size_t
// and land on the end of the text instead of its start.
size_t ClampOffset(std::string_view text, std::ptrdiff_t offset) {
  return std::min(text.size(), static_cast<size_t>(std::max<std::ptrdiff_t>(0, offset)));
}

}  // namespace

std::string FormatSourcePos(const SourcePos& pos) {
  std::string out = pos.file;
  // Without a line the column is dropped too, since it would mean nothing alone.
  if (out.empty() || pos.line <= 0) return out;
  out += ":" + std::to_string(pos.line);
  if (pos.column > 0) out += ":" + std::to_string(pos.column);
  return out;
}

std::string FormatSourceError(const SourcePos& pos, std::string_view message) {
  if (pos.file.empty()) return std::string(message);
  std::string out = FormatSourcePos(pos);
  out += ": ";
  out += message;
  return out;
}

int LineAt(std::string_view text, std::ptrdiff_t offset) {
  const size_t end = ClampOffset(text, offset);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

SourcePos PosAt(std::string file, std::string_view text, std::ptrdiff_t offset) {
  const size_t end = ClampOffset(text, offset);
  const size_t lineStart = text.substr(0, end).rfind('\n');
  // Subtracting the break's own index already gives a column from 1: in "ab\ncd" offset 4 has its
  // break at 2, so column 2.
  const size_t column = lineStart == std::string_view::npos ? end + 1 : end - lineStart;
  return {std::move(file), LineAt(text, offset), static_cast<int>(column)};
}

}  // namespace koma::engine
