// What every record gets from its column list: equality over its columns and a printed form
// with each column's name and value, the one test failures show.
#include <gtest/gtest.h>

#include "engine/core/kv_store.h"
#include "game/data/player/player_records.h"
#include "game/data/story/resource_records.h"
#include "game/data/story/story_records.h"

namespace koma::game {
namespace {

struct PrintCase {
  std::string record;
  std::string printed;
};

std::vector<PrintCase> PrintCases() {
  SaveInfo save{7, 120, 3, "Harbour", "a \"quoted\" line", "ScreenShot0007.jpg", DateTime{2026, 12, 1, 9, 5, 30}};
  RsBGInfo picture{2, "bg_dawn", 4, 3, {1, 2, 3}};
  directorEffBGMovePart part{5, true, "clouds", false, 1.5f};
  directorText line;
  line.id = 1;
  line.textNo = 0;
  line.name = "Mori";
  line.dialog = "Hello";
  return {
      {::testing::PrintToString(save),
       "SaveInfo{id: 7, SaveCutNo: 120, SaveSceneNo: 3, SaveSceneName: \"Harbour\", "
       "SaveContentsText: \"a \\\"quoted\\\" line\", SaveScreenShot: \"ScreenShot0007.jpg\", "
       "TimeStamp: 2026-12-01 09:05:30}"},
      {::testing::PrintToString(picture), "RsBGInfo{id: 2, name: \"bg_dawn\", w: 4, h: 3, value: <3 bytes>}"},
      {::testing::PrintToString(part),
       "directorEffBGMovePart{id: 5, isEnable: true, image: \"clouds\", isDirectRight: false, velo: 1.5}"},
      {::testing::PrintToString(line),
       "directorText{id: 1, textNo: 0, l2dname: \"\", l2dvoice: \"\", name: \"Mori\", dialog: \"Hello\", "
       "name_zht: \"\", dialog_zht: \"\", name_en: \"\", dialog_en: \"\", name_jp: \"\", dialog_jp: \"\"}"},
  };
}

TEST(RecordColumns, ARecordPrintsItsTableAndEveryColumnByName) {
  for (const auto& c : PrintCases()) EXPECT_EQ(c.record, c.printed);
}

// Changes one value so that it differs from what it was, whatever its column type.
void Alter(int& v) { v += 1; }
void Alter(bool& v) { v = !v; }
void Alter(float& v) { v += 1; }
void Alter(std::string& v) { v += "x"; }
void Alter(DateTime& v) { v.second += 1; }
void Alter(Blob& v) { v.push_back(0); }

// For every column of R: a copy differing in that column alone is not equal, and an unchanged
// copy is.
template <class R>
void ExpectEachColumnCounts() {
  const R base{};
  EXPECT_EQ(R(base), base) << R::kTable;
  const TableInfo table = TableOf<R>();
  for (size_t column = 0; column < table.columns.size(); ++column) {
    R changed = base;
    size_t i = 0;
    changed.Columns([&](const char*, auto& field) {
      if (i++ == column) Alter(field);
    });
    EXPECT_NE(changed, base) << R::kTable << " column " << table.columns[column].name;
  }
}

TEST(RecordColumns, ARecordDifferingInAnyOneColumnIsNotEqual) {
  ForEachElementRecord([]<class R>() { ExpectEachColumnCounts<R>(); });
  ExpectEachColumnCounts<directorText>();
  ExpectEachColumnCounts<RsBGInfo>();
  ExpectEachColumnCounts<RsCGInfo>();
  ExpectEachColumnCounts<SaveInfo>();
  ExpectEachColumnCounts<AchievedInfo>();
  ExpectEachColumnCounts<CGCollectionInfo>();
  ExpectEachColumnCounts<CGNumInfo>();
  ExpectEachColumnCounts<SysInfo>();
}

TEST(RecordColumns, TheStoreADialogueRowReadsItsLanguageFromIsNotPartOfTheRow) {
  engine::KeyValueStore prefs;
  directorText read;
  read.dialog = "Hello";
  read.langStore = &prefs;
  directorText built;
  built.dialog = "Hello";
  EXPECT_EQ(read, built);
}

}  // namespace
}  // namespace koma::game
