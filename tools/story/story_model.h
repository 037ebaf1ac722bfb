// A story script held in memory by the tools: the rows of every story table as stored values,
// each with the source line it came from (when it came from a source), and the diagnostics the
// tools report as "file:line: message".
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/source_error.h"
#include "game/data/sql_connection.h"
#include "tools/story/story_schema.h"

namespace koma::tools {

// A row's place in the story source; its file is empty when the row came from a database.
using SourceLocation = engine::SourcePos;

struct StoryRow {
  std::vector<game::SqlValue> values;  // one per column of the table, in schema order
  SourceLocation where;
  std::map<int, SourceLocation> textsWhere;  // the line that gave each text column, from a source
  int64_t id() const { return std::get<int64_t>(values[0]); }
  // Where the text of `column` was given: its own line, else the row's.
  const SourceLocation& WhereOf(int column) const;
};

struct Story {
  // rows[t] belongs to StoryTables()[t]; each table's rows are kept sorted by id.
  std::vector<std::vector<StoryRow>> rows = std::vector<std::vector<StoryRow>>(StoryTables().size());
  // Tables present in the database even without rows (from a database only).
  std::vector<bool> present = std::vector<bool>(StoryTables().size(), false);
  void SortById();
};

struct Diagnostic {
  Diagnostic(SourceLocation where_, std::string message_) : where(std::move(where_)), message(std::move(message_)) {}
  SourceLocation where;
  std::string message;
  std::string ToString() const;  // "file:line: message", or the message alone without a file
};

// The default value of a column kind: 0, false, 0.0 or the empty text.
game::SqlValue DefaultValue(game::ColumnKind kind);
// Text of a row's column for reading (empty when it is not text).
const std::string& TextOf(const StoryRow& row, int column);
int64_t IntOf(const StoryRow& row, int column);
double RealOf(const StoryRow& row, int column);

}  // namespace koma::tools

namespace koma::tools {

// Columns of directorText's texts for language index 0..3 (simplified Chinese, traditional
// Chinese, English, Japanese) and the language codes the source writes them with.
inline constexpr const char* kLanguageCodes[4] = {"zhs", "zht", "en", "jp"};
inline int NameColumn(int language) { return 4 + 2 * language; }
inline int DialogColumn(int language) { return 5 + 2 * language; }
inline constexpr int kTextNoColumn = 1;
// The language index of a code ("en" → 2), or -1.
int LanguageOfCode(std::string_view code);

// Whether a directorText row is a line that counts for the text numbers: one whose texts hold
// neither a scene marker nor a pass marker in any language.
bool CountsAsTextLine(const StoryRow& textRow);
// The text numbering of the compiler, over rows in id order: counted lines get 0, 1, 2, …, other
// rows -1; a row that states its own number keeps it and takes no number from the count.
class TextNumbering {
 public:
  // The number the next row would get by itself.
  int64_t Automatic(const StoryRow& textRow) const { return CountsAsTextLine(textRow) ? next_ : -1; }
  // Moves past a row: an automatic number is taken, a stated one is not.
  void Pass(const StoryRow& textRow, bool stated) {
    if (!stated && CountsAsTextLine(textRow)) ++next_;
  }

 private:
  int64_t next_ = 0;
};

}  // namespace koma::tools
