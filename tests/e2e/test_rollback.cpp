// End-to-end runs of rollback on the demo: two lines read on, Page Up twice brings back the
// line two back with the characters on stage as they were there (from the state reports), and
// Page Down the next line read; the wheel keeps its scroll-back until the config panel's
// rollback switch is on, and then rolls back and forward; the first line of a scene is as far
// back as Page Up goes. The lines are found in the story
// sources: three that stay on their lines, with a character coming or going between the first
// and the last.
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

constexpr double kTyped = 2;  // seconds after which a line of the story is shown in full
const char* const kCharacters[] = {"mori", "ruri"};

struct ChangingLines {
  int first = -1;  // the first of the three lines
  std::string chara;
};

ChangingLines FindChangingLines(const StoryOutline& story, const std::vector<CastAtCut>& cast) {
  for (int a = 1; a + 2 < story.count(); ++a) {
    if (!StaysOnItsLine(story.at(a)) || !StaysOnItsLine(story.at(a + 1)) || !StaysOnItsLine(story.at(a + 2))) continue;
    for (const char* chara : kCharacters)
      if (Shown(cast[size_t(a)], chara) != Shown(cast[size_t(a + 2)], chara)) return {a, chara};
  }
  return {};
}

bool Visible(const json& report, const std::string& chara) {
  return Field(report, "L2DM_" + chara, "L2DModelCtrl", "isL2DVisible") == true;
}

const json& BoardText(const json& report) { return UiEntry(report, "/BtnDirectorBtm/DirectorText/Text.text"); }

class Rollback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(static_cast<int>(cast.size()), story.count());
    lines = FindChangingLines(story, cast);
    ASSERT_GT(lines.first, 0) << "no three lines with a character coming or going";
  }
  std::vector<std::string> StartAtFirst() const {
    return {"--scene", "gamestart", "--cut", std::to_string(lines.first)};
  }

  StoryOutline story = ReadStoryOutline();
  std::vector<CastAtCut> cast = ReadCast();
  ChangingLines lines;
  DemoFixture fx;
};

TEST_F(Rollback, PageUpTwiceRestoresTwoLinesBackAndPageDownGoesForwardAgain) {
  Playthrough p;
  p.Wait(kTyped).Report("first").Key("Return").Wait(kTyped).Report("second").Key("Return").Wait(kTyped);
  p.Report("ahead").Key("PageUp").Wait(0.5).Key("PageUp").Wait(kTyped).Report("back").Screenshot("rolled_back");
  p.Key("PageDown").Wait(kTyped).Report("forward");
  const PlaythroughResult r = fx.Run(p, StartAtFirst());
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const int a = lines.first;
  ASSERT_EQ(Director(r.Report("ahead"), "cutNoNow"), a + 2);
  ASSERT_NE(Visible(r.Report("first"), lines.chara), Visible(r.Report("ahead"), lines.chara));

  const json& back = r.Report("back");
  EXPECT_EQ(Director(back, "cutNoNow"), a);
  EXPECT_EQ(Field(back, "DataBase", "DataLink", "CutNo"), a);
  EXPECT_EQ(BoardText(back), story.at(a).text());
  const json& forward = r.Report("forward");
  EXPECT_EQ(Director(forward, "cutNoNow"), a + 1);
  EXPECT_EQ(BoardText(forward), story.at(a + 1).text());
  for (const char* chara : kCharacters) {
    SCOPED_TRACE(chara);
    EXPECT_EQ(Visible(back, chara), Visible(r.Report("first"), chara));
    EXPECT_EQ(Visible(forward, chara), Visible(r.Report("second"), chara));
  }
}

TEST_F(Rollback, TheWheelRollsBackOnlyOnceTheSwitchIsOn) {
  const int a = lines.first;
  Playthrough p;
  // Off (the default): the wheel away shows the earlier line on the board and stays on the cut.
  p.Wait(kTyped).Key("Return").Wait(kTyped).Wheel(1).Wait(0.5).Report("off").Wheel(-1).Wait(0.5);
  p.Click("BtnDirectorBtm/BtnCfg").Wait(0.6).Click("ConfigMainPanel/CheckTipRollback").Wait(0.2);
  p.Screenshot("config_rollback").Report("config").Click("ConfigMainPanel/BtnReturn").Wait(1.0);
  p.Wheel(1).Wait(kTyped).Report("on").Wheel(-1).Wait(kTyped).Report("onForward");
  const PlaythroughResult r = fx.Run(p, StartAtFirst());
  ASSERT_EQ(r.exitCode, 0) << Describe(r);

  const json& off = r.Report("off");
  EXPECT_EQ(Director(off, "cutNoNow"), a + 1);
  EXPECT_EQ(Visible(off, lines.chara), Shown(cast[size_t(a + 1)], lines.chara));
  EXPECT_EQ(Field(r.Report("config"), "UIPanel", "ConfigMainUICtrl", "rollbackEn"), true);
  EXPECT_EQ(UiEntry(r.Report("config"), "/ConfigMainPanel/CheckTipRollback@CheckTipCtrl"), "on");

  const json& on = r.Report("on");
  EXPECT_EQ(Director(on, "cutNoNow"), a);
  EXPECT_EQ(BoardText(on), story.at(a).text());
  EXPECT_EQ(Director(r.Report("onForward"), "cutNoNow"), a + 1);
}

// A new scene sets the stage anew: Page Up, pressed more often than it has lines, stays in it.
TEST_F(Rollback, PageUpStaysWithinTheSceneBeingRead) {
  // The last line of the first scene, read on from into the second.
  const int sceneCut = story.NextSceneCut(story.NextSceneCut(-1));
  ASSERT_GT(sceneCut, 0);
  int lastLine = sceneCut - 1;
  while (lastLine > 0 && !StaysOnItsLine(story.at(lastLine))) --lastLine;
  ASSERT_GT(lastLine, 0);
  const int firstLine = story.Find(sceneCut + 1, StaysOnItsLine);
  ASSERT_GT(firstLine, sceneCut);
  Playthrough p;
  p.Wait(kTyped).Key("Return").UntilCut(firstLine, 20).Wait(kTyped);
  for (int i = 0; i < 3; ++i) p.Key("PageUp").Wait(0.5);
  p.Wait(kTyped).Report("stayed");
  const PlaythroughResult r = fx.Run(p, {"--scene", "gamestart", "--cut", std::to_string(lastLine)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& stayed = r.Report("stayed");
  EXPECT_GT(Director(stayed, "cutNoNow").get<int>(), sceneCut);
  EXPECT_LE(Director(stayed, "cutNoNow").get<int>(), firstLine);
}

}  // namespace
}  // namespace koma::e2e
