// The idle behaviour on a pose model's animator: an idle request switching at once or blended,
// and a return to the idle states moving on to the idle motion last asked for.
#include "tests/game/characters/characters_test_support.h"

namespace koma::game::testing {
namespace {

class IdleTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    ctrl->SetL2DData(Show());
    Step(60);
    animator = AnimatorOf(0);
    idle = animator->GetBehaviour<L2DIdleCtrl>();
    ASSERT_NE(idle, nullptr) << "the behaviour is registered when the character wakes";
    base = animator->LayerIndex("Base Layer");
  }
  engine::Animator* animator = nullptr;
  L2DIdleCtrl* idle = nullptr;
  int base = 0;
};

struct IdleCase {
  bool isInit;
  bool blended;  // the switch is a cross-fade rather than at once
  friend void PrintTo(const IdleCase& c, std::ostream* os) { *os << "isInit " << c.isInit; }
};

class IdleSwitch : public IdleTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleSwitch, TakesEffectAtTheNextIdleStateUpdate) {
  idle->SetIdle("idle2", GetParam().isInit);
  Step();  // the behaviour asks for the switch
  EXPECT_EQ(idle->currIdle, "idle2");
  EXPECT_FALSE(idle->isInit);
  Step();  // the switch takes effect in the animator's next step
  EXPECT_EQ(animator->CurrentStateName(base), "mtn_idle2");
  EXPECT_EQ(animator->IsInTransition(base), GetParam().blended);
}

INSTANTIATE_TEST_SUITE_P(Modes, IdleSwitch, ::testing::Values(IdleCase{true, false}, IdleCase{false, true}));

TEST_F(IdleTest, AnInitRequestSwitchesAtOnceOnlyOnce) {
  idle->SetIdle("idle2", true);
  Step(2);
  ASSERT_FALSE(animator->IsInTransition(base));
  idle->SetIdle("idle", false);
  Step(2);
  EXPECT_EQ(animator->CurrentStateName(base), "mtn_idle");
  EXPECT_TRUE(animator->IsInTransition(base)) << "later requests blend again";
  // Normalised length 5 of a one-second idle clip: five seconds.
  Step(int(4.9 / kDt));
  EXPECT_TRUE(animator->IsInTransition(base));
  Step(int(0.2 / kDt));
  EXPECT_FALSE(animator->IsInTransition(base));
}

TEST_F(IdleTest, ComingBackFromAMotionMovesOnToTheIdleMotionAskedFor) {
  idle->SetIdle("idle2", true);
  Step(2);
  ctrl->SetL2DMtn("nod", "idle");  // a one-shot that returns to "mtn_idle"
  Step(int(0.4 / kDt));
  ASSERT_EQ(animator->CurrentStateName(base), "mtn_nod");
  Step(int(0.5 / kDt));
  EXPECT_EQ(animator->CurrentStateName(base), "mtn_idle2") << "the idle states entered anew switch to idle2";
}

TEST_F(IdleTest, AnIdleNameTheAnimatorLacksLeavesTheMotionPlaying) {
  idle->SetIdle("nosuchidle", true);
  Step(3);
  EXPECT_EQ(animator->CurrentStateName(base), "mtn_idle");
  EXPECT_FALSE(animator->IsInTransition(base));
}

}  // namespace
}  // namespace koma::game::testing
