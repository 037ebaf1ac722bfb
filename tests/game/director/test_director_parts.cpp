// The director's small parts on their own: the scene board gate's phases and what its flags
// say in each, the scroll-back view's bounds and a pass's start, and the ending's hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/director/reading_cursor.h"
#include "game/director/scene_board_gate.h"
#include "game/director/story_ending.h"

namespace koma::game::testing {
namespace {

using Phase = SceneBoardGate::Phase;
using Event = SceneBoardGate::Event;

// One row: the events go in order to a fresh gate, and the phase and flags are compared only after
// the last. A state on the way needs its own row, as BoardWithVideo does for
// BoardPassedWithVideoDue.
struct GateCase {
  const char* name;
  std::vector<Event> events;
  Phase phase;
  bool sceneInfoIn, isADon, isAllSysPause;
};

class GateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(GateTest, EventsLeadToThePhaseAndItsFlags) {
  const GateCase& c = GetParam();
  SceneBoardGate gate;
  // On() takes the events directly, so these rows need no ad component; AskForAd, StepAdPause and
  // OfferAd are called in the test below.
  for (Event e : c.events) gate.On(e);
  EXPECT_EQ(gate.phase(), c.phase);
  EXPECT_EQ(gate.sceneInfoIn(), c.sceneInfoIn);
  EXPECT_EQ(gate.isADon(), c.isADon);
  EXPECT_EQ(gate.isAllSysPause(), c.isAllSysPause);
}

// The rows tie the flags to the phase: sceneInfoIn holds in kBoard and kBoardAdDue, isADon in
// kBoardAdDue, kAdDue and kAdPause, isAllSysPause in kAdPause alone. An event that comes too early
// leaves the phase as it was: kPauseBegun under a board, kAdReleased before the pause. The names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Phases, GateTest,
    ::testing::Values(
        GateCase{"AtFirst", {}, Phase::kReading, false, false, false},
        GateCase{"BoardWithoutVideo", {Event::kBoardShown}, Phase::kBoard, true, false, false},
        GateCase{"BoardWithVideo", {Event::kBoardShown, Event::kAdAsked}, Phase::kBoardAdDue, true, true, false},
        GateCase{
            "BoardPassedWithoutVideo", {Event::kBoardShown, Event::kBoardPassed}, Phase::kReading, false, false, false},
        GateCase{"BoardPassedWithVideoDue",
                 {Event::kBoardShown, Event::kAdAsked, Event::kBoardPassed},
                 Phase::kAdDue,
                 false,
                 true,
                 false},
        GateCase{"NoPauseWhileTheBoardIsUp",
                 {Event::kBoardShown, Event::kAdAsked, Event::kPauseBegun},
                 Phase::kBoardAdDue,
                 true,
                 true,
                 false},
        GateCase{"PauseAfterTheBoard",
                 {Event::kBoardShown, Event::kAdAsked, Event::kBoardPassed, Event::kPauseBegun},
                 Phase::kAdPause,
                 false,
                 true,
                 true},
        GateCase{"ReleasedAfterTheVideo",
                 {Event::kBoardShown, Event::kAdAsked, Event::kBoardPassed, Event::kPauseBegun, Event::kAdReleased},
                 Phase::kReading,
                 false,
                 false,
                 false},
        GateCase{"NoReleaseBeforeThePause",
                 {Event::kBoardShown, Event::kAdAsked, Event::kBoardPassed, Event::kAdReleased},
                 Phase::kAdDue,
                 false,
                 true,
                 false},
        GateCase{"ABoardOverADueVideoKeepsItDue",
                 {Event::kBoardShown, Event::kAdAsked, Event::kBoardPassed, Event::kBoardShown},
                 Phase::kBoardAdDue,
                 true,
                 true,
                 false}),
    [](const ::testing::TestParamInfo<GateCase>& param) { return std::string(param.param.name); });

TEST(SceneBoardGateSteps, WithoutAnAdComponentNoVideoIsAskedForAndNothingPauses) {
  SceneBoardGate gate;
  gate.On(Event::kBoardShown);
  // With no ad component the request is dropped: the phase stays kBoard, where a kAdAsked event
  // would have led to kBoardAdDue.
  gate.AskForAd();
  EXPECT_EQ(gate.phase(), Phase::kBoard);
  gate.On(Event::kBoardPassed);
  EXPECT_FALSE(gate.StepAdPause(nullptr));
  EXPECT_FALSE(gate.OfferAd(true, nullptr));
}

struct ScrollCase {
  const char* name;
  int current;
  std::vector<bool> ups;  // one scroll each, up (earlier) or down
  int shown, rolling;
};

class ScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, TheViewStaysWithinTheFirstAndTheCurrentLine) {
  const ScrollCase& c = GetParam();
  ReadingCursor cursor;
  // The current line reaches the cursor only through this call, so a row needs at least one scroll
  // for the currTextNo check to hold for a non-zero line.
  for (bool up : c.ups) cursor.ScrollBy(up, c.current);
  EXPECT_EQ(cursor.textNoForRoll, c.shown);
  EXPECT_EQ(cursor.textNoRolling, c.rolling);
  EXPECT_EQ(cursor.currTextNo, c.current);
  EXPECT_EQ(cursor.AtCurrentLine(), c.shown == c.current);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ScrollTest,
                         ::testing::Values(ScrollCase{"OneUp", 5, {true}, 4, -1},
                                           ScrollCase{"TwoUpOneDown", 5, {true, true, false}, 4, -1},
                                           ScrollCase{"DownAtTheCurrentLineStays", 5, {false, false}, 5, 0},
                                           ScrollCase{"UpAtTheFirstLineStays", 1, {true, true, true}, 0, -1},
                                           ScrollCase{"UpAtTextZeroStays", 0, {true}, 0, 0}),
                         [](const ::testing::TestParamInfo<ScrollCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(ReadingCursorPass, APassStartsWithItsTimeAndElapsedTime) {
  ReadingCursor cursor;
  // The two arguments differ so that a swap would show: 3 must land in passModeCD and 1 in
  // passModetime.
  cursor.StartPass(3, 1);
  EXPECT_TRUE(cursor.passMode);
  EXPECT_FLOAT_EQ(cursor.passModeCD, 3);
  EXPECT_FLOAT_EQ(cursor.passModetime, 1);
}

TEST(StoryEndingSteps, TheHandOverIsDueOnceAfterTheEndBoardsTime) {
  StoryEnding ending;
  EXPECT_FALSE(ending.isTheEnd());
  ending.Begin();
  EXPECT_TRUE(ending.isTheEnd());
  int due = 0, dueAt = -1;
  // Steps of 0.5 add up exactly in floating point, so frame 18 stands at 9.0 and frame 19 at 9.5,
  // the first above 9. Frame 20 runs past the hand-over to show that Step does not report it
  // again.
  for (int frame = 1; frame <= 20; ++frame)
    if (ending.Step(0.5f)) ++due, dueAt = frame;
  EXPECT_EQ(due, 1);
  EXPECT_EQ(dueAt, 19) << "9 s must have passed: 18 frames of 0.5 s are not more than that";
  // The time goes on counting after the hand-over: 20 frames of 0.5 s make 10.
  EXPECT_FLOAT_EQ(ending.endingTime(), 10);
}

}  // namespace
}  // namespace koma::game::testing
