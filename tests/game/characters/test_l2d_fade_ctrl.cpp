// The character fade: requests that change nothing, the smoothing towards the target, and the
// thresholds at which the character's pose models are activated and deactivated.
#include <cmath>

#include "tests/game/characters/characters_test_support.h"

namespace koma::game::testing {
namespace {

using FadeTest = CharacterTest;

TEST_F(FadeTest, StartsInvisibleWithEveryPoseModelInactive) {
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(ctrl->L2DD_Chara, display);
  ASSERT_EQ(ctrl->L2DModel_List.size(), 2u);
  EXPECT_EQ(ctrl->L2DModel_OnShow, models[0]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(models[size_t(i)]->activeSelf());
    EXPECT_FALSE(AnimatorOf(i)->enabled());
  }
  EXPECT_EQ(fade->L2DM_Chara, root);
}

TEST_F(FadeTest, RequestWithinATenThousandthChangesNothing) {
  // The values differ by 0.00005, half the threshold. The alpha staying 0 shows that such a
  // request does not even put its start value on the material.
  fade->SetL2DFade(0.5f, 0.50005f, 1);
  EXPECT_FALSE(fade->IsFading());
  EXPECT_EQ(Alpha(), 0) << "the material keeps its colour";
  fade->SetL2DFade(0, 1, 1);
  Step(3);
  const float reached = fade->refAlphaValue;
  // Start and end are equal, so this request is dropped whole: the running fade keeps its target
  // of 1 and the value it has reached.
  fade->SetL2DFade(0.2f, 0.2f, 1);
  EXPECT_TRUE(fade->IsFading()) << "a fade under way goes on";
  EXPECT_EQ(fade->endAlphaValue, 1);
  EXPECT_EQ(fade->refAlphaValue, reached);
}

TEST_F(FadeTest, EasesTowardsTheTargetAndStopsWithinATenThousandth) {
  fade->SetL2DFade(0, 0.8f, 0.5f);
  EXPECT_EQ(Alpha(), 0) << "the start value is shown at once";
  float last = 0;
  int frames = 0;
  // The limit of 600 frames keeps the test from hanging if the fade never settles.
  while (fade->IsFading() && frames < 600) {
    Step();
    ++frames;
    EXPECT_GE(fade->refAlphaValue, last) << "no overshoot and no step back, frame " << frames;
    last = fade->refAlphaValue;
  }
  EXPECT_FALSE(fade->IsFading());
  EXPECT_LT(frames, 120) << "a smoothing time of half the fade time";
  EXPECT_NEAR(Alpha(), 0.8f, 0.0001f);
  EXPECT_EQ(Alpha(), fade->refAlphaValue) << "the last computed value stays on the material";
}

TEST_F(FadeTest, HideWithTimeZeroReachesZeroAtTheNextFrameAndDeactivatesTheModels) {
  ctrl->SetL2DData(Show());
  // One second is enough for the show to activate the model, so the hide below has something to
  // deactivate.
  Step(60);
  ASSERT_TRUE(models[0]->activeSelf());
  ctrl->isL2DVisible = false;  // as a hiding command leaves it
  fade->SetL2DFade(1, 0, 0);
  Step();
  EXPECT_EQ(Alpha(), 0);
  EXPECT_FALSE(models[0]->activeSelf());
  EXPECT_FALSE(AnimatorOf(0)->enabled());
  EXPECT_EQ(State(0, "Base Layer"), "mtn_idle") << "reset to the default idle motion";
}

// The value 0.5 lies on the edge and does not activate: the target must be strictly greater.
struct ActivationCase {
  float target;
  bool activates;
  friend void PrintTo(const ActivationCase& c, std::ostream* os) { *os << "target " << c.target; }
};

class FadeActivation : public CharacterTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(FadeActivation, ShowsThePoseModelOnlyForATargetAboveOneHalf) {
  // The flag is set directly, without a command, so that the fade alone decides about the model.
  ctrl->isL2DVisible = true;  // visible, its model not yet active
  fade->SetL2DFade(0, GetParam().target, 0.5f);
  // After one frame of a half-second fade the alpha is still on its way, so the decision must come
  // from the target and not from the alpha reached.
  Step();
  EXPECT_EQ(models[0]->activeSelf(), GetParam().activates) << "decided at the first step";
  EXPECT_EQ(AnimatorOf(0)->enabled(), GetParam().activates);
  // Two more seconds let the fade finish: arriving at 0.4 or 0.5 must not activate the model late.
  Step(120);
  EXPECT_EQ(models[0]->activeSelf(), GetParam().activates);
  EXPECT_FALSE(models[1]->activeSelf()) << "only the shown pose";
}

INSTANTIATE_TEST_SUITE_P(Targets, FadeActivation,
                         ::testing::Values(ActivationCase{0.4f, false}, ActivationCase{0.5f, false},
                                           ActivationCase{0.6f, true}, ActivationCase{1, true}));

}  // namespace
}  // namespace koma::game::testing
