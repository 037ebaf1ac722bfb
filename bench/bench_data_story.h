// The generated story of the data benchmarks: N cuts of dialogue with a scene marker every
// 500 cuts and a pass every 50, and every element table holding a row at 10% of the cuts.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/story/story_db.h"
#include "tools/story/story_model.h"

namespace koma::bench {

// The database is written with this key, and the benchmarks hand the same text to DataService, so
// both sides must change together.
inline constexpr const char* kBenchKey = "bench-key";

// Cut ids run from 0 to cuts - 1. The fixed seed makes each run build the same rows, but the
// element tables share one random sequence, so an added draw, column or table shifts the values of
// every row after it.
inline tools::Story GenerateStory(int cuts) {
  using namespace tools;
  Story story;
  std::mt19937 random(7);
  // Fills every column with its kind's default first, so the callers can assign by column index.
  auto blank = [](size_t table, int64_t id) {
    StoryRow row;
    for (const auto& column : StoryTables()[table].table.columns) row.values.push_back(DefaultValue(column.kind));
    row.values[0] = id;
    return row;
  };
  int64_t textNo = 0;
  for (int cut = 0; cut < cuts; ++cut) {
    StoryRow row = blank(kTextTable, cut);
    std::string text;
    if (cut % 500 == 0)
      text = "SCENEINFO-" + std::to_string(cut / 500 + 1) + "-Scene " + std::to_string(cut / 500) + "-bg_0";
    else if (cut % 50 == 0) text = "pass-1.5";
    if (!text.empty()) {
      // Markers and passes take -1 and leave the counter alone, so the numbers of spoken lines
      // have no gaps: cut 49 gets 48, cut 50 is a pass, cut 51 gets 49.
      row.values[kTextNoColumn] = int64_t(-1);
      for (int l = 0; l < 4; ++l) row.values[size_t(DialogColumn(l))] = text;
    } else {
      row.values[kTextNoColumn] = textNo++;
      row.values[2] = std::string(cut % 2 ? "mori" : "ruri");
      row.values[3] = "asset_" + std::to_string(cut % 50);
      for (int l = 0; l < 4; ++l) {
        row.values[size_t(NameColumn(l))] = std::string(cut % 2 ? "Mori" : "Ruri");
        row.values[size_t(DialogColumn(l))] =
            "Line " + std::to_string(cut) + " of the generated story, language " + std::to_string(l);
      }
    }
    story.rows[kTextTable].push_back(std::move(row));
  }
  for (size_t t = 1; t < StoryTables().size(); ++t) {
    if (!StoryTables()[t].keyedByCut) continue;
    const auto& columns = StoryTables()[t].table.columns;
    for (int cut = 0; cut < cuts; ++cut) {
      if (random() % 10 != 0) continue;
      StoryRow row = blank(t, cut);
      for (size_t c = 1; c < columns.size(); ++c) {
        switch (columns[c].kind) {
          case game::ColumnKind::kBool: row.values[c] = int64_t(random() % 2); break;
          case game::ColumnKind::kInteger: row.values[c] = int64_t(random() % 10); break;
          case game::ColumnKind::kReal: row.values[c] = double(random() % 1000) / 100; break;
          default: row.values[c] = "asset_" + std::to_string(random() % 50);
        }
      }
      // Replaces the random value from the loop, so that queries by character find rows: cut 6
      // goes to ruri, cuts 7 and 8 to mori.
      if (columns[1].name == "name") row.values[1] = std::string(cut % 3 ? "mori" : "ruri");
      // Cut 21 gives "ev_1b", cut 22 "ev_2a".
      if (StoryTables()[t].table.name == "directorEffCG")
        row.values[2] = "ev_" + std::to_string(cut % 20) + (cut % 3 ? "a" : "b");
      story.rows[t].push_back(std::move(row));
    }
  }
  return story;
}

// The generated story written once per process in its temporary folder.
inline const std::filesystem::path& GeneratedDatabase() {
  // Built on the first call; later calls only return the path. Its 100,000 cuts make 99999 the
  // last id, the cut that the restore benchmarks ask for.
  static const std::filesystem::path file = [] {
    auto path = testing::ProcessTempDir() / "game";
    std::filesystem::create_directories(path);
    tools::WriteStoryDatabase(GenerateStory(100000), path / "gamedata.db", kBenchKey);
    return path / "gamedata.db";
  }();
  return file;
}

}  // namespace koma::bench
