// The backlog of the story scene near the end of a 100,000-cut reading story (the demo game
// with its pictures, voices and characters; bench_director_game.h), in-process on the
// headless platform, frames not drawn:
//
// - BM_BacklogOpenAtTheEnd: opening at cut 99,999 (ReviewTextInit: the last page's lines read
//   from the story database and put into the cells, the counter set) and the panel laid out as
//   the UI root lays it out before it draws (texts shaped and wrapped, cells sized, the list
//   stacked). Iterations alternate between two cuts whose last pages differ, so that each one
//   lays out lines the cells did not hold before. Counters: the cut, its text number and the
//   lines of its last page.
// - BM_BacklogPageTurn: a click on "BtnPageUp" or "BtnPageDown" in turn between two full
//   pages, with the same layout.
#include <benchmark/benchmark.h>

#include "bench/bench_director_game.h"
#include "game/ui/ingame/director_review_main_ctrl.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_root.h"

namespace koma::bench {
namespace {

constexpr int kStoryCuts = 100000, kSceneCuts = 250;
constexpr int kOpenCut = 99999;
constexpr int kPerPage = 12;  // the shipped scene's page size

const fs::path& LongReadingGame() {
  static const fs::path game = GameWith("reading-100k", [] { return ReadingStory(kStoryCuts, kSceneCuts, true); });
  return game;
}

// The story scene at `cut` with its backlog and UI root.
struct BacklogSession {
  explicit BacklogSession(int cut) : story(LongReadingGame(), testing::ProcessTempDir() / "backlog-data", cut, false) {
    engine::Scene& scene = *story.engine().scene();
    backlog = scene.Find("UIPanel")->GetComponent<game::DirectorReviewMainCtrl>();
    ui = toolkit::UIRoot::Of(scene);
    if (!backlog || !ui) throw std::runtime_error("the story scene lacks its backlog");
  }
  // What the UI root does to the panel before drawing it.
  void LayOut() { ui->EnsureLayout(); }
  void Click(toolkit::UIObject* button) {
    toolkit::UIEvent event{button, button, {}};
    button->onClick.Call(event);
  }

  StorySession story;
  game::DirectorReviewMainCtrl* backlog = nullptr;
  toolkit::UIRoot* ui = nullptr;
};

// The cut at or before `cut` whose line ends a page (a full last page).
int CutWithAFullLastPage(game::DataLink& cursor, int cut) {
  while (cut > 0 && (cursor.GetTextNoByInputCutNo(cut) + 1) % kPerPage != 0) --cut;
  return cut;
}

// Argument 0: at cut 99,999, whatever its last page holds; 1: at the nearest cut before it
// whose last page is full.
void BM_BacklogOpenAtTheEnd(benchmark::State& state) {
  BacklogSession s(kOpenCut);
  game::DataLink& cursor = *s.story.cursor;
  const int cut = state.range(0) ? CutWithAFullLastPage(cursor, kOpenCut) : kOpenCut;
  const int earlier = state.range(0) ? CutWithAFullLastPage(cursor, cut - 1) : cut - 13;
  bool atTheEnd = true;
  for (auto _ : state) {
    state.PauseTiming();
    cursor.SetCutNo(atTheEnd ? cut : earlier);
    atTheEnd = !atTheEnd;
    state.ResumeTiming();
    s.backlog->ReviewTextInit();
    s.LayOut();
  }
  cursor.SetCutNo(cut);
  const int textNo = cursor.GetTextNo();
  const int lastPage = game::review_pages::LastPage(textNo, 0, kPerPage);
  state.counters["cut"] = cut;
  state.counters["textNo"] = textNo;
  state.counters["lines"] = game::review_pages::LinesOfPage(lastPage, textNo, 0, kPerPage)[0];
}
BENCHMARK(BM_BacklogOpenAtTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Between the two full pages before the last one.
void BM_BacklogPageTurn(benchmark::State& state) {
  BacklogSession s(kOpenCut);
  s.backlog->ReviewTextInit();
  s.Click(s.backlog->btnPageUp);
  s.LayOut();
  bool up = true;
  for (auto _ : state) {
    s.Click(up ? s.backlog->btnPageUp : s.backlog->btnPageDown);
    s.LayOut();
    up = !up;
  }
  state.counters["page"] = s.backlog->pageNo;
}
BENCHMARK(BM_BacklogPageTurn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koma::bench

BENCHMARK_MAIN();
