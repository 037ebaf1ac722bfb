// `koma play --watch` on a game made by `koma new`: the test edits a story line while the story
// shows it, and the run shows the new line at the same cut; a broken edit shows the build's
// file:line message in the window and on the console while the story keeps the last good line;
// the fix clears the message and shows the fixed line. A story edited before the start is built
// and shown without another edit.
#include <gtest/gtest.h>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;

// The first cut of a story source whose text is written on one line, with that line.
struct OneLineCut {
  int cut = -1;
  std::string line;  // "text: …"
};

OneLineCut FindOneLineCut(const std::string& source) {
  StoryOutline outline;
  story_reading::Continued continued;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) story_reading::ReadLine(line, outline, continued);
  for (int c = 0; c < outline.count(); ++c) {
    const std::string line = "text: " + outline.at(c).text();
    if (!outline.at(c).text().empty() && source.find("\n" + line + "\n") != std::string::npos) return {c, line};
  }
  return {};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The 1-based number of the line of `source` that is `line`; 0 when none is.
int LineNumberOf(const std::string& source, const std::string& line) {
  std::istringstream lines(source);
  int number = 0;
  for (std::string each; std::getline(lines, each);) {
    ++number;
    if (each == line) return number;
  }
  return 0;
}

// An edit the test makes once the run has written the report that says it is time for it.
struct Edit {
  std::string afterReport;
  std::string source;
};

// A game made by `koma new`, with a data folder and a screenshot folder beside it, and the cut
// of its story whose line the tests edit.
class WatchedNewGame {
 public:
  WatchedNewGame() : made_(RunKoma({"new", game().string()})) {
    if (made_.exitCode == 0) original_ = ReadText(story());
    at_ = FindOneLineCut(original_);
  }
  const ProcessResult& made() const { return made_; }
  fs::path game() const { return dir_.path() / "game"; }
  fs::path shots() const { return dir_.path() / "shots"; }
  fs::path story() const { return game() / "story" / "first.story"; }
  const std::string& original() const { return original_; }
  const OneLineCut& at() const { return at_; }

  // A headless run with --watch of the story at the edited cut, in English.
  PlaythroughResult Play(const Playthrough& script, const koma::testing::ChildWait& wait = {}) const {
    return koma::testing::RunPlaythrough(
        script, dir_.path() / "script.jsonl",
        {"play", "--game", game().string(), "--data-dir", (dir_.path() / "data").string(), "--headless", "--watch",
         "--lang", std::to_string(kEnglish), "--scene", "gamestart", "--cut", std::to_string(at_.cut),
         "--screenshot-dir", shots().string()},
        shots(), wait);
  }

 private:
  koma::testing::TempDir dir_;
  ProcessResult made_;
  std::string original_;
  OneLineCut at_;
};

constexpr const char* kShownText = "/BtnDirectorBtm/DirectorText/Text.text";

TEST(PlayWatch, AnEditedLineShowsAtItsCutAndABrokenEditKeepsTheLastGoodBuild) {
  WatchedNewGame g;
  ASSERT_EQ(g.made().exitCode, 0) << Describe(g.made());
  const OneLineCut& at = g.at();
  ASSERT_GE(at.cut, 0) << g.original();

  const std::string edited = "A line edited while the story shows it.";
  const std::string fixed = "The same line, fixed and shown again.";
  const std::string editedSource = Replaced(g.original(), at.line, "text: " + edited);
  const std::string brokenLine = "textt: a table name mistyped";
  const std::string brokenSource = Replaced(editedSource, "text: " + edited, "text: " + edited + "\n" + brokenLine);
  const int brokenAt = LineNumberOf(brokenSource, brokenLine);
  ASSERT_GT(brokenAt, 0);
  std::vector<Edit> edits = {{"before", editedSource},
                             {"edited", brokenSource},
                             {"broken", Replaced(editedSource, "text: " + edited, "text: " + fixed)}};

  // Each rebuild is awaited by its log line; the story then has a second to show the result.
  const Playthrough script = Playthrough()
                                 .UntilCut(at.cut, 30)
                                 .Wait(1)
                                 .Report("before")
                                 .UntilLog("Sources rebuilt", 30)
                                 .Wait(1)
                                 .Report("edited")
                                 .UntilLog("Sources not built", 30)
                                 .Wait(1)
                                 .Report("broken")
                                 .Screenshot("broken")
                                 .UntilLog("Sources rebuilt", 30)
                                 .Wait(1)
                                 .Report("fixed");
  koma::testing::ChildWait wait;
  wait.limitSeconds = 180;
  size_t next = 0;
  wait.whileRunning = [&] {
    if (next < edits.size() && fs::exists(g.shots() / (edits[next].afterReport + ".json"))) {
      ASSERT_TRUE(engine::WriteFileAtomically(g.story(), edits[next++].source));
    }
  };
  const PlaythroughResult r = g.Play(script, wait);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(next, edits.size());

  const std::string errorText = "WatchBuildError/Message.text";
  const std::string where = g.story().string() + ":" + std::to_string(brokenAt) + ":";
  struct Expected {
    const char* report;
    std::string line;
    bool error;
  };
  const Expected expected[] = {{"before", at.line.substr(6), false},
                               {"edited", edited, false},
                               {"broken", edited, true},
                               {"fixed", fixed, false}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.report);
    const nlohmann::json& report = r.Report(e.report);
    EXPECT_EQ(Director(report, "cutNoNow"), at.cut);
    EXPECT_EQ(UiEntry(report, kShownText), e.line);
    const nlohmann::json& error = Field(report, "UIRoot", "UIRoot", errorText);
    EXPECT_EQ(error.is_string() && error.get<std::string>().find(where) != std::string::npos, e.error) << error;
  }
  EXPECT_NE(r.err.find(where), std::string::npos) << Describe(r);
  EXPECT_TRUE(fs::exists(g.shots() / "broken.png"));
}

TEST(PlayWatch, AStoryEditedBeforeTheStartIsBuiltAndShownAtOnce) {
  WatchedNewGame g;
  ASSERT_EQ(g.made().exitCode, 0) << Describe(g.made());
  ASSERT_GE(g.at().cut, 0) << g.original();
  const std::string mine = "Written before the player started.";
  ASSERT_TRUE(engine::WriteFileAtomically(g.story(), Replaced(g.original(), g.at().line, "text: " + mine)));

  const PlaythroughResult r = g.Play(Playthrough().UntilLog("Sources rebuilt", 30).Wait(1).Report("shown"));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Director(r.Report("shown"), "cutNoNow"), g.at().cut);
  EXPECT_EQ(UiEntry(r.Report("shown"), kShownText), mine);
}

}  // namespace
}  // namespace koma::e2e
