// Story databases for the tools: one transaction of inserts into a fresh temporary file, and
// a reader that maps stored columns by name.
#include "tools/story/story_db.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace koma::tools {

namespace {

// A temporary path beside `target` for a file about to replace it.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::random_device random;
  auto name = target.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(random() % 100000);
  return target.parent_path() / name;
}

// Renames a finished temporary file over `target` (throws on failure, removing the temporary).
void MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  // The bytes reach the disk before the rename makes them the target's content.
  int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  if (synced) std::filesystem::rename(temporary, target, ec);
  if (!synced || ec) {
    std::filesystem::remove(temporary, ec);
    throw game::DataServiceError("Could not write " + target.string());
  }
}

}  // namespace

void WriteFreshDatabase(const std::filesystem::path& out, const std::string& keyText,
                        const std::function<void(game::SqlConnection&)>& fill) {
  const auto temporary = TemporaryBeside(out);
  try {
    {
      game::SqlOpenOptions options;
      options.keyText = keyText;
      // A fresh file renamed into place only when complete needs no journal of its own.
      options.journalMode = "off";
      options.synchronous = "off";
      game::SqlConnection db(temporary, options);
      // Pages stay in memory until the commit writes each of them once, encrypted.
      db.Execute("pragma cache_size=-262144");
      db.InTransaction([&] { fill(db); });
    }
    MoveIntoPlace(temporary, out);
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    throw;
  }
}

void WriteStoryDatabase(const Story& story, const std::filesystem::path& out, const std::string& keyText) {
  WriteFreshDatabase(out, keyText, [&](game::SqlConnection& db) {
    const auto& tables = StoryTables();
    for (size_t t = 0; t < tables.size(); ++t) {
      if (story.rows[t].empty() && !tables[t].keyedByCut && !story.present[t]) continue;
      db.Execute(game::CreateTableSql(tables[t].table));
      const std::string insert = game::InsertSql(tables[t].table, false, true);
      for (const auto& row : story.rows[t]) {
        // The row's values live through the step: they are bound without copies.
        auto q = db.Query(insert);
        for (size_t c = 0; c < row.values.size(); ++c) q.Bind(int(c) + 1, row.values[c]);
        q.Run();
      }
    }
  });
}

Story ReadStoryDatabase(const std::filesystem::path& file, const std::string& keyText,
                        std::vector<Diagnostic>& errors) {
  if (!std::filesystem::exists(file)) throw game::DataServiceError("No such database file: " + file.string());
  game::SqlOpenOptions options;
  options.keyText = keyText;
  game::SqlConnection db(file, options);
  Story story;
  const std::string fileName = file.filename().string();
  std::vector<std::string> tableNames;
  {
    auto q = db.Query("select name from sqlite_master where type = 'table' order by name");
    while (q.Step()) tableNames.push_back(q.Text(0));
  }
  for (const auto& name : tableNames) {
    if (name == "sqlite_sequence") continue;
    int t = StoryTableIndex(name);
    if (t < 0) {
      errors.push_back({{fileName, 0}, "table " + name + " is not a table of the story script"});
      continue;
    }
    story.present[size_t(t)] = true;
    const auto& info = StoryTables()[size_t(t)].table;
    auto stored = db.TableColumns(name);
    std::vector<int> schemaColumnOf;
    std::string select;
    for (const auto& column : stored) {
      int c = info.ColumnIndex(column);
      if (c < 0) {
        errors.push_back({{fileName, 0}, "column " + name + "." + column + " is not a column of the story script"});
        continue;
      }
      schemaColumnOf.push_back(c);
      select += (select.empty() ? "" : ", ") + game::QuoteIdentifier(column);
    }
    if (info.ColumnIndex("id") < 0 || schemaColumnOf.empty()) continue;
    auto q = db.Query("select " + select + " from " + game::QuoteIdentifier(name) + " order by id");
    while (q.Step()) {
      StoryRow row;
      for (const auto& column : info.columns) row.values.push_back(DefaultValue(column.kind));
      for (size_t i = 0; i < schemaColumnOf.size(); ++i) row.values[size_t(schemaColumnOf[i])] = q.Value(int(i));
      if (!std::holds_alternative<int64_t>(row.values[0])) {
        errors.push_back({{fileName, 0}, "table " + name + " has a row without an integer id"});
        continue;
      }
      story.rows[size_t(t)].push_back(std::move(row));
    }
  }
  return story;
}

}  // namespace koma::tools
