// The director's character steps: a command routed by character name, and the restore of the
// characters from their last commands at or before the current cut.
#include <map>

#include "game/characters/director_l2d_steps.h"
#include "tests/game/characters/characters_test_support.h"

namespace koma::game::testing {
namespace {

// Commands go through a roster of two names, of which only "mori" has a root, so each test also
// runs with a null root present. Restore turns a map into the lookup by name that L2DInit asks
// for.
class DirectorStepsTest : public CharacterTest {
 protected:
  L2DCharaRoots Roots() const { return {{{"mori", "ruri"}}, {root, nullptr}}; }  // "ruri" has no root here
  // Restores at `cut` from the last command of each character given in `last`.
  void Restore(int cut, std::map<std::string, directorL2DModel> last) {
    // The lookup holds `last` by reference and is valid only until Restore returns.
    L2DInit(
        cut,
        [&](const std::string& name) -> std::optional<directorL2DModel> {
          // A character missing from the map has no earlier command, which is told by nullopt and
          // not by a default command.
          auto it = last.find(name);
          if (it == last.end()) return std::nullopt;
          return it->second;
        },
        Roots());
  }
};

TEST_F(DirectorStepsTest, CommandGoesToTheNamedCharacterOnly) {
  // In turn: a name whose root is null, an empty one, wrong case, a trailing space and a name
  // outside the roster.
  for (const char* name : {"ruri", "", "Mori", "mori ", "nobody"}) {
    directorL2DModel c = Show();
    c.name = name;
    L2DModelDirector(Roots(), c);
    EXPECT_FALSE(ctrl->isL2DVisible) << '"' << name << '"';
  }
  L2DModelDirector(Roots(), Show());
  EXPECT_TRUE(ctrl->isL2DVisible);
}

// With the restore at cut 10, a one-shot "idle" motion from cut 4 is over and stays out, while
// "loop" and "freeze" motions from cut 4 still hold and come back.
struct RestoreCase {
  int recordCut;
  const char* mtnLoop;
  bool replayed;
  friend void PrintTo(const RestoreCase& c, std::ostream* os) { *os << "cut " << c.recordCut << " " << c.mtnLoop; }
};

class RestoreMotion : public DirectorStepsTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreMotion, ReplaysAOneShotIdleMotionOnlyFromTheCurrentCut) {
  directorL2DModel c = Show();
  c.id = GetParam().recordCut;
  c.mtn = "nod";
  c.mtnLoop = GetParam().mtnLoop;
  c.posX = 200;
  // A three-second move would barely have begun after the two frames below, so arriving at 200 x
  // 0.01388 = 2.776 shows that the restore does not use this time.
  c.fintime = 3;
  Restore(10, {{"mori", c}});
  Step(2);
  EXPECT_EQ(State(0, "Base Layer") == "mtn_nod", GetParam().replayed);
  EXPECT_EQ(ctrl->currMtn, GetParam().replayed ? "nod" : "");
  EXPECT_NEAR(display->localPosition.x, 2.776f, 1e-4f) << "in place at once: the move time is 0";
}

INSTANTIATE_TEST_SUITE_P(Cuts, RestoreMotion,
                         ::testing::Values(RestoreCase{4, "idle", false}, RestoreCase{10, "idle", true},
                                           RestoreCase{4, "loop", true}, RestoreCase{4, "freeze", true}));

TEST_F(DirectorStepsTest, CharactersLastHiddenOrWithoutCommandsStayAsTheyAre) {
  directorL2DModel hidden = Show();
  hidden.visible = false;
  hidden.posX = 300;
  // The hidden command carries a position, so the check on x below would notice if any part of it
  // were applied.
  Restore(5, {{"mori", hidden}});
  Restore(5, {});
  Step(2);
  EXPECT_FALSE(ctrl->isL2DVisible);
  EXPECT_EQ(display->localPosition.x, 0) << "not moved either";
}

}  // namespace
}  // namespace koma::game::testing
