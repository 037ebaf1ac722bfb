// Table definitions and statement texts built from a record's column list, and the printed
// form of its column values.
#include "game/data/record_columns.h"

#include <iomanip>

namespace koma::game {

// Builds the SQL texts for a record's table and prints column values. The builders walk the column
// list in order, so a column's place in the list is also its place in a select result. ColumnIndex
// compares names exactly, case included, and answers -1 for an unknown one.
int TableInfo::ColumnIndex(std::string_view column) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == column) return int(i);
  return -1;
}

std::string_view DeclaredType(ColumnKind kind) { return kDeclaredTypes.Name(kind); }

std::string QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    // A quote inside the name is doubled, as SQL requires, so that it does not end the identifier
    // early.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CreateTableSql(const TableInfo& table) {
  std::string sql = "create table if not exists " + QuoteIdentifier(table.name) + " (";
  for (size_t i = 0; i < table.columns.size(); ++i) {
    const auto& c = table.columns[i];
    if (i) sql += ", ";
    sql += QuoteIdentifier(c.name);
    sql += ' ';
    // The first column becomes the key whatever its kind says.
    sql += i == 0 ? std::string("integer primary key autoincrement not null") : std::string(DeclaredType(c.kind));
  }
  return sql + ")";
}

std::string SelectSql(const TableInfo& table) {
  std::string sql = "select ";
  for (size_t i = 0; i < table.columns.size(); ++i) {
    if (i) sql += ", ";
    sql += QuoteIdentifier(table.columns[i].name);
  }
  return sql + " from " + QuoteIdentifier(table.name);
}

std::string InsertSql(const TableInfo& table, bool orReplace, bool withId) {
  std::string names, marks;
  // Without the id the loop starts at column 1 and SQLite assigns the key. For id, sysName and
  // value, parameter 1 is then sysName; with the id it is id.
  for (size_t i = withId ? 0 : 1; i < table.columns.size(); ++i) {
    if (!names.empty()) {
      names += ", ";
      marks += ", ";
    }
    names += QuoteIdentifier(table.columns[i].name);
    marks += '?';
  }
  return std::string(orReplace ? "insert or replace into " : "insert into ") + QuoteIdentifier(table.name) + " (" +
         names + ") values (" + marks + ")";
}

void PrintColumnValue(std::ostream& out, int value) { out << value; }
void PrintColumnValue(std::ostream& out, bool value) { out << (value ? "true" : "false"); }
void PrintColumnValue(std::ostream& out, float value) { out << value; }
// std::quoted also puts a backslash before quotes and backslashes inside the text.
void PrintColumnValue(std::ostream& out, const std::string& value) { out << std::quoted(value); }
void PrintColumnValue(std::ostream& out, const DateTime& value) { out << value.ToString(); }
void PrintColumnValue(std::ostream& out, const Blob& value) { out << '<' << value.size() << " bytes>"; }

}  // namespace koma::game
