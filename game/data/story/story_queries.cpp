// StoryQueries: the dialogue, element and CG catalogue queries on gamedata.db.
#include "game/data/story/story_queries.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "game/data/player/cg_unlock.h"

namespace koma::game {

std::optional<directorText> StoryQueries::Speaking(std::optional<directorText> row) const {
  if (row) row->langStore = prefs_;
  return row;
}

std::vector<directorText> StoryQueries::Speaking(std::vector<directorText> rows) const {
  for (auto& row : rows) row.langStore = prefs_;
  return rows;
}

std::vector<directorText> StoryQueries::GetdirectorText() { return Speaking(tables_.All<directorText>("order by id")); }

std::optional<directorText> StoryQueries::GetCutText(int idx) {
  return Speaking(tables_.One<directorText>("where id = ?", idx));
}

std::optional<directorText> StoryQueries::GetCutTextByTextNo(int idx) {
  return Speaking(tables_.One<directorText>("where textNo = ? order by id", idx));
}

std::vector<directorText> StoryQueries::GetReviewTextFromStartToEnd(int startIdx, int endIdx) {
  return Speaking(tables_.All<directorText>("where textNo >= ? and textNo <= ? order by id", startIdx, endIdx));
}

namespace {

// Keeps the number of directorText rows in a table of its own, counted once and then kept by
// triggers, so that the cursor reads it without walking the whole table at every scene start.
// The player never writes the script; a copy refreshed from the package starts without the
// table and counts again. Made in one transaction, so a crash leaves it whole or absent.
void KeepRowCount(SqlConnection& connection) {
  if (connection.TableExists("directorText_rowCount")) return;
  connection.InTransaction([&] {
    connection.Execute("create table directorText_rowCount (n integer not null)");
    connection.Execute("insert into directorText_rowCount select count(*) from directorText");
    connection.Execute(
        "create trigger directorText_rowAdded after insert on directorText "
        "begin update directorText_rowCount set n = n + 1; end");
    connection.Execute(
        "create trigger directorText_rowRemoved after delete on directorText "
        "begin update directorText_rowCount set n = n - 1; end");
  });
}

// FNV-1a, 64 bits: a stable fingerprint of the rows (not a defence against anyone).
struct Fingerprint {
  uint64_t hash = 14695981039346656037ull;
  void Add(std::string_view bytes) {
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    hash = (hash ^ 0xff) * 1099511628211ull;  // ends each field, so "ab","c" differs from "a","bc"
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
  }
};

std::string FingerprintOfDialogue(SqlConnection& connection) {
  Fingerprint print;
  auto q =
      connection.Query("select id, textNo, dialog, dialog_zht, dialog_en, dialog_jp from directorText order by id");
  while (q.Step()) {
    print.Add(std::to_string(q.Int(0)));
    print.Add(std::to_string(q.Int(1)));
    for (int column = 2; column < 6; ++column) print.Add(q.Text(column));
  }
  return print.Hex();
}

}  // namespace

// Kept like the row count: a copy refreshed from the package starts without it, and a change
// of the dialogue rows in place empties it, so that the next call computes it again.
std::string StoryQueries::Edition() {
  SqlConnection& connection = tables_.connection();
  if (!connection.TableExists(directorText::kTable)) return "";
  if (!connection.TableExists("directorText_edition")) {
    connection.InTransaction([&] {
      connection.Execute("create table directorText_edition (edition text not null)");
      for (const char* change : {"insert", "update", "delete"})
        connection.Execute(std::string("create trigger directorText_edition_") + change + " after " + change +
                           " on directorText begin delete from directorText_edition; end");
    });
  }
  if (auto kept = connection.Query("select edition from directorText_edition"); kept.Step()) return kept.Text(0);
  const std::string edition = FingerprintOfDialogue(connection);
  connection.Query("insert into directorText_edition values (?)").Bind(1, edition).Run();
  return edition;
}

int StoryQueries::GetRowNum() {
  if (rowCountKept_) {
    auto q = tables_.connection().Query("select n from directorText_rowCount");
    if (q.Step()) return int(q.Int(0));
  }
  return tables_.Count(directorText::kTable, "");
}

void StoryQueries::PrepareStoryReading() {
  SqlConnection& connection = tables_.connection();
  if (connection.TableExists(directorText::kTable)) {
    connection.Execute("create index if not exists directorText_textNo on directorText (textNo)");
    KeepRowCount(connection);
    rowCountKept_ = true;
  }
  connection.Execute("pragma locking_mode=exclusive");
}

int StoryQueries::GetCutTextNo(int idx) {
  if (idx < 2) return 0;
  auto q = tables_.connection().Query(
      "select textNo from directorText where id <= ? and textNo > -1 order by id desc limit 1");
  q.Bind(1, idx);
  // No counted line at or before the cut: the cut is before the first line, text number 0.
  return q.Step() ? int(q.Int(0)) : 0;
}

std::optional<directorText> StoryQueries::GetSceneNoByCutNo(int idx) {
  return Speaking(
      tables_.One<directorText>("where id <= ? and dialog like ? order by id desc", idx, std::string("%SceneInfo-%")));
}

std::vector<directorEffCG> StoryQueries::GetAllCutEffCG() {
  return tables_.All<directorEffCG>("where id >= 0 order by id");
}

std::optional<directorL2DModel> StoryQueries::GetLastCutL2DModel(int idx, const std::string& modelNameIn) {
  return tables_.One<directorL2DModel>("where id <= ? and name = ? order by id desc", idx, modelNameIn);
}

template <class R>
std::optional<R> StoryQueries::CutRow(int idx) {
  return tables_.One<R>("where id = ?", idx);
}

template <class R>
std::optional<R> StoryQueries::LastCutRow(int idx) {
  // The qualifying row with the greatest id, fetched directly from the key's end.
  return tables_.One<R>("where id <= ? order by id desc", idx);
}

// The element queries the header forwards to, instantiated here for every element table.
#define KOMA_ELEMENT_QUERIES(R)                           \
  template std::optional<R> StoryQueries::CutRow<R>(int); \
  template std::optional<R> StoryQueries::LastCutRow<R>(int);
KOMA_ELEMENT_QUERIES(directorBackGround)
KOMA_ELEMENT_QUERIES(directorEffBGMovePart)
KOMA_ELEMENT_QUERIES(directorEffBGShade)
KOMA_ELEMENT_QUERIES(directorEffFGShade)
KOMA_ELEMENT_QUERIES(directorEffFGMoveShade)
KOMA_ELEMENT_QUERIES(directorEffMainViewShade)
KOMA_ELEMENT_QUERIES(directorEffAnime)
KOMA_ELEMENT_QUERIES(directorEffSDObj)
KOMA_ELEMENT_QUERIES(directorEffCG)
KOMA_ELEMENT_QUERIES(directorEffMov)
KOMA_ELEMENT_QUERIES(directorFullScreenMov)
KOMA_ELEMENT_QUERIES(directorEffParticle)
KOMA_ELEMENT_QUERIES(directorSEBGM)
KOMA_ELEMENT_QUERIES(directorSEEff)
KOMA_ELEMENT_QUERIES(directorSE2Eff)
KOMA_ELEMENT_QUERIES(directorShake)
KOMA_ELEMENT_QUERIES(directorCamera)
KOMA_ELEMENT_QUERIES(directorL2DModel)
#undef KOMA_ELEMENT_QUERIES

// ---- The CG catalogue

void StoryQueries::CreateCGNDB() {
  tables_.CreateTableFilledBy<CGNumInfo>([&] { InitCGNDB(); });
}

void StoryQueries::ResetCGNDB() {
  tables_.ResetTable<CGNumInfo>([&] { CreateCGNDB(); });
}

void StoryQueries::InitCGNDB() {
  // A story without a CG table has no CGs to list.
  if (!tables_.connection().TableExists(directorEffCG::kTable)) return;
  tables_.connection().InTransaction([&] {
    for (const auto& cg : GetAllCutEffCG()) UpdateCGNInfo(cg.image);
  });
}

void StoryQueries::UpdateCGNInfo(const std::string& CGNameInput) { UnlockCG<CGNumInfo>(tables_, CGNameInput); }

int StoryQueries::GetCGNumPerIdx(int cgIdxInput) {
  return tables_.Count(CGNumInfo::kTable, "where CGIdx = ?", cgIdxInput);
}

int StoryQueries::GetCGGroupNum() {
  return tables_.Count(CGNumInfo::kTable, "where CGName like ?", std::string("%a%"));
}

int StoryQueries::GetCGTotalNum() { return tables_.Count(CGNumInfo::kTable, "where id > 0"); }

}  // namespace koma::game
