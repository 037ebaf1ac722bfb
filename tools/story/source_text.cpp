// Quoting, tokens, fields, cells and value forms of the story source.
#include "tools/story/source_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "game/data/story/dialog_markers.h"

namespace koma::tools {
namespace {

// The six ASCII blanks are tested by hand, so the result does not hang on the locale, and bytes of
// 0x80 and up do not count as spaces.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
// The cast matters where `char` is signed: a byte such as 0xe3 would be negative there, pass the
// `< 0x20` test and be taken for a control character.
bool IsControl(char c) { return (unsigned char)c < 0x20 || c == 0x7f; }

// The whole text has to be a number: "12x" leaves `end` short of the end and gives nothing, as
// does a value outside 64 bits. `from_chars` takes no leading "+", so one is removed first.
std::optional<int64_t> ParseInt64(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the infinities in the spelling FormatValue writes them; the rest is left to the game's own
// decimal parser.
std::optional<double> ParseReal(std::string_view text) {
  if (text == "inf" || text == "+inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  return game::ParseDecimalReal(text);
}

}  // namespace

// Returns a view into the caller's characters, so it lives only as long as they do. A text of
// blanks alone comes back empty.
std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (IsControl(c)) {
          static const char* hex = "0123456789abcdef";
          out += "\\u{";
          out += hex[(unsigned char)c >> 4];
          out += hex[c & 15];
          out += "}";
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// `text[at]` must be the opening quote; it is skipped unchecked. `at` moves only on success, so
// after a failure it still marks where the literal began.
std::optional<std::string> Unquote(std::string_view text, size_t& at, std::string& error) {
  std::string out;
  for (size_t i = at + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      at = i + 1;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // Leaves the loop, not a switch: a backslash as the last character ends in the "not closed"
    // error below.
    if (++i == text.size()) break;
    switch (text[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        auto close = text.find('}', i);
        unsigned code = 0;
        bool ok = i + 1 < text.size() && text[i + 1] == '{' && close != std::string_view::npos && close > i + 2 &&
                  close - i - 2 <= 2;
        if (ok) {
          auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + close, code, 16);
          ok = ec == std::errc() && end == text.data() + close;
        }
        if (!ok) {
          error = "bad escape \\u: write \\u{XX} with one or two hexadecimal digits";
          return std::nullopt;
        }
        // Two hex digits reach at most 0xff, so the code fits the one byte appended. `i` then
        // rests on the "}", and the loop's own step passes it.
        out += char(code);
        i = close;
        break;
      }
      default: error = std::string("unknown escape \\") + text[i] + " in a quoted text"; return std::nullopt;
    }
  }
  error = "quoted text is not closed";
  return std::nullopt;
}

// "null" is refused because ParseValue reads the bare word as NULL, and a quote because
// SplitFields rejects it in a bare value. "=" may stay: in `k=a=b` the value is "a=b".
bool IsBareToken(std::string_view text) {
  if (text.empty() || text == "null") return false;
  for (char c : text)
    if (IsSpace(c) || IsControl(c) || c == '"') return false;
  return true;
}

// A leading quote is refused because LineValue could take it for a literal, and blanks at either
// end because trimming would drop them. An empty text passes.
bool IsPlainLine(std::string_view text) {
  for (char c : text)
    if (IsControl(c)) return false;
  if (!text.empty() && (IsSpace(text.front()) || IsSpace(text.back()) || text.front() == '"')) return false;
  return true;
}

// `move id=7 note="a b"` gives a word without a value, then id with "7" and note with "a b". A
// blank text gives an empty list, not an error.
std::optional<std::vector<Field>> SplitFields(std::string_view text, std::string& error) {
  std::vector<Field> fields;
  size_t i = 0;
  while (true) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size()) return fields;
    Field field;
    size_t start = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '"') ++i;
    field.key = std::string(text.substr(start, i - start));
    if (i < text.size() && text[i] == '"') {
      error = "a quoted text must follow \"name=\"";
      return std::nullopt;
    }
    if (i < text.size() && text[i] == '=') {
      field.hasValue = true;
      ++i;
      if (i < text.size() && text[i] == '"') {
        auto value = Unquote(text, i, error);
        if (!value) return std::nullopt;
        // Without this check `a="x"b` would quietly split into two fields.
        if (i < text.size() && !IsSpace(text[i])) {
          error = "a space must follow the quoted value of " + field.key;
          return std::nullopt;
        }
        field.value = *value;
        field.quoted = true;
      } else {
        // A bare value runs to the next blank and may be empty: `k=` has `hasValue` set and an
        // empty value.
        size_t valueStart = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        field.value = std::string(text.substr(valueStart, i - valueStart));
        if (field.value.find('"') != std::string::npos) {
          error = "a value holding a quote must be written as a quoted text";
          return std::nullopt;
        }
      }
    }
    if (field.key.empty()) {
      error = "a field needs a name before \"=\"";
      return std::nullopt;
    }
    fields.push_back(std::move(field));
  }
}

namespace {

// Whether the quoted literal at text[at] is one the format reads as such: it is empty, uses an
// escape or holds what a plain text cannot (spaces at either end, control characters, a "|"
// where cells are split); one left open is read so too, to be reported. Quotes around a text
// that needs none belong to the text: `en: "Hello."` shows them, as the maker meant.
bool IsFormatLiteral(std::string_view text, size_t at, bool inCell) {
  size_t close = at + 1;
  bool escaped = false;
  for (; close < text.size() && text[close] != '"'; ++close) {
    // Steps over the character after a backslash, so that `\"` does not count as the closing
    // quote.
    if (text[close] != '\\') continue;
    escaped = true;
    ++close;
  }
  if (close >= text.size()) return true;
  const std::string_view inside = text.substr(at + 1, close - at - 1);
  return inside.empty() || escaped || !IsPlainLine(inside) || (inCell && inside.find('|') != std::string_view::npos);
}

}  // namespace

