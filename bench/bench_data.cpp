// The story queries of one advance and of one restore on a story of 100,000 cuts, the open of a
// keyed database, and the writes of saves and settings under each journal mode.
#include <benchmark/benchmark.h>

#include "bench/bench_data_story.h"
#include "game/data/data_service.h"
#include "game/data/key_derivation.h"
#include "game/data/player/pref_keys.h"

namespace koma::bench {
namespace {

game::DataServiceSetup Setup() {
  game::DataServiceSetup setup;
  setup.gameFolder = GeneratedDatabase().parent_path();
  setup.persistentDataPath = setup.gameFolder.parent_path() / "data";
  std::filesystem::create_directories(setup.persistentDataPath);
  setup.keyText = kBenchKey;
  return setup;
}

game::DataService& Story() {
  static game::DataService ds(Setup(), "gamedata.db");
  return ds;
}

// What the director reads when it moves on one cut: the line, its text number, and the cut's
// row of every element table.
void BM_AdvanceQueries(benchmark::State& state) {
  auto& story = Story().story();
  int cut = 1;
  for (auto _ : state) {
    cut = cut % 99999 + 1;
    benchmark::DoNotOptimize(story.GetCutText(cut));
    benchmark::DoNotOptimize(story.GetCutTextNo(cut));
    benchmark::DoNotOptimize(story.GetCutBackGround(cut));
    benchmark::DoNotOptimize(story.GetCutEffBGMovePart(cut));
    benchmark::DoNotOptimize(story.GetCutEffBGShade(cut));
    benchmark::DoNotOptimize(story.GetCutEffFGShade(cut));
    benchmark::DoNotOptimize(story.GetCutEffFGMoveShade(cut));
    benchmark::DoNotOptimize(story.GetCutEffMainViewShade(cut));
    benchmark::DoNotOptimize(story.GetCutEffAnime(cut));
    benchmark::DoNotOptimize(story.GetCutEffSDObj(cut));
    benchmark::DoNotOptimize(story.GetCutEffCG(cut));
    benchmark::DoNotOptimize(story.GetCutEffMov(cut));
    benchmark::DoNotOptimize(story.GetCutFullScreenMov(cut));
    benchmark::DoNotOptimize(story.GetCutEffParticle(cut));
    benchmark::DoNotOptimize(story.GetCutSEBGM(cut));
    benchmark::DoNotOptimize(story.GetCutSEEff(cut));
    benchmark::DoNotOptimize(story.GetCutSE2Eff(cut));
    benchmark::DoNotOptimize(story.GetCutCamera(cut));
    benchmark::DoNotOptimize(story.GetCutShake(cut));
    benchmark::DoNotOptimize(story.GetCutL2DModel(cut));
  }
}
BENCHMARK(BM_AdvanceQueries)->Unit(benchmark::kMicrosecond);

// What a restore at the last cut reads: the line and the last row of every element at or
// before the cut, both characters' last commands and the scene.
void BM_RestoreQueries(benchmark::State& state) {
  auto& story = Story().story();
  const int cut = 99999;
  for (auto _ : state) {
    benchmark::DoNotOptimize(story.GetCutText(cut));
    benchmark::DoNotOptimize(story.GetCutTextNo(cut));
    benchmark::DoNotOptimize(story.GetSceneNoByCutNo(cut));
    benchmark::DoNotOptimize(story.GetLastCutBackGround(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffBGMovePart(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffBGShade(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffFGShade(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffFGMoveShade(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffMainViewShade(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffAnime(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffSDObj(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffCG(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffMov(cut));
    benchmark::DoNotOptimize(story.GetLastCutFullScreenMov(cut));
    benchmark::DoNotOptimize(story.GetLastCutEffParticle(cut));
    benchmark::DoNotOptimize(story.GetLastCutSEBGM(cut));
    benchmark::DoNotOptimize(story.GetLastCutSEEff(cut));
    benchmark::DoNotOptimize(story.GetLastCutSE2Eff(cut));
    benchmark::DoNotOptimize(story.GetLastCutCamera(cut));
    benchmark::DoNotOptimize(story.GetLastCutShake(cut));
    benchmark::DoNotOptimize(story.GetLastCutL2DModel(cut, "mori"));
    benchmark::DoNotOptimize(story.GetLastCutL2DModel(cut, "ruri"));
  }
}
BENCHMARK(BM_RestoreQueries)->Unit(benchmark::kMicrosecond);

// The same restore in the count-then-scan form: count the qualifying rows, read them all in
// ascending id order and keep the last one.
void BM_RestoreQueriesCountThenScan(benchmark::State& state) {
  auto& db = Story().connection();
  const int cut = 99999;
  std::vector<std::pair<std::string, std::string>> queries;  // table, extra condition
  for (const auto& table :
       {"directorBackGround", "directorEffBGMovePart", "directorEffBGShade", "directorEffFGShade",
        "directorEffFGMoveShade", "directorEffMainViewShade", "directorEffAnime", "directorEffSDObj", "directorEffCG",
        "directorEffMov", "directorFullScreenMov", "directorEffParticle", "directorSEBGM", "directorSEEff",
        "directorSE2Eff", "directorCamera", "directorShake"})
    queries.emplace_back(table, "");
  queries.emplace_back("directorL2DModel", " and name = 'mori'");
  queries.emplace_back("directorL2DModel", " and name = 'ruri'");
  queries.emplace_back("directorText", " and textNo > -1");
  queries.emplace_back("directorText", " and dialog like '%SceneInfo-%'");
  for (auto _ : state) {
    for (const auto& [table, condition] : queries) {
      int64_t count = 0;
      {
        auto q = db.Query("select count(*) from " + table + " where id <= ?" + condition);
        q.Bind(1, cut);
        if (q.Step()) count = q.Int(0);
      }
      auto q = db.Query("select * from " + table + " where id <= ?" + condition + " order by id limit ?");
      q.Bind(1, cut).Bind(2, count);
      game::SqlValue last;
      while (q.Step()) last = q.Value(0);
      benchmark::DoNotOptimize(last);
    }
  }
}
BENCHMARK(BM_RestoreQueriesCountThenScan)->Unit(benchmark::kMillisecond);

// Opening gamedata.db again, as every scene does, after the first open of the process, up to
// its first row.
void BM_OpenKeyedAgain(benchmark::State& state) {
  Story();
  auto setup = Setup();
  for (auto _ : state) {
    game::DataService ds(setup, "gamedata.db");
    benchmark::DoNotOptimize(ds.story().GetCutText(0));
  }
}
BENCHMARK(BM_OpenKeyedAgain)->Unit(benchmark::kMillisecond);

// What the cursor does to the story database when it links it at a scene start: readies it
// for reading and takes its row count.
void BM_RowCountOnOpen(benchmark::State& state) {
  Story();
  auto setup = Setup();
  for (auto _ : state) {
    game::DataService ds(setup, "gamedata.db");
    ds.story().PrepareStoryReading();
    benchmark::DoNotOptimize(ds.story().GetRowNum());
  }
}
BENCHMARK(BM_RowCountOnOpen)->Unit(benchmark::kMillisecond);

// The derivation the first open of a file pays (the codec's rounds).
void BM_KeyDerivation(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::Pbkdf2HmacSha1(kBenchKey, "0123456789abcdef", 64000, 32));
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond);

// Saves and settings written under each journal mode and sync level; the player uses WAL with
// full sync.
void WriteWith(benchmark::State& state, const char* journal, const char* sync, bool save) {
  auto setup = Setup();
  setup.persistentDataPath /= std::string("journal-") + journal + "-" + sync;
  std::filesystem::create_directories(setup.persistentDataPath);
  game::DataService ds(setup, save ? "userinfo.db" : "sysinfo.db");
  ds.connection().Execute(std::string("pragma journal_mode=") + journal);
  ds.connection().Execute(std::string("pragma synchronous=") + sync);
  ds.player().CreateSaveDB();
  ds.settings().CreateSysDB();
  int i = 0;
  for (auto _ : state) {
    if (save) ds.player().AddSaveInfo(++i, 1, "scene", "The line of the saved cut, about as long as a line is.");
    else ds.settings().UpdateSysInfo(game::pref_keys::kSliderBGMVol, ++i % 100);
  }
}
void BM_SaveWrite(benchmark::State& state, const char* journal, const char* sync) {
  WriteWith(state, journal, sync, true);
}
void BM_SettingWrite(benchmark::State& state, const char* journal, const char* sync) {
  WriteWith(state, journal, sync, false);
}
BENCHMARK_CAPTURE(BM_SaveWrite, wal_normal, "wal", "normal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveWrite, wal_full, "wal", "full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveWrite, delete_full, "delete", "full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveWrite, delete_normal, "delete", "normal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveWrite, truncate_full, "truncate", "full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SettingWrite, wal_normal, "wal", "normal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SettingWrite, wal_full, "wal", "full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SettingWrite, delete_full, "delete", "full")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SettingWrite, delete_normal, "delete", "normal")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
