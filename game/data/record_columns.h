// How a record type maps to its table: every record lists its columns once, in order, with
// `template <class V> void Columns(V&& v)` calling v("name", field) for each field, and names its
// table in kTable. From that list come the table definitions, the select lists, the row mapping,
// the column descriptions the story tools work with, and a record's printed form (in test
// failures and logs).
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/data/date_time.h"

namespace koma::game {

using Blob = std::vector<uint8_t>;

enum class ColumnKind { kInteger, kBool, kReal, kText, kDateTime, kBlob };

// The SQL type each column kind is declared with in a table definition.
inline constexpr auto kDeclaredTypes = engine::MakeEnumNames<ColumnKind>({
    {ColumnKind::kInteger, "integer"},
    {ColumnKind::kBool, "integer"},
    {ColumnKind::kReal, "float"},
    {ColumnKind::kText, "varchar(140)"},
    {ColumnKind::kDateTime, "datetime"},
    {ColumnKind::kBlob, "blob"},
});

struct ColumnInfo {
  std::string name;
  ColumnKind kind;
};

struct TableInfo {
  std::string name;
  std::vector<ColumnInfo> columns;  // columns[0] is always "id"
  int ColumnIndex(std::string_view column) const;
};

template <class T>
constexpr ColumnKind KindOf() {
  if constexpr (std::is_same_v<T, bool>) return ColumnKind::kBool;
  else if constexpr (std::is_integral_v<T>) return ColumnKind::kInteger;
  else if constexpr (std::is_floating_point_v<T>) return ColumnKind::kReal;
  else if constexpr (std::is_same_v<T, std::string>) return ColumnKind::kText;
  else if constexpr (std::is_same_v<T, DateTime>) return ColumnKind::kDateTime;
  else {
    static_assert(std::is_same_v<T, Blob>, "unsupported column type");
    return ColumnKind::kBlob;
  }
}

// The declared SQL type of a column kind.
std::string_view DeclaredType(ColumnKind kind);

template <class R>
TableInfo TableOf() {
  TableInfo info{R::kTable, {}};
  R record{};
  record.Columns([&](const char* name, auto& field) {
    info.columns.push_back({name, KindOf<std::decay_t<decltype(field)>>()});
  });
  return info;
}

// "create table if not exists" for the table, with id as the auto-increment key.
std::string CreateTableSql(const TableInfo& table);
// "select <every column> from <table>", columns in record order.
std::string SelectSql(const TableInfo& table);
// "insert [or replace] into <table> (<columns>) values (?, …)", with or without the id.
std::string InsertSql(const TableInfo& table, bool orReplace, bool withId);
std::string QuoteIdentifier(std::string_view name);

// A visitor of column names and fields that does nothing: it only tells a record type apart.
struct IgnoreColumns {
  template <class T>
  void operator()(const char*, T&) const {}
};

// A type that names its table and lists its columns.
template <class R>
concept Record = requires(R& record) {
  { R::kTable } -> std::convertible_to<const char*>;
  record.Columns(IgnoreColumns{});
};

// True when every column of `a` equals the same column of `b`; what is not a column is not
// compared.
template <Record R>
bool SameColumns(const R& a, const R& b) {
  std::vector<const void*> theirs;
  const_cast<R&>(b).Columns([&](const char*, const auto& field) { theirs.push_back(&field); });
  bool same = true;
  size_t i = 0;
  const_cast<R&>(a).Columns([&](const char*, const auto& field) {
    same = same && field == *static_cast<const std::decay_t<decltype(field)>*>(theirs[i++]);
  });
  return same;
}

// One column value as a record prints it: texts quoted, truth values as true or false, a date
// in its stored form, a blob by its size.
void PrintColumnValue(std::ostream& out, int value);
void PrintColumnValue(std::ostream& out, bool value);
void PrintColumnValue(std::ostream& out, float value);
void PrintColumnValue(std::ostream& out, const std::string& value);
void PrintColumnValue(std::ostream& out, const DateTime& value);
void PrintColumnValue(std::ostream& out, const Blob& value);

// A record as its table and every column with its value, in column order:
// SaveInfo{id: 1, SaveCutNo: 3, SaveSceneName: "Harbour", ...}.
template <Record R>
std::ostream& operator<<(std::ostream& out, const R& record) {
  out << R::kTable << '{';
  const char* separator = "";
  const_cast<R&>(record).Columns([&](const char* name, const auto& field) {
    out << separator << name << ": ";
    PrintColumnValue(out, field);
    separator = ", ";
  });
  return out << '}';
}

}  // namespace koma::game
