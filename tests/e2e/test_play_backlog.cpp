// The backlog in `koma play --headless` runs, judged by the UI texts of the state reports: on a
// story built here whose text numbers are known, its pages at text numbers 0, 12 and 24, the
// page buttons and their clamping, the typed page number, Page Up/Page Down, the wheel, empty
// cells without buttons and a voiced line's replay; a page size below 1 refused with a
// message; and screenshots of the demo's backlog in two languages at two window sizes, kept in
// test-output/backlog/.
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kLines = 30;  // text numbers 0..29 at cuts 1..30, after a scene marker at cut 0

bool Voiced(int textNo) { return textNo % 3 == 0; }
std::string VoiceOf(int textNo) {
  return "mori_" + std::string(textNo / 3 + 1 < 10 ? "00" : "0") + std::to_string(textNo / 3 + 1);
}

std::string StorySource() {
  std::string s = "*\nscene 1 Start bg_dusk\n";
  for (int k = 0; k < kLines; ++k) {
    s += Voiced(k) ? "* l2dname=mori l2dvoice=" + VoiceOf(k) + "\nname: Mori\n" : "*\nname: Ruri\n";
    s += "text: line " + std::to_string(k) + "\n";
  }
  return s + "*\nend\n";
}

// The demo game with the story above in place of its own.
class BacklogRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path source = fx.Write("backlog.story", StorySource());
    const ProcessResult built = fx.BuildStory(source);
    ASSERT_EQ(built.exitCode, 0) << Describe(built);
  }

  // The steps that open the backlog and report it as "open"; a test adds its own.
  static Playthrough Opened() {
    return Playthrough().Wait(1).Click("BtnDirectorBtm/BtnReview").Wait(0.5).Report("open");
  }
  // A run of `steps` started at text number `textNo`.
  PlaythroughResult RunAt(int textNo, const Playthrough& steps) {
    PlaythroughResult r = fx.Run(steps, {"--scene", "gamestart", "--cut", std::to_string(textNo + 1)});
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    return r;
  }

  DemoFixture fx;
};

const json& Counter(const json& report) { return UiEntry(report, "/ReviewMainPanel/ReviewPageNum.text"); }
std::string Cell(int i) { return "/ReviewMainPanel/ReviewTextList/ReviewTextCell" + std::to_string(i); }

// The text numbers the cells of a report show, in order; the cells after them must be empty
// and without a replay button, and a line has its button exactly when it is voiced.
std::vector<int> Shown(const json& report) {
  std::vector<int> shown;
  static const std::regex kLine(R"(line (\d+))");
  for (int i = 0; i < 12; ++i) {
    const json& text = UiEntry(report, Cell(i) + "/ReviewText.text");
    const json& button = UiEntry(report, Cell(i) + "/BtnReplayInReview.shown");
    if (!text.is_string()) {
      ADD_FAILURE() << "no cell " << i;
      break;
    }
    std::smatch m;
    const std::string line = text.get<std::string>();
    if (std::regex_search(line, m, kLine)) {
      shown.push_back(std::stoi(m[1]));
      EXPECT_EQ(button, Voiced(shown.back())) << line;
    } else {
      EXPECT_EQ(line, "") << "cell " << i;
      EXPECT_EQ(button, false) << "cell " << i;
    }
  }
  return shown;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> r;
  for (int k = first; k <= last; ++k) r.push_back(k);
  return r;
}

TEST_F(BacklogRun, AtTheFirstLineOnePageReadsOneOfOne) {
  const PlaythroughResult r = RunAt(0, Opened());
  EXPECT_EQ(Counter(r.Report("open")), "1/1");
  EXPECT_EQ(Shown(r.Report("open")), Range(0, 0));
}

