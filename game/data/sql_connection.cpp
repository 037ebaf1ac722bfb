// SqlConnection and SqlQuery on SQLCipher (or plain SQLite when the build asks for it).
#include "game/data/sql_connection.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#ifdef KOMA_PLAIN_SQLITE
#include <sqlite3.h>
#else
#include <sqlcipher/sqlite3.h>
#endif

#include "engine/core/assets.h"
#include "game/data/key_derivation.h"

namespace koma::game {

SqlQuery::SqlQuery(SqlConnection& connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

SqlQuery::~SqlQuery() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

SqlQuery& SqlQuery::Bind(int index, int64_t value) {
  connection_.Check(sqlite3_bind_int64(statement_, index, value), "binding a value");
  return *this;
}
SqlQuery& SqlQuery::Bind(int index, double value) {
  connection_.Check(sqlite3_bind_double(statement_, index, value), "binding a value");
  return *this;
}
SqlQuery& SqlQuery::Bind(int index, std::string_view value) {
  connection_.Check(sqlite3_bind_text(statement_, index, value.data(), int(value.size()), SQLITE_TRANSIENT),
                    "binding a value");
  return *this;
}
SqlQuery& SqlQuery::Bind(int index, const Blob& value) {
  connection_.Check(sqlite3_bind_blob(statement_, index, value.data(), int(value.size()), SQLITE_TRANSIENT),
                    "binding a value");
  return *this;
}
SqlQuery& SqlQuery::BindNull(int index) {
  connection_.Check(sqlite3_bind_null(statement_, index), "binding a value");
  return *this;
}
SqlQuery& SqlQuery::Bind(int index, const SqlValue& value) {
  int rc = SQLITE_OK;
  if (auto* text = std::get_if<std::string>(&value))
    rc = sqlite3_bind_text(statement_, index, text->data(), int(text->size()), SQLITE_STATIC);
  else if (auto* blob = std::get_if<Blob>(&value))
    rc = sqlite3_bind_blob(statement_, index, blob->data(), int(blob->size()), SQLITE_STATIC);
  else if (auto* i = std::get_if<int64_t>(&value)) rc = sqlite3_bind_int64(statement_, index, *i);
  else if (auto* d = std::get_if<double>(&value)) rc = sqlite3_bind_double(statement_, index, *d);
  else rc = sqlite3_bind_null(statement_, index);
  connection_.Check(rc, "binding a value");
  return *this;
}

bool SqlQuery::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  connection_.Fail(rc, sqlite3_sql(statement_));
}

void SqlQuery::Run() {
  while (Step()) {}
}

int SqlQuery::ColumnCount() const { return sqlite3_column_count(statement_); }
bool SqlQuery::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
int64_t SqlQuery::Int(int column) const { return sqlite3_column_int64(statement_, column); }
double SqlQuery::Real(int column) const { return sqlite3_column_double(statement_, column); }
std::string SqlQuery::Text(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(statement_, column))) : std::string();
}
Blob SqlQuery::BlobValue(int column) const {
  auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
  return data ? Blob(data, data + sqlite3_column_bytes(statement_, column)) : Blob();
}
SqlValue SqlQuery::Value(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER: return Int(column);
    case SQLITE_FLOAT: return Real(column);
    case SQLITE_TEXT: return Text(column);
    case SQLITE_BLOB: return BlobValue(column);
    default: return std::monostate{};
  }
}

namespace {

// The files this process's connections have open, with how many connections each, and those
// being replaced: a connection opening a file waits until its replacement is done (the lock is
// not held while the file is written, so other files open meanwhile).
class OpenFiles {
 public:
  static OpenFiles& Process() {
    static OpenFiles files;
    return files;
  }
  void Add(const std::filesystem::path& path) {
    const std::filesystem::path key = KeyOf(path);
    std::unique_lock lock(mutex_);
    replaced_.wait(lock, [&] { return !beingReplaced_.count(key); });
    ++open_[key];
  }
  void Remove(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    auto it = open_.find(KeyOf(path));
    if (it != open_.end() && --it->second == 0) open_.erase(it);
  }
  bool ReplaceUnlessOpen(const std::filesystem::path& path, const std::function<void()>& replace) {
    const std::filesystem::path key = KeyOf(path);
    {
      std::unique_lock lock(mutex_);
      replaced_.wait(lock, [&] { return !beingReplaced_.count(key); });
      if (open_.count(key)) return false;
      beingReplaced_.insert(key);
    }
    struct Done {
      OpenFiles& files;
      const std::filesystem::path& key;
      ~Done() {
        {
          std::lock_guard lock(files.mutex_);
          files.beingReplaced_.erase(key);
        }
        files.replaced_.notify_all();
      }
    } done{*this, key};
    replace();
    return true;
  }

