// The lexical pieces of the story source shared by the compiler and the dumper: quoted texts
// with escapes, bare tokens, "key=value" fields, "|" cells, and the written form of a stored
// value of each column kind. What one side writes, the other reads back to the same value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/record_columns.h"
#include "game/data/sql_connection.h"

namespace koma::tools {

// A text as a double-quoted literal: \" \\ \n \r \t and \u{hex} for other control characters.
std::string Quote(std::string_view text);
// Reads a quoted literal starting at text[at] == '"'; sets `at` past the closing quote.
// Nothing (with `error` set) when it is not closed or has a bad escape.
std::optional<std::string> Unquote(std::string_view text, size_t& at, std::string& error);

// Whether `text` may be written bare as a field value (no quotes needed).
bool IsBareToken(std::string_view text);
// Whether `text` may be written as the plain rest of a text line (one line of it).
bool IsPlainLine(std::string_view text);

struct Field {
  std::string key;
  std::string value;
  bool quoted = false;
  bool hasValue = false;  // a word without "=" when false
};
// Splits "word key=value key=\"quoted value\"" into fields; nothing with `error` set on bad quoting.
std::optional<std::vector<Field>> SplitFields(std::string_view text, std::string& error);

// A text line's value: the rest of the line, trimmed, or a quoted literal.
std::optional<std::string> LineValue(std::string_view rest, std::string& error);
// "a | b | c" into its cells, each a line value (a quoted cell may hold "|").
std::optional<std::vector<std::string>> SplitCells(std::string_view rest, std::string& error);

// The written form of a stored value in a column of `kind` ("null" for NULL); nothing when the
// value's storage type cannot be written for that kind.
std::optional<std::string> FormatValue(const game::SqlValue& value, game::ColumnKind kind);
// Reads a field's value for a column of `kind`; nothing with `error` set when it does not parse.
std::optional<game::SqlValue> ParseValue(const Field& field, game::ColumnKind kind, std::string& error);

std::string_view TrimSpace(std::string_view text);

}  // namespace koma::tools
