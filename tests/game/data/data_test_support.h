// Small fixtures for the database tests: a temporary folder, a DataService setup on it with a
// captured log, and writing records straight into a table.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/kv_store.h"
#include "game/data/data_service.h"
#include "game/data/story/story_records.h"
#include "tests/support/temp_dir.h"

namespace koma::game::testing {

inline constexpr const char* kTestKey = "koma test key";

using koma::testing::TempDir;

// A data directory and a game folder under one temporary folder, with the log kept in `lines`.
struct DataFixture {
  TempDir root;
  engine::KeyValueStore prefs;
  std::vector<std::string> lines;

  DataFixture() {
    std::filesystem::create_directories(dataDir());
    std::filesystem::create_directories(gameDir());
  }
  std::filesystem::path dataDir() const { return root.path() / "data"; }
  std::filesystem::path gameDir() const { return root.path() / "game"; }
  DataServiceSetup setup(std::string key = kTestKey) {
    DataServiceSetup s;
    s.persistentDataPath = dataDir();
    s.gameFolder = gameDir();
    s.keyText = std::move(key);
    s.log = [this](std::string_view line) { lines.emplace_back(line); };
    s.prefs = &prefs;
    s.systemLanguage = engine::SystemLanguage::kEnglish;
    return s;
  }
};

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes `record` with its own id into its table, creating the table first.
template <class R>
void Put(DataService& ds, const R& record) {
  TableQueries(ds.connection()).CreateTable<R>();
  const TableInfo table = TableOf<R>();
  auto q = ds.connection().Query(InsertSql(table, true, true));
  int i = 1;
  const_cast<R&>(record).Columns([&](const char*, auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, DateTime>) q.Bind(i++, field.ToString());
    else q.Bind(i++, field);
  });
  q.Run();
}

inline directorText Line(int id, int textNo, std::string name, std::string dialog, std::string voice = "") {
  directorText t;
  t.id = id;
  t.textNo = textNo;
  t.l2dvoice = std::move(voice);
  t.name = t.name_zht = t.name_en = t.name_jp = name;
  t.dialog = t.dialog_zht = t.dialog_en = t.dialog_jp = dialog;
  return t;
}

// The packaged story of `f`'s game folder: `rows` dialogue rows and the extra rows `more` writes.
inline void WriteStory(DataFixture& f, int rows, const std::function<void(DataService&)>& more = {}) {
  auto setup = f.setup();
  setup.persistentDataPath = f.gameDir();
  DataService ds(setup, "userinfo.db");  // any name that is not copied: written in place
  TableQueries tables(ds.connection());
  tables.CreateTable<directorText>();
  ForEachElementRecord([&]<class R>() { tables.CreateTable<R>(); });
  ds.connection().InTransaction([&] {
    for (int i = 0; i < rows; ++i) Put(ds, Line(i, i, "Mori", "line " + std::to_string(i), "v" + std::to_string(i)));
    if (more) more(ds);
  });
  ds.Close();
  std::filesystem::rename(f.gameDir() / "userinfo.db", f.gameDir() / "gamedata.db");
}

}  // namespace koma::game::testing
