// DataService's generic row mapping and queries, shared by its source files (internal).
#pragma once

#include <algorithm>

#include "game/data/data_service.h"

namespace koma::game {

namespace detail {

// Maps record structs to table rows and back by position. A record's Columns visitor presents its
// fields in turn: Assign fills them from result columns, BindField hands them to statement
// parameters. The query templates join the cached column select with the caller's clause, bind the
// arguments, step and build records through Read, so Columns must visit fields in the order the
// generated SQL lists them.
inline void Assign(SqlQuery& q, int i, int& field) { field = int(q.Int(i)); }
inline void Assign(SqlQuery& q, int i, bool& field) { field = q.Int(i) != 0; }
inline void Assign(SqlQuery& q, int i, float& field) { field = float(q.Real(i)); }
inline void Assign(SqlQuery& q, int i, std::string& field) { field = q.Text(i); }
inline void Assign(SqlQuery& q, int i, Blob& field) { field = q.BlobValue(i); }
// Text that does not parse, such as the '' default of a date column added later, becomes
// 0001-01-01 00:00:00 instead of failing the read.
inline void Assign(SqlQuery& q, int i, DateTime& field) {
  field = DateTime::Parse(q.Text(i)).value_or(DateTime::MinValue());
}

// Overload resolution prefers this non-template for a DateTime, so dates are bound as their stored
// text.
inline void BindField(SqlQuery& q, int i, const DateTime& field) { q.Bind(i, field.ToString()); }
template <class T>
void BindField(SqlQuery& q, int i, const T& field) {
  q.Bind(i, field);
}

template <class... Args>
void BindAll(SqlQuery& q, const Args&... args) {
  // Parameters count from 1, and the comma fold runs left to right, so the arguments meet the ?
  // marks in order.
  int i = 1;
  (BindField(q, i++, args), ...);
}

template <class R>
const TableInfo& Table() {
  static const TableInfo table = TableOf<R>();
  return table;
}

// The select of every column of R, quoted once: a query's text is this and its clause, and
// it is the key of the prepared statement, so the columns are not listed again on every call.
template <class R>
const std::string& SelectAll() {
  static const std::string sql = SelectSql(Table<R>());
  return sql;
}

}  // namespace detail

template <class R>
R DataService::Read(SqlQuery& query) {
  R record{};
  // Result columns count from 0, unlike bound parameters.
  int i = 0;
  record.Columns([&](const char*, auto& field) { detail::Assign(query, i++, field); });
  // The constexpr test keeps other record types from needing a langStore member.
  if constexpr (std::is_same_v<R, directorText>) record.langStore = prefs_;
  return record;
}

template <class R, class... Args>
std::optional<R> DataService::One(const std::string& whereAndOrder, const Args&... args) {
  // The clause goes into the SQL as it stands, so values belong in args. It must not bring its own
  // limit, and when several rows match, its order decides which one is returned.
  auto q = _connection->Query(detail::SelectAll<R>() + " " + whereAndOrder + " limit 1");
  detail::BindAll(q, args...);
  if (!q.Step()) return std::nullopt;
  return Read<R>(q);
}

template <class R, class... Args>
std::vector<R> DataService::All(const std::string& whereAndOrder, const Args&... args) {
  auto q = _connection->Query(detail::SelectAll<R>() + " " + whereAndOrder);
  detail::BindAll(q, args...);
  std::vector<R> rows;
  while (q.Step()) rows.push_back(Read<R>(q));
  return rows;
}

template <class... Args>
int DataService::Count(const std::string& table, const std::string& where, const Args&... args) {
  auto q = _connection->Query("select count(*) from " + QuoteIdentifier(table) + " " + where);
  detail::BindAll(q, args...);
  return q.Step() ? int(q.Int(0)) : 0;
}

template <class R>
std::optional<R> DataService::CutRow(int idx) {
  return One<R>("where id = ?", idx);
}

template <class R>
std::optional<R> DataService::LastCutRow(int idx) {
  // The qualifying row with the greatest id, fetched directly from the key's end.
  return One<R>("where id <= ? order by id desc", idx);
}

// With orReplace the record's own id is written and returned; without it the id is left out and
// the one the database assigned is returned.
template <class R>
int DataService::Write(const R& record, bool orReplace) {
  static const std::string replacing = InsertSql(detail::Table<R>(), true, true);
  static const std::string inserting = InsertSql(detail::Table<R>(), false, false);
  auto q = _connection->Query(orReplace ? replacing : inserting);
  int i = 1;
  const_cast<R&>(record).Columns([&](const char* name, auto& field) {
    // A skipped id does not advance i, so the numbering has no gap: with id visited first, the
    // next field is parameter 2 when replacing and 1 when inserting.
    if (orReplace || std::string_view(name) != "id") detail::BindField(q, i++, field);
  });
  q.Run();
  return orReplace ? record.id : int(_connection->LastInsertRowId());
}

template <class R>
void DataService::CreateTable() {
  const TableInfo& table = detail::Table<R>();
  _connection->Execute(CreateTableSql(table));
  auto existing = _connection->TableColumns(table.name);
  for (const auto& column : table.columns) {
    // Only columns missing by exact name are added; extra ones in the file stay untouched.
    if (std::find(existing.begin(), existing.end(), column.name) != existing.end()) continue;
    // Rows written before the column existed read it as nothing: 0 or the empty text.
    bool textual = column.kind == ColumnKind::kText || column.kind == ColumnKind::kDateTime;
    _connection->Execute("alter table " + QuoteIdentifier(table.name) + " add column " +
                         QuoteIdentifier(column.name) + " " + std::string(DeclaredType(column.kind)) +
                         (column.kind == ColumnKind::kBlob ? "" : textual ? " default ''" : " default 0"));
  }
}

template <class R>
void DataService::ResetTable(const std::function<void()>& create) {
  // The drop and the work of create share one transaction.
  _connection->InTransaction([&] {
    _connection->Execute("drop table if exists " + QuoteIdentifier(R::kTable));
    create();
  });
}

}  // namespace koma::game
