// DirectorReviewMainCtrl on the story scene's UI over a small story whose text numbers the
// test knows: the last page on opening, the page buttons with their clamping, the typed page
// number, the counter, cells emptied past a short page, replay buttons only on voiced lines
// (attached once however often a page is shown), cells that grow with their wrapped text, Page
// Up/Page Down and the wheel at the list's ends, a backlog starting at a later line, and the
// page size a scene sets.
#include <gtest/gtest.h>

#include <regex>

#include "engine/audio/audio_source.h"
#include "game/data/story/data_link.h"
#include "game/ui/ingame/director_review_main_ctrl.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/game/ui/ingame/ingame_test_support.h"
#include "toolkit/widgets/ui_input_field.h"
#include "toolkit/widgets/ui_list.h"
#include "tools/story/story_compiler.h"
#include "tools/story/story_db.h"

namespace koma::game::testing {
namespace {

constexpr int kLines = 40;     // text numbers 0..39 at cuts 1..40, after a scene marker at cut 0
constexpr int kLongLine = 5;   // wraps over several lines
constexpr int kNarration = 7;  // has no speaker

bool Voiced(int textNo) { return textNo % 3 == 0; }

std::string StorySource() {
  std::string s = "*\nscene 1 Start scene01\n";
  for (int k = 0; k < kLines; ++k) {
    const std::string line = "line " + std::to_string(k);
    if (k == kNarration) s += "*\ntext: " + line + "\n";
    else if (Voiced(k)) s += "* l2dvoice=v" + std::to_string(k) + "\nname: Mori\ntext: " + line + "\n";
    else if (k == kLongLine)
      s += "*\nname: Ruri\ntext: " + line + ", and it goes on" + std::string(40, '.') +
           " for long enough to wrap over several lines of the backlog's cell, and further still, far "
           "beyond the width of one line, until it has filled a third line of its own.\n";
    else s += "*\nname: Ruri\ntext: " + line + "\n";
  }
  return s;
}

class ReviewPanelTest : public InGameUiTest {
 protected:
  std::string MoreDataBaseComponents() const override { return R"(<component type="DataLink"/>)"; }
  // The scene file's page size; none keeps the shipped one.
  virtual std::optional<int> perPage() const { return std::nullopt; }

  void PrepareGame() override {
    // The texts' default face, so that lines wrap and take their height.
    fs::create_directories(game() / "Fonts");
    fs::copy_file(BuiltDemoGame() / "Fonts" / "NotoSansHans-Regular.otf",
                  game() / "Fonts" / "NotoSansHans-Regular.otf");
    const tools::CompileResult compiled = tools::CompileStory({{"test.story", StorySource()}});
    ASSERT_TRUE(compiled.errors.empty()) << compiled.errors.front().ToString();
    tools::WriteStoryDatabase(compiled.story, game() / "gamedata.db", kTestKey);
    for (int k = 0; k < kLines; k += 3)
      dir.Write("game/Sound/Voice/v" + std::to_string(k) + ".wav", engine::testing::WavBytes(1));
    if (!perPage()) return;
    const fs::path part = game() / "scenes" / "parts" / "ingame_ui.xml";
    const auto bytes = engine::ReadFileBytes(part);
    ASSERT_TRUE(bytes.has_value()) << part;
    std::string text(bytes->begin(), bytes->end());
    const std::regex shipped(R"(maxTextNoPerPage="\d+")");
    ASSERT_TRUE(std::regex_search(text, shipped)) << "the scene sets the page size";
    text = std::regex_replace(text, shipped, "maxTextNoPerPage=\"" + std::to_string(*perPage()) + "\"");
    ASSERT_TRUE(engine::WriteFileAtomically(part, text));
  }

  void SetUp() override {
    InGameUiTest::SetUp();
    if (HasFatalFailure()) return;
    backlog = engine->scene()->Find("UIPanel")->GetComponent<DirectorReviewMainCtrl>();
    cursor = engine->scene()->FindWithTag("DataBase")->GetComponent<DataLink>();
    ASSERT_TRUE(backlog && cursor);
    panel = main->GetChild("ReviewMainPanel");
    list = dynamic_cast<toolkit::UIList*>(panel->FindDescendant("ReviewTextList"));
    ASSERT_NE(list, nullptr);
  }