 private:
  static std::filesystem::path KeyOf(const std::filesystem::path& path) {
    return std::filesystem::absolute(path).lexically_normal();
  }
  std::mutex mutex_;
  std::condition_variable replaced_;
  std::map<std::filesystem::path, int> open_;
  std::set<std::filesystem::path> beingReplaced_;
};

bool ActionableStorageError(int error) {
  return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES || error == EPERM;
}

// The system's error number behind a failed write or open of `file` when it is one a player can
// act on (a full disk, a read-only folder), else 0. SQLite's own error number is often that of a
// later fallback (a read-only open after a failed one), so a folder that takes no writes is
// asked directly.
int StorageErrorOf(sqlite3* db, int resultCode, const std::filesystem::path& file) {
  const int primary = resultCode & 0xff;
  if (primary == SQLITE_FULL) return ENOSPC;
  if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY) return 0;
  if (const int error = db ? sqlite3_system_errno(db) : 0; ActionableStorageError(error)) return error;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (::access(folder.c_str(), W_OK) != 0) {
    const int error = errno;
    if (ActionableStorageError(error)) return error;
  }
  return primary == SQLITE_READONLY ? EROFS : 0;
}

// The message for a failure of the disk or folder holding `file`; nothing for other failures.
std::optional<std::string> StorageFailure(sqlite3* db, int resultCode, const std::filesystem::path& file) {
  const int error = StorageErrorOf(db, resultCode, file);
  if (!error) return std::nullopt;
  return "Could not write the database file " + file.string() + ": " + engine::WriteFailureText(file, error);
}

}  // namespace

bool SqlConnection::ReplaceUnlessOpen(const std::filesystem::path& path, const std::function<void()>& replace) {
  return OpenFiles::Process().ReplaceUnlessOpen(path, replace);
}

bool SqlConnection::KeyedBuild() {
#ifdef KOMA_PLAIN_SQLITE
  return false;
#else
  return true;
#endif
}

SqlConnection::SqlConnection(std::filesystem::path path, const SqlOpenOptions& options) : path_(std::move(path)) {
  // SQLite opens whatever is there: it would wait on a FIFO for ever and write its tables into
  // a device.
  std::error_code ec;
  const auto type = std::filesystem::status(path_, ec).type();
  if (!ec && type != std::filesystem::file_type::regular)
    throw DataServiceError("Could not open database file: " + path_.string() + ": it is not a regular file");
  OpenFiles::Process().Add(path_);
  counted_ = true;
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message =
        StorageFailure(db_, rc, path_)
            .value_or("Could not open database file: " + path_.string() + " (" + std::to_string(rc) + ")");
    Close();
    throw DataServiceError(message);
  }
  try {
    Key(options);
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    // Reading the schema is the first access that decrypts a page: a wrong key or a file that
    // is not a database shows here, before anything is written.
    Execute("select count(*) from sqlite_master");
    if (!options.journalMode.empty()) Execute("pragma journal_mode=" + options.journalMode);
    if (!options.synchronous.empty()) Execute("pragma synchronous=" + options.synchronous);
  } catch (...) {
    Close();
    throw;
  }
}

void SqlConnection::Key([[maybe_unused]] const SqlOpenOptions& options) {
#ifndef KOMA_PLAIN_SQLITE
  // The raw key skips the codec's own derivation, which would cost every open tens of
  // milliseconds; it carries the salt so that a new file is made with the one it was derived for.
  const std::string raw = CodecKeyFor(options.keyText, path_);
  const int rc = sqlite3_key(db_, raw.data(), int(raw.size()));
  Check(rc, "keying the database");
#endif
}

SqlConnection::~SqlConnection() { Close(); }

void SqlConnection::Close() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  if (counted_) OpenFiles::Process().Remove(path_);
  counted_ = false;
}

void SqlConnection::Fail(int resultCode, std::string_view doing) const {
  if (auto storage = StorageFailure(db_, resultCode, path_)) throw DataServiceError(*storage);
  std::string message = "Could not open database file: " + path_.string() + " (" + std::to_string(resultCode) + ")";
  if (db_) {
    message = "Database error in " + path_.string() + " (" + std::to_string(resultCode) + "): " + sqlite3_errmsg(db_);
    if ((resultCode & 0xff) == SQLITE_NOTADB)
      message = "Could not open database file: " + path_.string() + " (" + std::to_string(resultCode) +
                "): the file is damaged or was written with another key";
  }
  message += " [";
  message += doing;
  message += "]";
  throw DataServiceError(message);
}

void SqlConnection::Check(int resultCode, std::string_view doing) const {
  if (resultCode != SQLITE_OK) Fail(resultCode, doing);
}

void SqlConnection::Execute(const std::string& sql) {
  if (!db_) throw DataServiceError("Database " + path_.string() + " is closed");
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  sqlite3_free(error);
  Check(rc, sql);
}

SqlQuery SqlConnection::Query(const std::string& sql) {
  if (!db_) throw DataServiceError("Database " + path_.string() + " is closed");
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &statement, nullptr), sql);
    it = statements_.emplace(sql, statement).first;
  }
  return SqlQuery(*this, it->second);
}

int64_t SqlConnection::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
int SqlConnection::Changes() const { return sqlite3_changes(db_); }

bool SqlConnection::TableExists(const std::string& table) {
  auto q = Query("select count(*) from sqlite_master where type = 'table' and name = ?");
  q.Bind(1, table);
  return q.Step() && q.Int(0) > 0;
}

std::vector<std::string> SqlConnection::TableColumns(const std::string& table) {
  // pragma table_info takes no parameters; the name is quoted as an identifier.
  std::string quoted = "\"";
  for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  quoted += "\"";
  std::vector<std::string> columns;
  auto q = Query("pragma table_info(" + quoted + ")");
  while (q.Step()) columns.push_back(q.Text(1));
  return columns;
}

}  // namespace koma::game
