// The trail of lines read: back and forward over it, the ends, reading on from a line rolled
// back to, which leaves the lines after it behind, and a new scene, which leaves those before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/director/rollback_trail.h"

namespace koma::game {
namespace {

// The moves, one a word: "r7" reads on to cut 7; "b4" rolls back and expects cut 4, "b-"
// expects nothing (the first line); "f4" and "f-" the same forward; "c" a new scene.
struct TrailCase {
  const char* name;
  std::vector<std::string> moves;
  size_t size;
  bool atLatest;
};

std::optional<int> Expected(const std::string& move) {
  if (move.substr(1) == "-") return std::nullopt;
  return std::stoi(move.substr(1));
}

class RollbackTrailMoves : public ::testing::TestWithParam<TrailCase> {};

TEST_P(RollbackTrailMoves, AnswerTheLinesReadInOrder) {
  RollbackTrail trail;
  for (const std::string& move : GetParam().moves) {
    SCOPED_TRACE(move);
    if (move[0] == 'c') trail.Clear();
    else if (move[0] == 'r') trail.Reached(std::stoi(move.substr(1)));
    else if (move[0] == 'b') EXPECT_EQ(trail.Back(), Expected(move));
    else EXPECT_EQ(trail.Forward(), Expected(move));
  }
  EXPECT_EQ(trail.size(), GetParam().size);
  EXPECT_EQ(trail.atLatest(), GetParam().atLatest);
}

INSTANTIATE_TEST_SUITE_P(
    RollbackTrail, RollbackTrailMoves,
    ::testing::Values(
        TrailCase{"EmptyHasNowhereToGo", {"b-", "f-"}, 0, true},
        TrailCase{"BackTwiceThenForward", {"r3", "r4", "r7", "b4", "b3", "b-", "f4"}, 3, false},
        TrailCase{"ForwardStopsAtTheLastLineRead", {"r3", "r4", "b3", "f4", "f-"}, 2, true},
        TrailCase{
            "ReadingOnAfterRollingBackDropsTheLinesAhead", {"r3", "r4", "r5", "b4", "b3", "r9", "f-", "b3"}, 2, false},
        TrailCase{"TheLineStoodOnIsNotAddedTwice", {"r3", "r3", "b-"}, 1, true},
        TrailCase{
            "ANewSceneLeavesTheLinesBeforeItBehind", {"r3", "r4", "c", "b-", "r8", "r9", "b8", "b-", "f9"}, 2, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace koma::game