TEST_F(BacklogRun, AtLineTwelveTheSecondPageHoldsOnlyIt) {
  const PlaythroughResult r = RunAt(12, Opened().Click("ReviewMainPanel/BtnPageUp").Wait(0.3).Report("up"));
  EXPECT_EQ(Counter(r.Report("open")), "2/2");
  EXPECT_EQ(Shown(r.Report("open")), Range(12, 12));
  EXPECT_EQ(Counter(r.Report("up")), "1/2");
  EXPECT_EQ(Shown(r.Report("up")), Range(0, 11));
}

TEST_F(BacklogRun, PageButtonsTurnAndStopAtTheEnds) {
  const PlaythroughResult r = RunAt(24, Opened()
                                            .Click("ReviewMainPanel/BtnPageDown")
                                            .Report("downAtLast")
                                            .Click("ReviewMainPanel/BtnPageUp")
                                            .Report("up")
                                            .Click("ReviewMainPanel/BtnPageUp")
                                            .Click("ReviewMainPanel/BtnPageUp")
                                            .Report("upAtFirst"));
  EXPECT_EQ(Counter(r.Report("open")), "3/3");
  EXPECT_EQ(Shown(r.Report("open")), Range(24, 24));
  EXPECT_EQ(Counter(r.Report("downAtLast")), "3/3");
  EXPECT_EQ(Counter(r.Report("up")), "2/3");
  EXPECT_EQ(Shown(r.Report("up")), Range(12, 23));
  EXPECT_EQ(Counter(r.Report("upAtFirst")), "1/3");
  EXPECT_EQ(Shown(r.Report("upAtFirst")), Range(0, 11));
}

TEST_F(BacklogRun, ATypedPageIsClampedAndClearingTheFieldChangesNothing) {
  Playthrough steps = Opened();
  steps.Click("ReviewMainPanel/SetReviewPage").Type("0").Report("zero").Key("Backspace");
  steps.Type("-5").Report("negative").Key("Backspace").Key("Backspace");
  steps.Type("2").Report("two").Type("0000").Report("large");
  for (int i = 0; i < 5; ++i) steps.Key("Backspace");
  steps.Report("cleared");
  const PlaythroughResult r = RunAt(24, steps);
  EXPECT_EQ(Counter(r.Report("zero")), "1/3");
  EXPECT_EQ(Counter(r.Report("negative")), "1/3");
  EXPECT_EQ(Counter(r.Report("two")), "2/3");
  EXPECT_EQ(Shown(r.Report("two")), Range(12, 23));
  EXPECT_EQ(Counter(r.Report("large")), "3/3") << "page 20000 is the last page";
  EXPECT_EQ(UiEntry(r.Report("cleared"), "/ReviewMainPanel/SetReviewPage.text"), "");
  EXPECT_EQ(Counter(r.Report("cleared")), "2/3") << "the field read 2 before it was emptied";
}

TEST_F(BacklogRun, PageKeysAndTheWheelTurnPages) {
  const PlaythroughResult r = RunAt(24, Opened()
                                            .Key("PageUp")
                                            .Report("pageUp")
                                            .Key("PageDown")
                                            .Report("pageDown")
                                            .Key("PageUp")
                                            .ClickAt(960, 500)  // the pointer over the list
                                            .Wheel(1)
                                            .Report("wheelUpAtTop")
                                            .Wheel(-1)
                                            .Report("wheelDownScrolls")
                                            .Wheel(-1)
                                            .Wheel(-1)
                                            .Wheel(-1)
                                            .Wheel(-1)
                                            .Wheel(-1)
                                            .Report("wheelDownAtBottom"));
  EXPECT_EQ(Counter(r.Report("pageUp")), "2/3");
  EXPECT_EQ(Counter(r.Report("pageDown")), "3/3");
  EXPECT_EQ(Counter(r.Report("wheelUpAtTop")), "1/3");
  EXPECT_EQ(Counter(r.Report("wheelDownScrolls")), "1/3") << "twelve lines overflow the list: it scrolls first";
  EXPECT_EQ(Counter(r.Report("wheelDownAtBottom")), "2/3");
}

