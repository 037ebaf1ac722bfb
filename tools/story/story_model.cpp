// Story rows: ordering, defaults, readers and diagnostic text.
#include "tools/story/story_model.h"

#include <algorithm>

namespace koma::tools {

// Rows are sorted by id, with equal ids keeping their order, and then read through accessors that
// give an empty or zero value when the stored kind doesn't fit. The sort needs an integer in
// column 0, since id() throws otherwise. CountsAsTextLine then decides which sorted rows advance
// TextNumbering.
void Story::SortById() {
  for (auto& table : rows)
    std::stable_sort(table.begin(), table.end(), [](const StoryRow& a, const StoryRow& b) { return a.id() < b.id(); });
}

const SourceLocation& StoryRow::WhereOf(int column) const {
  auto it = textsWhere.find(column);
  return it == textsWhere.end() ? where : it->second;
}

std::string Diagnostic::ToString() const { return engine::FormatSourceError(where, message); }

game::SqlValue DefaultValue(game::ColumnKind kind) {
  switch (kind) {
    case game::ColumnKind::kInteger:
    // Booleans are stored as integers, so IntOf reads them too.
    case game::ColumnKind::kBool: return int64_t(0);
    case game::ColumnKind::kReal: return 0.0;
    default: return std::string();
  }
}

const std::string& TextOf(const StoryRow& row, int column) {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  auto* text = std::get_if<std::string>(&row.values[size_t(column)]);
  return text ? *text : empty;
}

int64_t IntOf(const StoryRow& row, int column) {
  const auto& v = row.values[size_t(column)];
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  // Truncates toward zero: 2.9 gives 2, -2.9 gives -2.
  if (auto* d = std::get_if<double>(&v)) return int64_t(*d);
  return 0;
}

double RealOf(const StoryRow& row, int column) {
  const auto& v = row.values[size_t(column)];
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<int64_t>(&v)) return double(*i);
  return 0;
}

}  // namespace koma::tools

namespace koma::tools {

int LanguageOfCode(std::string_view code) {
  for (int l = 0; l < 4; ++l)
    if (code == kLanguageCodes[l]) return l;
  return -1;
}

bool CountsAsTextLine(const StoryRow& textRow) {
  for (int l = 0; l < 4; ++l) {
    const std::string& text = TextOf(textRow, DialogColumn(l));
    // One marker anywhere in one language's dialog excludes the whole row.
    if (text.find("SCENEINFO-") != std::string::npos || text.find("pass-") != std::string::npos) return false;
  }
  return true;
}

}  // namespace koma::tools
