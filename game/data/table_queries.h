// TableQueries: the record-level reads and writes every query class of a database is built
// from, over one open connection. A record type lists its columns once (record_columns.h); from
// that list come its table, its select, its row mapping and its binding, so a query class only
// says which rows it wants. Statements are those of the connection, prepared once for its life.
// Errors of the database throw DataServiceError from the connection. Main thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/record_columns.h"
#include "game/data/sql_connection.h"

namespace koma::game {

namespace detail {

inline void Assign(SqlQuery& q, int i, int& field) { field = int(q.Int(i)); }
inline void Assign(SqlQuery& q, int i, bool& field) { field = q.Int(i) != 0; }
inline void Assign(SqlQuery& q, int i, float& field) { field = float(q.Real(i)); }
inline void Assign(SqlQuery& q, int i, std::string& field) { field = q.Text(i); }
inline void Assign(SqlQuery& q, int i, Blob& field) { field = q.BlobValue(i); }
inline void Assign(SqlQuery& q, int i, DateTime& field) {
  field = DateTime::Parse(q.Text(i)).value_or(DateTime::MinValue());
}

inline void BindField(SqlQuery& q, int i, const DateTime& field) { q.Bind(i, field.ToString()); }
template <class T>
void BindField(SqlQuery& q, int i, const T& field) {
  q.Bind(i, field);
}

template <class... Args>
void BindAll(SqlQuery& q, const Args&... args) {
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

class TableQueries {
 public:
  explicit TableQueries(SqlConnection& connection) : connection_(connection) {}

  SqlConnection& connection() const { return connection_; }

  // The first row of R that `whereAndOrder` selects, its `?` bound to `args` in order.
  template <class R, class... Args>
  std::optional<R> One(const std::string& whereAndOrder, const Args&... args) const;
  template <class R, class... Args>
  std::vector<R> All(const std::string& whereAndOrder, const Args&... args) const;
  template <class... Args>
  int Count(const std::string& table, const std::string& where, const Args&... args) const;
  // Writes `record`; with `orReplace` its id replaces any row that has it, otherwise the
  // database hands out the id. Returns the id written.
  template <class R>
  int Write(const R& record, bool orReplace) const;

  // Creates the table of record R if absent; an existing table keeps its rows and gets any
  // column of R that it lacks.
  template <class R>
  void CreateTable() const;
  // CreateTable, then `fill` on a table without rows, in one transaction: a new file gets its
  // first rows, one already filled keeps its own.
  template <class R>
  void CreateTableFilledBy(const std::function<void()>& fill) const;
  // Drops the table of R and lays it anew with `create`, in one transaction.
  template <class R>
  void ResetTable(const std::function<void()>& create) const;

 private:
  template <class R>
  static R Read(SqlQuery& query);

  SqlConnection& connection_;
};

template <class R>
R TableQueries::Read(SqlQuery& query) {
  R record{};
  int i = 0;
  record.Columns([&](const char*, auto& field) { detail::Assign(query, i++, field); });
  return record;
}

template <class R, class... Args>
std::optional<R> TableQueries::One(const std::string& whereAndOrder, const Args&... args) const {
  auto q = connection_.Query(detail::SelectAll<R>() + " " + whereAndOrder + " limit 1");
  detail::BindAll(q, args...);
  if (!q.Step()) return std::nullopt;
  return Read<R>(q);
}

template <class R, class... Args>
std::vector<R> TableQueries::All(const std::string& whereAndOrder, const Args&... args) const {
  auto q = connection_.Query(detail::SelectAll<R>() + " " + whereAndOrder);
  detail::BindAll(q, args...);
  std::vector<R> rows;
  while (q.Step()) rows.push_back(Read<R>(q));
  return rows;
}

template <class... Args>
int TableQueries::Count(const std::string& table, const std::string& where, const Args&... args) const {
  auto q = connection_.Query("select count(*) from " + QuoteIdentifier(table) + " " + where);
  detail::BindAll(q, args...);
  return q.Step() ? int(q.Int(0)) : 0;
}

template <class R>
int TableQueries::Write(const R& record, bool orReplace) const {
  static const std::string replacing = InsertSql(detail::Table<R>(), true, true);
  static const std::string inserting = InsertSql(detail::Table<R>(), false, false);
  auto q = connection_.Query(orReplace ? replacing : inserting);
  int i = 1;
  const_cast<R&>(record).Columns([&](const char* name, auto& field) {
    if (orReplace || std::string_view(name) != "id") detail::BindField(q, i++, field);
  });
  q.Run();
  return orReplace ? record.id : int(connection_.LastInsertRowId());
}

template <class R>
void TableQueries::CreateTable() const {
  const TableInfo& table = detail::Table<R>();
  connection_.Execute(CreateTableSql(table));
  auto existing = connection_.TableColumns(table.name);
  for (const auto& column : table.columns) {
    if (std::find(existing.begin(), existing.end(), column.name) != existing.end()) continue;
    // Rows written before the column existed read it as nothing: 0 or the empty text.
    bool textual = column.kind == ColumnKind::kText || column.kind == ColumnKind::kDateTime;
    connection_.Execute("alter table " + QuoteIdentifier(table.name) + " add column " + QuoteIdentifier(column.name) +
                        " " + std::string(DeclaredType(column.kind)) +
                        (column.kind == ColumnKind::kBlob ? ""
                         : textual                        ? " default ''"
                                                          : " default 0"));
  }
}

template <class R>
void TableQueries::CreateTableFilledBy(const std::function<void()>& fill) const {
  connection_.InTransaction([&] {
    CreateTable<R>();
    if (Count(R::kTable, "") == 0) fill();
  });
}

template <class R>
void TableQueries::ResetTable(const std::function<void()>& create) const {
  connection_.InTransaction([&] {
    connection_.Execute("drop table if exists " + QuoteIdentifier(R::kTable));
    create();
  });
}

}  // namespace koma::game