TEST_F(BacklogRun, AVoicedLinesButtonPlaysItsVoiceOnTheReplaySource) {
  const PlaythroughResult r =
      RunAt(23, Opened()
                    .Click("ReviewMainPanel/ReviewTextList/ReviewTextCell3/BtnReplayInReview")  // line 15
                    .Frames(2)
                    .Report("replay"));
  ASSERT_EQ(Shown(r.Report("open")), Range(12, 23));
  const json& replay = r.Report("replay");
  EXPECT_EQ(Field(replay, "ReplayVoice", "AudioSource", "clip"), "Sound/Voice/" + VoiceOf(15));
  EXPECT_EQ(Field(replay, "ReplayVoice", "AudioSource", "playing"), true);
}

TEST(Backlog, APageSizeBelowOneEndsTheRunNamingIt) {
  DemoFixture fx;
  const fs::path part = fx.game() / "scenes" / "parts" / "ingame_ui.xml";
  std::string text = ReadText(part);
  const std::regex shipped(R"(maxTextNoPerPage="\d+")");
  ASSERT_TRUE(std::regex_search(text, shipped));
  fx.Write("game/scenes/parts/ingame_ui.xml", std::regex_replace(text, shipped, "maxTextNoPerPage=\"0\""));
  const PlaythroughResult r = fx.Run(Playthrough().Wait(1), {"--scene", "gamestart"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("maxTextNoPerPage must be at least 1, not 0"), std::string::npos) << Describe(r);
}

// The demo's backlog half-way through its story, in English and Japanese, at 1920 × 1080 and
// 1280 × 720. The title applies the language, so each run starts a new game from the title
// and skips with a held Left Ctrl to a line the story sources place there.
TEST(Backlog, ScreenshotsOfTheDemosBacklogInTwoLanguages) {
  const StoryOutline story = ReadStoryOutline();
  const int cut = story.Find(story.count() / 2, [&](const StoryCut& c) { return !c.name().empty(); });
  ASSERT_GT(cut, 0);
  ASSERT_FALSE(story.jumpCut >= 0 && cut > story.jumpCut && cut < story.jumpTarget) << "a jump leaves out cut " << cut;
  const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "backlog";
  fs::create_directories(kept);
  const struct { const char *lang, *name, *pageUp; } languages[] = {{"2", "en", "Previous"}, {"3", "jp", "前のページ"}};
  for (const auto& language : languages)
    for (const char* window : {"1920x1080", "1280x720"}) {
      const std::string name = std::string("backlog_") + language.name + "_" + window;
      SCOPED_TRACE(name);
      DemoFixture fx;
      fx.SkipUnreadText();
      const PlaythroughResult r = fx.Run(NewGameFromTitle()
                                             .UntilScene("gamestart", 30)
                                             .Down("Left Ctrl")
                                             .UntilCut(cut, 120)
                                             .Up("Left Ctrl")
                                             .Wait(2)
                                             .Click("BtnDirectorBtm/BtnReview")
                                             .Wait(0.6)
                                             .Screenshot(name)
                                             .Report("shown"),
                                         {"--lang", language.lang, "--window", window});
      ASSERT_EQ(r.exitCode, 0) << Describe(r);
      const json& shown = r.Report("shown");
      EXPECT_EQ(UiEntry(shown, "/ReviewMainPanel.shown"), true);
      EXPECT_EQ(UiEntry(shown, "/ReviewMainPanel/BtnPageUp/title.text"), language.pageUp);
      const json& counter = Counter(shown);
      ASSERT_TRUE(counter.is_string());
      const std::string pages = counter.get<std::string>();
      EXPECT_EQ(pages.substr(0, pages.find('/')), pages.substr(pages.find('/') + 1)) << "opened at its last page";
      fs::copy_file(fx.out() / (name + ".png"), kept / (name + ".png"), fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace koma::e2e
