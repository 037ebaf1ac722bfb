// End-to-end runs of the lines read on the demo: lines read on a first start are skipped fast
// by a held Control after a return to the title (each shown whole), which stops at the first
// line not read yet and stays there while held; the record survives a restart of the game;
// the backlog shows the lines read before in their own colour; and with "skip unread text"
// ticked in the config panel Control goes past unread lines. The lines are found in the story
// sources: the first lines of the first scene, which stay on their lines.
#include <algorithm>
#include <filesystem>
#include <string>

#include "game/ui/ingame/director_review_main_ctrl.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

constexpr double kTyped = 2;  // seconds after which a line of the story is shown in full
constexpr int kLinesRead = 4;
constexpr int kLinesNeeded = kLinesRead + 4;  // the lines read, the first unread one and a few past it

// The first line of the first scene when it and the lines after it stay on their lines; -1 if not.
int FirstLines(const StoryOutline& story) {
  const int first = story.Find(story.NextSceneCut(-1) + 1, [](const StoryCut& c) { return StaysOnItsLine(c); });
  if (first < 0 || first + kLinesNeeded > story.count()) return -1;
  for (int c = first; c < first + kLinesNeeded; ++c)
    if (!StaysOnItsLine(story.at(c))) return -1;
  return first;
}

const json& BoardText(const json& report) { return UiEntry(report, "/BtnDirectorBtm/DirectorText/Text.text"); }

// The text of the backlog cell holding `line` (its first words); "" when no cell does.
std::string BacklogCellWith(const json& report, const std::string& line) {
  const std::string words = line.substr(0, std::min<size_t>(line.find('\n'), 12));
  for (int i = 0; i < 12; ++i) {
    const json& text =
        UiEntry(report, "/ReviewMainPanel/ReviewTextList/ReviewTextCell" + std::to_string(i) + "/ReviewText.text");
    if (text.is_string() && text.get<std::string>().find(words) != std::string::npos) return text.get<std::string>();
  }
  return "";
}

bool InReadColour(const std::string& cell) {
  return cell.find(std::string("[color=") + game::DirectorReviewMainCtrl::kReadLineColor + "]") != std::string::npos;
}

class ReadLines : public ::testing::Test {
 protected:
  void SetUp() override {
    first = FirstLines(story);
    ASSERT_GT(first, 0) << "the first scene has no " << kLinesNeeded << " lines that stay on their lines";
  }
  // A new game from the title up to the first line.
  Playthrough ToFirstLine() const { return NewGameFromTitle().UntilScene("gamestart", 30).UntilCut(first, 60); }

  StoryOutline story = ReadStoryOutline();
  int first = -1;
  DemoFixture fx;
};

TEST_F(ReadLines, ControlSkipsTheLinesReadFastAndStopsAtTheFirstUnreadOneUntilTheSwitchAllowsMore) {
  const int unread = first + kLinesRead;
  Playthrough p = ToFirstLine();
  for (int i = 0; i < kLinesRead; ++i) p.Wait(kTyped).Key("Return");
  p.UntilCut(unread, 10).Wait(kTyped);
  ReturnToTitle(p);
  p = p.UntilScene("opentheme", 30).Click("Menu/BtnStart").Wait(0.5).Click("LoadMainPanel/Con/BtnRestart");
  p.UntilScene("gamestart", 30).UntilCut(first, 60).Down("Left Ctrl").UntilCut(first + 2, 10).Report("skipping");
  p.UntilField("DirectorCtrl", "skipStoppedAtUnread", true, 10).Report("stopped").Wait(1).Report("held");
  p.Up("Left Ctrl").Wait(kTyped).Click("BtnDirectorBtm/BtnReview").Wait(0.6);
  p.Screenshot("backlog_read_1920x1080").Report("backlog").Click("ReviewMainPanel/BtnReturn").Wait(1);
  p.Click("BtnDirectorBtm/BtnCfg").Wait(0.6).Screenshot("config_skip_unread_1920x1080");
  PlaythroughResult r = fx.Run(p, {"--lang", "2", "--window", "1920x1080"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);

  const json& skipping = r.Report("skipping");
  EXPECT_EQ(Director(skipping, "cutNoNow"), first + 2);
  EXPECT_EQ(BoardText(skipping), story.at(first + 2).text()) << "a read line is shown whole at once";
  EXPECT_EQ(Field(skipping, "UIPanel", "TypeWriterEffect", "isTyping"), false);
  EXPECT_EQ(Director(r.Report("stopped"), "cutNoNow"), unread);
  EXPECT_EQ(Director(r.Report("held"), "cutNoNow"), unread) << "held Control does not skip the unread line";

  const json& backlog = r.Report("backlog");
  for (int c = first; c < unread; ++c) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(InReadColour(BacklogCellWith(backlog, story.at(c).text()))) << "read before: its own colour";
  }
  const std::string current = BacklogCellWith(backlog, story.at(unread).text());
  ASSERT_FALSE(current.empty());
  EXPECT_FALSE(InReadColour(current)) << "a line read for the first time is not read yet";

  // The game started again: the record is still there, and the switch lets Control go on.
  Playthrough again = ToFirstLine().Down("Left Ctrl");
  again.UntilField("DirectorCtrl", "skipStoppedAtUnread", true, 10).Report("restarted").Up("Left Ctrl");
  again.Click("BtnDirectorBtm/BtnCfg").Wait(0.6).Click("ConfigMainPanel/CheckTipSkipUnread").Wait(0.2);
  again.Screenshot("config_skip_unread_1280x720").Report("config").Click("ConfigMainPanel/BtnReturn").Wait(1);
  again.Click("BtnDirectorBtm/BtnReview").Wait(0.6).Screenshot("backlog_read_1280x720");
  again.Click("ReviewMainPanel/BtnReturn").Wait(1).Down("Left Ctrl").UntilCut(unread + 2, 20).Report("past");
  r = fx.Run(again, {"--lang", "2", "--window", "1280x720"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Director(r.Report("restarted"), "cutNoNow"), unread);
  EXPECT_EQ(Field(r.Report("config"), "UIPanel", "ConfigMainUICtrl", "skipUnreadEn"), true);
  EXPECT_EQ(UiEntry(r.Report("config"), "/ConfigMainPanel/CheckTipSkipUnread@CheckTipCtrl"), "on");
  EXPECT_EQ(Director(r.Report("past"), "cutNoNow"), unread + 2) << "skipping goes past unread lines";

  // The screenshots kept for a look at the backlog and the config panel.
  const std::filesystem::path kept = std::filesystem::path(KOMA_BINARY_DIR) / "test-output" / "read_lines";
  std::filesystem::create_directories(kept);
  for (const char* name : {"backlog_read_1920x1080", "config_skip_unread_1920x1080", "config_skip_unread_1280x720",
                           "backlog_read_1280x720"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(name) + ".png";
    ASSERT_TRUE(std::filesystem::is_regular_file(fx.out() / file));
    std::filesystem::copy_file(fx.out() / file, kept / file, std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace koma::e2e