  // The story at text number `textNo` (the cut after it: cut 0 is the scene marker), then the
  // backlog opened from the bar (closed first when it is open).
  void OpenAt(int textNo) {
    if (panel->shownInHierarchy()) Close();
    cursor->SetCutNo(textNo + 1);
    ASSERT_EQ(cursor->GetTextNo(), textNo);
    Click("BtnDirectorBtm/BtnReview");
    Wait(0.4);
  }
  void Close() {
    Click("ReviewMainPanel/BtnReturn");
    Wait(0.4);
  }
  void Do(const std::string& action) {
    if (action == "up") Click("ReviewMainPanel/BtnPageUp");
    else if (action == "down") Click("ReviewMainPanel/BtnPageDown");
    else if (action == "clear") ClearField();
    else Type(action.substr(action.find(':') + 1));
  }
  void Type(const std::string& text) {
    Click("ReviewMainPanel/SetReviewPage");
    // Typed one character a frame, as the platform delivers it.
    for (char c : text) Frame([&](Input& in) { in.Text(std::string(1, c)); });
  }
  void ClearField() {
    Click("ReviewMainPanel/SetReviewPage");
    while (!Field()->text().empty()) {
      Frame([](Input& in) { in.KeyDown(Key::kBackspace); });
      Frame([](Input& in) { in.KeyUp(Key::kBackspace); });
    }
  }
  void Press(Key key) {
    Frame([&](Input& in) { in.KeyDown(key); });
    Frame([&](Input& in) { in.KeyUp(key); });
  }
  // One wheel step with the pointer over the list.
  void WheelOverList(float dy) {
    const engine::Vec2 at = *toolkit::UIRoot::Of(*engine->scene())->Locate("ReviewMainPanel/ReviewTextList");
    Frame([&](Input& in) {
      in.Pointer(at);
      in.Wheel(dy);
    });
  }

  toolkit::UIInputField* Field() {
    return dynamic_cast<toolkit::UIInputField*>(panel->FindDescendant("SetReviewPage"));
  }
  std::string Counter() { return panel->FindDescendant("ReviewPageNum")->text(); }
  toolkit::UIObject* Cell(size_t i) { return list->GetItem(i); }
  std::string CellText(size_t i) { return Cell(i)->FindDescendant("ReviewText")->text(); }
  toolkit::UIObject* ReplayButton(size_t i) { return Cell(i)->FindDescendant("BtnReplayInReview"); }
  // The text numbers the cells show, in order; the cells after them must be empty.
  std::vector<int> Shown() {
    std::vector<int> shown;
    static const std::regex kLine(R"(line (\d+))");
    for (size_t i = 0; i < list->numItems(); ++i) {
      std::smatch m;
      const std::string text = CellText(i);
      if (std::regex_search(text, m, kLine)) shown.push_back(std::stoi(m[1]));
      else EXPECT_EQ(text, "") << "cell " << i;
    }
    return shown;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int k = first; k <= last; ++k) r.push_back(k);
    return r;
  }

  DirectorReviewMainCtrl* backlog = nullptr;
  DataLink* cursor = nullptr;
  toolkit::UIObject* panel = nullptr;
  toolkit::UIList* list = nullptr;
};

struct PagingCase {
  const char* name;
  int textNo;
  std::vector<std::string> actions;  // "up", "down", "type:TEXT", "clear"
  const char* counter;
  int first, last;  // the text numbers shown
};

class Paging : public ReviewPanelTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, ShowsThePageTheControlsLeadToWithItsCounter) {
  const PagingCase& c = GetParam();
  OpenAt(c.textNo);
  for (const std::string& action : c.actions) Do(action);
  EXPECT_EQ(Counter(), c.counter);
  EXPECT_EQ(Shown(), Range(c.first, c.last));
  EXPECT_EQ(backlog->pageNo, std::stoi(c.counter));
}

