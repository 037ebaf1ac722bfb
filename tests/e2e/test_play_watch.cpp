// `koma play --watch` on a game made by `koma new`: the test edits a story line while the story
// shows it, and the run shows the new line at the same cut; a broken edit shows the build's
// file:line message in the window and on the console while the story keeps the last good line;
// the fix clears the message and shows the fixed line.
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

TEST(PlayWatch, AnEditedLineShowsAtItsCutAndABrokenEditKeepsTheLastGoodBuild) {
  koma::testing::TempDir dir;
  const fs::path game = dir.path() / "game", data = dir.path() / "data", shots = dir.path() / "shots";
  const ProcessResult made = RunKoma({"new", game.string()});
  ASSERT_EQ(made.exitCode, 0) << Describe(made);
  const fs::path story = game / "story" / "first.story";
  const std::string original = ReadText(story);
  const OneLineCut at = FindOneLineCut(original);
  ASSERT_GE(at.cut, 0) << original;

  const std::string edited = "A line edited while the story shows it.";
  const std::string fixed = "The same line, fixed and shown again.";
  const std::string editedSource = Replaced(original, at.line, "text: " + edited);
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
    if (next < edits.size() && fs::exists(shots / (edits[next].afterReport + ".json"))) {
      ASSERT_TRUE(engine::WriteFileAtomically(story, edits[next++].source));
    }
  };
  const PlaythroughResult r =
      koma::testing::RunPlaythrough(script, dir.path() / "script.jsonl",
                                    {"play", "--game", game.string(), "--data-dir", data.string(), "--headless",
                                     "--watch", "--lang", std::to_string(kEnglish), "--scene", "gamestart", "--cut",
                                     std::to_string(at.cut), "--screenshot-dir", shots.string()},
                                    shots, wait);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(next, edits.size());

  const std::string shownText = "/BtnDirectorBtm/DirectorText/Text.text";
  const std::string errorText = "WatchBuildError/Message.text";
  const std::string where = story.string() + ":" + std::to_string(brokenAt) + ":";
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
    EXPECT_EQ(UiEntry(report, shownText), e.line);
    const nlohmann::json& error = Field(report, "UIRoot", "UIRoot", errorText);
    EXPECT_EQ(error.is_string() && error.get<std::string>().find(where) != std::string::npos, e.error) << error;
  }
  EXPECT_NE(r.err.find(where), std::string::npos) << Describe(r);
  EXPECT_TRUE(fs::exists(shots / "broken.png"));
}

}  // namespace
}  // namespace koma::e2e