// `"Hi," she said` stays as typed, quotes included, since "Hi," needs no quoting; `" Hi"` is a
// literal and yields the text with its leading space.
std::optional<std::string> LineValue(std::string_view rest, std::string& error) {
  rest = TrimSpace(rest);
  if (rest.empty() || rest.front() != '"' || !IsFormatLiteral(rest, 0, false)) return std::string(rest);
  size_t at = 0;
  auto value = Unquote(rest, at, error);
  if (!value) return std::nullopt;
  if (!TrimSpace(rest.substr(at)).empty()) {
    error =
        "text after the closing quote: a quoted text stands alone (a text that begins with a quote is "
        "written \"\\\"...\")";
    return std::nullopt;
  }
  return value;
}

// Cells are counted by their separators: an empty text gives one empty cell, and "a |" gives "a"
// and an empty one.
std::optional<std::vector<std::string>> SplitCells(std::string_view rest, std::string& error) {
  std::vector<std::string> cells;
  size_t i = 0;
  while (true) {
    while (i < rest.size() && IsSpace(rest[i])) ++i;
    if (i < rest.size() && rest[i] == '"' && IsFormatLiteral(rest, i, true)) {
      auto cell = Unquote(rest, i, error);
      if (!cell) return std::nullopt;
      cells.push_back(*cell);
      while (i < rest.size() && IsSpace(rest[i])) ++i;
      if (i < rest.size() && rest[i] != '|') {
        error = "text after the closing quote of a cell";
        return std::nullopt;
      }
    } else {
      size_t end = rest.find('|', i);
      cells.emplace_back(TrimSpace(rest.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i)));
      i = end == std::string_view::npos ? rest.size() : end;
    }
    // Tested before the "|" is passed, so that a trailing "|" goes round once more and adds its
    // empty cell.
    if (i >= rest.size()) return cells;
    ++i;  // the "|"
  }
}

std::optional<std::string> FormatValue(const game::SqlValue& value, game::ColumnKind kind) {
  using game::ColumnKind;
  if (std::holds_alternative<std::monostate>(value)) return "null";
  if (auto* text = std::get_if<std::string>(&value)) {
    // Text in a number or bool column is quoted even when it is a plain word, because the quotes
    // are what makes ParseValue keep it as text.
    bool bare = (kind == ColumnKind::kText || kind == ColumnKind::kDateTime) && IsBareToken(*text);
    return bare ? *text : Quote(*text);
  }
  if (auto* i = std::get_if<int64_t>(&value)) {
    if (kind == ColumnKind::kBool && (*i == 0 || *i == 1)) return std::string(*i ? "true" : "false");
    // Written bare, a number in a text column would read back as a string, so it has no form here.
    if (kind == ColumnKind::kText || kind == ColumnKind::kDateTime) return std::nullopt;
    return std::to_string(*i);
  }
  if (auto* d = std::get_if<double>(&value)) {
    if (kind == ColumnKind::kText || kind == ColumnKind::kDateTime) return std::nullopt;
    // Handled before the ".0" step below, which would otherwise turn "inf" into "inf.0" in an
    // integer column.
    if (std::isinf(*d)) return std::string(*d > 0 ? "inf" : "-inf");
    char buf[64];
    // `to_chars` writes the shortest form that reads back to the same double. 3.0 comes out as
    // "3", which stays so in a real column and becomes "3.0" in an integer one.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    std::string out(buf, end);
    // A real in an integer column is written so that it does not read back as an integer.
    if (kind != ColumnKind::kReal && out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
  }
  return std::nullopt;  // blobs have no written form in the story source
}

std::optional<game::SqlValue> ParseValue(const Field& field, game::ColumnKind kind, std::string& error) {
  using game::ColumnKind;
  if (!field.hasValue) {
    error = "\"" + field.key + "\" needs a value: " + field.key + "=...";
    return std::nullopt;
  }
  // Tested before the "null" line, so `x="null"` is the text and `x=null` is NULL. A quoted value
  // is text for every column kind.
  if (field.quoted) return game::SqlValue(field.value);
  if (field.value == "null") return game::SqlValue(std::monostate{});
  switch (kind) {
    case ColumnKind::kText:
    case ColumnKind::kDateTime: return game::SqlValue(field.value);
    case ColumnKind::kBool:
      if (field.value == "true") return game::SqlValue(int64_t(1));
      if (field.value == "false") return game::SqlValue(int64_t(0));
      [[fallthrough]];
    case ColumnKind::kInteger:
      // Integers are tried first, so 3 stays an integer and 3.5 is kept as a real. Bool columns
      // fall through to here, so a stored 2 can be written too.
      if (auto i = ParseInt64(field.value)) return game::SqlValue(*i);
      if (auto d = ParseReal(field.value)) return game::SqlValue(*d);
      error =
          field.key + "=" + field.value + ": expected " + (kind == ColumnKind::kBool ? "true or false" : "an integer");
      return std::nullopt;
    case ColumnKind::kReal:
      if (auto d = ParseReal(field.value)) return game::SqlValue(*d);
      error = field.key + "=" + field.value + ": expected a number";
      return std::nullopt;
    case ColumnKind::kBlob: break;
  }
  error = field.key + " cannot be written in the story source";
  return std::nullopt;
}

}  // namespace koma::tools