INSTANTIATE_TEST_SUITE_P(
    Backlog, Paging,
    ::testing::Values(PagingCase{"FirstLineOnly", 0, {}, "1/1", 0, 0}, PagingCase{"OneFullPage", 11, {}, "1/1", 0, 11},
                      PagingCase{"SecondPageHoldsOnlyLine12", 12, {}, "2/2", 12, 12},
                      PagingCase{"OpensAtTheLastPage", 24, {}, "3/3", 24, 24},
                      PagingCase{"PageUpShowsEarlierLines", 24, {"up"}, "2/3", 12, 23},
                      PagingCase{"PageUpStaysOnPageOne", 24, {"up", "up", "up"}, "1/3", 0, 11},
                      PagingCase{"PageDownStaysOnTheLastPage", 24, {"down"}, "3/3", 24, 24},
                      PagingCase{"PageDownShowsLaterLines", 24, {"up", "up", "down"}, "2/3", 12, 23},
                      PagingCase{"TypedPage", 30, {"type:2"}, "2/3", 12, 23},
                      PagingCase{"TypedZeroShowsPageOne", 24, {"type:0"}, "1/3", 0, 11},
                      PagingCase{"TypedNegativeShowsPageOne", 24, {"type:-5"}, "1/3", 0, 11},
                      PagingCase{"TypedLargeNumberShowsTheLastPage", 24, {"up", "up", "type:987654"}, "3/3", 24, 24},
                      PagingCase{"ClearingTheFieldChangesNothing", 24, {"type:2", "clear"}, "2/3", 12, 23},
                      PagingCase{"TextThatIsNoNumberIsIgnored", 24, {"up", "type:x"}, "2/3", 12, 23}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ReviewPanelTest, TheBacklogGrowsWithTheStoryAndReopensAtItsLastPageWithAnEmptyField) {
  OpenAt(12);
  Type("1");
  EXPECT_EQ(Counter(), "1/2");
  OpenAt(36);  // a fourth page
  EXPECT_EQ(Counter(), "4/4");
  EXPECT_EQ(Shown(), Range(36, 36));
  EXPECT_EQ(Field()->text(), "");
}

TEST_F(ReviewPanelTest, APageWithFewerLinesEmptiesAndFoldsTheOtherCellsAndHidesTheirButtons) {
  OpenAt(23);
  Click("ReviewMainPanel/BtnPageDown");  // already the last page: 12..23
  OpenAt(25);
  EXPECT_EQ(Shown(), Range(24, 25));
  for (size_t i = 2; i < list->numItems(); ++i) {
    EXPECT_EQ(CellText(i), "") << i;
    EXPECT_FALSE(ReplayButton(i)->visible()) << i;
    EXPECT_EQ(Cell(i)->height(), 0) << "an empty cell folds away: " << i;
    EXPECT_FALSE(Cell(i)->GetChild("bg")->visible()) << i;
  }
}

TEST_F(ReviewPanelTest, OnlyLinesWithAVoiceHaveAReplayButton) {
  OpenAt(11);
  ASSERT_EQ(Shown(), Range(0, 11));
  for (int k = 0; k <= 11; ++k) {
    EXPECT_EQ(ReplayButton(size_t(k))->visible(), Voiced(k)) << "line " << k;
    if (Voiced(k)) {
      EXPECT_EQ(ReplayButton(size_t(k))->data, "v" + std::to_string(k));
    }
  }
  // The entries as the backlog formats them: the speaker, three blanks, the dialogue in the
  // backlog colour; a line without a speaker is the dialogue alone.
  EXPECT_EQ(CellText(1), "Ruri   [color=#374764]line 1[/color]");
  EXPECT_EQ(CellText(3), "Mori   [color=#374764]line 3[/color]");
  EXPECT_EQ(CellText(size_t(kNarration)), "line 7");
}

TEST_F(ReviewPanelTest, AReplayButtonPlaysItsLinesVoiceOnTheReplaySourceAndIsAttachedOnce) {
  auto* replay = engine->scene()->FindWithTag("ReplayVoice")->GetComponent<engine::AudioSource>();
  ASSERT_NE(replay, nullptr);
  OpenAt(30);
  for (const char* action : {"up", "down", "up", "up", "down"}) Do(action);
  ASSERT_EQ(Shown(), Range(12, 23));
  Click("ReviewMainPanel/ReviewTextList/ReviewTextCell3/BtnReplayInReview");  // line 15
  EXPECT_EQ(replay->clip(), "Sound/Voice/v15");
  EXPECT_TRUE(replay->isPlaying());
  for (size_t i = 0; i < list->numItems(); ++i) EXPECT_LE(ReplayButton(i)->onClick.size(), 1u) << "cell " << i;
}

TEST_F(ReviewPanelTest, ACellTakesTheHeightOfItsWrappedTextAndTheListStacksThem) {
  OpenAt(11);
  const float shortCell = Cell(4)->height();
  const float longCell = Cell(size_t(kLongLine))->height();
  auto* shortText = Cell(4)->GetChild("ReviewText");
  auto* longText = Cell(size_t(kLongLine))->GetChild("ReviewText");
  ASSERT_GT(shortText->height(), 0) << "a line has its font";
  EXPECT_GE(longText->height(), 2 * shortText->height() - 1) << "the long line wraps";
  EXPECT_FLOAT_EQ(longCell, longText->height() + 2 * longText->position().y);
  EXPECT_FLOAT_EQ(shortCell, shortText->height() + 2 * shortText->position().y);
  EXPECT_FLOAT_EQ(Cell(size_t(kLongLine))->width(), Cell(4)->width());
  EXPECT_FLOAT_EQ(Cell(size_t(kLongLine))->GetChild("bg")->height(), longCell);
  list->EnsureLayout();
  EXPECT_GT(Cell(size_t(kLongLine) + 1)->position().y, Cell(size_t(kLongLine))->position().y + longCell - 1);
  // The next page's short line in the same cell shrinks it again.
  OpenAt(17);
  EXPECT_FLOAT_EQ(Cell(size_t(kLongLine))->height(), shortCell);
}

TEST_F(ReviewPanelTest, EachPageShownPlaysThePanelsAppearanceAgainFromTheListsTop) {
  OpenAt(30);
  auto* fade = dynamic_cast<toolkit::UIComponent*>(panel)->GetController("fadeCtrl");
  ASSERT_NE(fade, nullptr);
  Click("ReviewMainPanel/BtnPageUp");  // a full page, longer than the list
  Wait(0.4);
  list->SetScrollPosition(list->maxScroll());
  ASSERT_GT(list->scrollPosition(), 0);
  Click("ReviewMainPanel/BtnPageUp");
  EXPECT_EQ(fade->selectedPage(), "In");
  EXPECT_EQ(list->scrollPosition(), 0);
  EXPECT_LT(list->alpha(), 1) << "the lines fade in again";
  Wait(0.4);
  EXPECT_FLOAT_EQ(list->alpha(), 1);
}

TEST_F(ReviewPanelTest, PageKeysTurnThePagesWhileTheBacklogIsShownOnly) {
  OpenAt(30);
  Press(Key::kPageUp);
  EXPECT_EQ(Counter(), "2/3");
  Press(Key::kPageUp);
  Press(Key::kPageUp);
  EXPECT_EQ(Counter(), "1/3");
  Press(Key::kPageDown);
  EXPECT_EQ(Counter(), "2/3");
  Close();
  Press(Key::kPageDown);
  EXPECT_EQ(backlog->pageNo, 2);
}

TEST_F(ReviewPanelTest, TheWheelScrollsThePageFirstAndTurnsItAtTheListsEnd) {
  OpenAt(30);
  Type("1");
  ASSERT_GT(list->maxScroll(), 0) << "twelve lines overflow the list";
  int steps = 0;
  while (list->scrollPosition() < list->maxScroll() && steps < 50) {
    WheelOverList(-1);
    ++steps;
    ASSERT_EQ(Counter(), "1/3") << "scrolling within the page, step " << steps;
  }
  WheelOverList(-1);
  EXPECT_EQ(Counter(), "2/3") << "at the bottom the wheel turns to the later page";
  EXPECT_EQ(list->scrollPosition(), 0);
  WheelOverList(1);
  EXPECT_EQ(Counter(), "1/3") << "at the top it turns to the earlier page";
  WheelOverList(1);
  EXPECT_EQ(Counter(), "1/3");
}

TEST_F(ReviewPanelTest, ABacklogStartingLaterCountsItsPagesFromItsFirstLine) {
  backlog->SetStartTextNoInScene(11);  // cut 11 holds text number 10
  EXPECT_EQ(backlog->startTextNoInScene, 10);
  OpenAt(30);
  EXPECT_EQ(Counter(), "2/2");
  EXPECT_EQ(Shown(), Range(22, 30));
  Click("ReviewMainPanel/BtnPageUp");
  EXPECT_EQ(Shown(), Range(10, 21));
}

class PageSizeFromTheScene : public ReviewPanelTest {
 protected:
  std::optional<int> perPage() const override { return 5; }
};

TEST_F(PageSizeFromTheScene, CellsAndPagesFollowIt) {
  EXPECT_EQ(backlog->maxTextNoPerPage, 5);
  EXPECT_EQ(list->numItems(), 5u);
  OpenAt(12);
  EXPECT_EQ(Counter(), "3/3");
  EXPECT_EQ(Shown(), Range(10, 12));
  Click("ReviewMainPanel/BtnPageUp");
  EXPECT_EQ(Shown(), Range(5, 9));
}

}  // namespace
}  // namespace koma::game::testing
