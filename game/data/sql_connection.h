// One open SQLite database file, keyed with the encryption codec (unless the build is on plain
// SQLite), and its prepared statements, which are kept for the life of the connection.
// This is the only place of the game that talks to SQLite; DataService and the story tools
// reach the database through it. Errors throw DataServiceError with the file's path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace koma::game {

class DataServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Blob = std::vector<uint8_t>;
// A stored value as SQLite holds it: null, integer, real, text or blob.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, Blob>;

class SqlConnection;

// A prepared statement in use: bound, stepped, and reset with its bindings cleared when the
// use ends, so that no statement keeps a read open between two operations.
class SqlQuery {
 public:
  SqlQuery(SqlConnection& connection, sqlite3_stmt* statement);
  ~SqlQuery();
  SqlQuery(const SqlQuery&) = delete;
  SqlQuery& operator=(const SqlQuery&) = delete;

  // Parameters are numbered from 1.
  SqlQuery& Bind(int index, int64_t value);
  SqlQuery& Bind(int index, int value) { return Bind(index, int64_t(value)); }
  SqlQuery& Bind(int index, bool value) { return Bind(index, int64_t(value ? 1 : 0)); }
  SqlQuery& Bind(int index, double value);
  SqlQuery& Bind(int index, float value) { return Bind(index, double(value)); }
  SqlQuery& Bind(int index, std::string_view value);
  SqlQuery& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
  SqlQuery& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
  SqlQuery& Bind(int index, const Blob& value);
  // Binds a stored value without copying it: `value` must outlive the query's steps.
  SqlQuery& Bind(int index, const SqlValue& value);
  SqlQuery& BindNull(int index);

  // Steps once: true when a row is ready, false when done.
  bool Step();
  // Steps to the end (for writes).
  void Run();

  int ColumnCount() const;
  bool IsNull(int column) const;
  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  Blob BlobValue(int column) const;
  SqlValue Value(int column) const;

 private:
  SqlConnection& connection_;
  sqlite3_stmt* statement_;
};

struct SqlOpenOptions {
  std::string keyText;  // the codec key text; ignored on plain SQLite
  int busyTimeoutMs = 100;
  // Journal mode and sync level set at open ("" leaves the file's own).
  std::string journalMode;
  std::string synchronous;
};

class SqlConnection {
 public:
  // Opens `path` for reading and writing (created when absent), keys it and reads the schema
  // once, so that a wrong key or a damaged file fails here with a clear message.
  SqlConnection(std::filesystem::path path, const SqlOpenOptions& options);
  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Runs statements without parameters (schema changes, pragmas).
  void Execute(const std::string& sql);
  // The statement for `sql`, prepared on first use and reused afterwards.
  SqlQuery Query(const std::string& sql);
  int64_t LastInsertRowId() const;
  int Changes() const;
  bool TableExists(const std::string& table);
  // Column names of a table in their stored order (empty when the table does not exist).
  std::vector<std::string> TableColumns(const std::string& table);
  // Closes now; later use throws.
  void Close();

  // Throws DataServiceError for an SQLite result code that is not a success.
  [[noreturn]] void Fail(int resultCode, std::string_view doing) const;
  void Check(int resultCode, std::string_view doing) const;

  // Whether this build keys its databases (false on plain SQLite).
  static bool KeyedBuild();

  // Runs `replace` (which swaps the file at `path` for another) unless a connection of this
  // process has that file open, and keeps connections from opening it while it runs: a file
  // replaced under an open connection would leave it reading the old file's pages mixed with the
  // new one's. Whether it ran. Safe from any thread.
  static bool ReplaceUnlessOpen(const std::filesystem::path& path, const std::function<void()>& replace);

  // Runs `body` in one transaction: every write in it lands whole or not at all.
  template <class F>
  void InTransaction(F&& body) {
    Execute("savepoint koma_write");
    try {
      body();
    } catch (...) {
      Execute("rollback to koma_write");
      Execute("release koma_write");
      throw;
    }
    Execute("release koma_write");
  }

 private:
  void Key(const SqlOpenOptions& options);
  sqlite3* db_ = nullptr;
  bool counted_ = false;  // counted among this process's open files
  std::filesystem::path path_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace koma::game
