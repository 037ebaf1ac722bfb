// How a record type maps to its table: every record lists its columns once, in order, with
// `template <class V> void Columns(V&& v)` calling v("name", field) for each field, and names its
// table in kTable. From that list come the table definitions, the select lists, the row mapping
// and the column descriptions the story tools work with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/date_time.h"

namespace koma::game {

using Blob = std::vector<uint8_t>;

enum class ColumnKind { kInteger, kBool, kReal, kText, kDateTime, kBlob };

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

}  // namespace koma::game
