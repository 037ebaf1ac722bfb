// The character controller: a model command field by field — visibility and opacity, poses,
// the move, turn and scale of the display object, motions with their loop modes, expression
// groups and their cross-fade lengths, the direct parameter — and commands with odd fields.
#include <cmath>
#include <functional>

#include "tests/game/characters/characters_test_support.h"

namespace koma::game::testing {
namespace {

// Tests send whole commands to `ctrl`, step the frames and read the results from the fade, the
// pose models and their animators. A command takes effect partly at once (stored values, targets)
// and partly in later frames (activation, fades, moves), so whether a check stands before or after
// a Step is part of what it tests.
class ModelCtrlTest : public CharacterTest {
 protected:
  // Shows the character and lets the fade finish.
  void ShowNow(float opacity = 1) {
    ctrl->SetL2DData(Show(opacity));
    // 90 frames are 1.5 seconds, after which the tests count on a settled opacity and on a model
    // active for opacities above one half.
    Step(90);
  }
  // The index comes from the first pose's animator, so use it with that animator only.
  int Layer(const char* name) const { return AnimatorOf(0)->LayerIndex(name); }
};

TEST_F(ModelCtrlTest, ShowFadesInAndActivatesTheShownPoseWithItsStoredState) {
  // Written straight into the field, so no command ever names the face and only the activation can
  // bring it to the animator.
  ctrl->currFace = "smile";  // stored while hidden
  ctrl->SetL2DData(Show());
  EXPECT_TRUE(ctrl->isL2DVisible);
  EXPECT_FALSE(models[0]->activeSelf()) << "the fade activates it";
  Step();
  EXPECT_TRUE(models[0]->activeSelf());
  EXPECT_TRUE(AnimatorOf(0)->enabled());
  EXPECT_GT(Alpha(), 0);
  Step(90);
  // The fade stops within 0.0001 of its target, so the tolerance is twice that.
  EXPECT_NEAR(Alpha(), 1, 0.0002f);
  EXPECT_EQ(State(0, "FaceExp"), "face_smile") << "L2DModelInit re-applies the stored face";
  EXPECT_FALSE(models[1]->activeSelf());
}

// 0.5 and 0.51 stand on either side of the limit: one half itself is not enough.
struct OpacityCase {
  float opacity;
  bool activates;
  friend void PrintTo(const OpacityCase& c, std::ostream* os) { *os << "opacity " << c.opacity; }
};

class ShowAtOpacity : public ModelCtrlTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(ShowAtOpacity, ActivatesAPoseModelOnlyAboveOneHalf) {
  ShowNow(GetParam().opacity);
  EXPECT_NEAR(Alpha(), GetParam().opacity, 0.0002f) << "the display fades to that opacity all the same";
  EXPECT_EQ(models[0]->activeSelf(), GetParam().activates);
  EXPECT_EQ(ctrl->currOpaValue, GetParam().opacity);
}

INSTANTIATE_TEST_SUITE_P(Opacities, ShowAtOpacity,
                         ::testing::Values(OpacityCase{0.3f, false}, OpacityCase{0.5f, false}, OpacityCase{0.51f, true},
                                           OpacityCase{1, true}));

TEST_F(ModelCtrlTest, HideFadesOutDeactivatesAndResetsTheModelsKeepingTheStoredState) {
  ShowNow();
  directorL2DModel c = Show();
  c.mtn = "nod";
  c.mtnLoop = "loop";
  c.face = "smile";
  ctrl->SetL2DData(c);
  Step(5);
  c.visible = false;
  // The hiding command names no motion or face, so what is stored afterwards can only come from
  // the command before it.
  c.mtn = c.face = "";
  ctrl->SetL2DData(c);
  EXPECT_FALSE(ctrl->isL2DVisible);
  Step(120);
  EXPECT_LT(Alpha(), 0.01f);
  EXPECT_FALSE(models[0]->activeSelf());
  // The motion was looping and would not have ended by itself, so finding the idle state here
  // proves the reset.
  EXPECT_EQ(State(0, "Base Layer"), "mtn_idle");
  EXPECT_EQ(ctrl->currFace, "smile") << "stored values survive hiding";
  ctrl->SetL2DData(Show());
  // This show command names no face either: the smile comes from the stored value, although hiding
  // had reset the animator.
  Step(2);
  EXPECT_EQ(State(0, "FaceExp"), "face_smile");
}

TEST_F(ModelCtrlTest, OpacityChangeWhileShownFadesFromTheCurrentValue) {
  ShowNow();
  ctrl->SetL2DData(Show(0.7f));
  // The wanted opacity is stored with the command, while the material gets there through the fade.
  EXPECT_EQ(ctrl->currOpaValue, 0.7f);
  EXPECT_TRUE(fade->IsFading());
  EXPECT_EQ(fade->endAlphaValue, 0.7f);
  EXPECT_EQ(fade->fadeTimeVelo, 0.3f);
  Step(60);
  EXPECT_NEAR(Alpha(), 0.7f, 0.0002f);
}

TEST_F(ModelCtrlTest, OpacityOfAHiddenCharacterIsOnlyStoredForItsNextShow) {
  directorL2DModel c = Show(0.8f);
  c.visible = false;
  ctrl->SetL2DData(c);
  // Hidden, the character has nothing to fade. The value must wait for a show and not light her
  // up.
  EXPECT_FALSE(fade->IsFading());
  EXPECT_EQ(ctrl->currOpaValue, 0.8f);
  ctrl->SetL2DData(Show(0.8f));
  EXPECT_EQ(fade->endAlphaValue, 0.8f);
}

TEST_F(ModelCtrlTest, APoseChangeWhileShownCrossFadesTheTwoPosesAndThenResetsTheOldOne) {
  ShowNow();
  directorL2DModel c = Show();
  c.mtn = "nod";
  // "freeze" keeps the old pose in its nod, so its state name tells later whether it was left
  // alone or reset too early.
  c.mtnLoop = "freeze";
  ctrl->SetL2DData(c);
  Step(10);
  c.pose = "casual";
  c.mtn = "";
  ctrl->SetL2DData(c);
  EXPECT_EQ(ctrl->L2DModel_OnShow, models[1]);
  EXPECT_EQ(ctrl->L2DModel_PreviousOnShow, models[0]);
  EXPECT_EQ(ctrl->L2DModel_Pose, "casual");
  // Both poses are drawn through the whole change, at the character's opacity: the new one
  // comes in from nothing as the old one, still in its motion, goes out.
  EXPECT_NEAR(Alpha(), 1, 0.0002f) << "the character does not blink out";
  // The new pose is active at once but at opacity 0, so nothing jumps on screen in the frame of
  // the command.
  EXPECT_TRUE(models[1]->activeSelf());
  EXPECT_EQ(PoseOpacity(1), 0);
  EXPECT_EQ(PoseOpacity(0), 1);
  float before = PoseOpacity(1);
  int frames = 0;
  // The change is over when the old model goes inactive. The limit of 200 frames ends the loop if
  // that never happens.
  while (models[0]->activeSelf() && frames < 200) {
    Step();
    ++frames;
    EXPECT_NEAR(Alpha(), 1, 0.0002f);
    EXPECT_GT(PoseOpacity(1), before) << frames;
    if (models[0]->activeSelf()) {
      // casual is drawn over miko: where both cover the character it never shows through.
      const float covered = PoseOpacity(1) + (1 - PoseOpacity(1)) * PoseOpacity(0);
      // The new pose covers its own share and the old one fills what is left. With the new one at
      // 0.5 and the old one still at 1 that is 0.5 + 0.5 x 1 = 1. Once the old one fades too, the
      // sum may dip, but not below 0.87.
      EXPECT_GE(covered, 0.87f) << frames;
      // Half of the 30 frames is 15, and the check stops one frame short of it to stay clear of
      // rounding at the turn.
      if (frames <= 14) {
        EXPECT_NEAR(PoseOpacity(0), 1, 1e-5) << "the pose under holds for the first half";
      }
      EXPECT_EQ(State(0, "Base Layer"), "mtn_nod") << "the old pose plays on while it goes";
    }
    before = PoseOpacity(1);
  }
  // poseChangeTime is 0.5 s: 30 frames at 60 a second.
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_FALSE(models[0]->activeSelf());
  EXPECT_FALSE(AnimatorOf(0)->enabled());
  // Reset although the "freeze" motion would have held, so the pose starts from idle when it is
  // shown again.
  EXPECT_EQ(State(0, "Base Layer"), "mtn_idle");
  EXPECT_EQ(PoseOpacity(1), 1);
  EXPECT_EQ(PoseOpacity(0), 1) << "ready to be shown whole next time";
}

TEST_F(ModelCtrlTest, APoseChangeBackDuringACrossFadeTurnsItRoundFromWhereItIs) {
  ShowNow();
  directorL2DModel c = Show();
  c.pose = "casual";
  ctrl->SetL2DData(c);
  // 20 of the 30 frames are past the half in which the old pose holds full strength, so both poses
  // are partly transparent when the change turns round.
  Step(20);
  const float casual = PoseOpacity(1), miko = PoseOpacity(0);
  ASSERT_GT(casual, 0.1f);
  ASSERT_LT(miko, 0.9f);
  c.pose = "miko";
  ctrl->SetL2DData(c);
  // Compared exactly: the command itself must not move either opacity, only the frames after it
  // may.
  EXPECT_EQ(PoseOpacity(1), casual);
  EXPECT_EQ(PoseOpacity(0), miko);
  Step();
  EXPECT_GT(PoseOpacity(0), miko);
  EXPECT_LT(PoseOpacity(1), casual);
  // A full change takes 30 frames, so 60 are ample for the way back.
  Step(60);
  EXPECT_TRUE(models[0]->activeSelf());
  EXPECT_FALSE(models[1]->activeSelf());
  EXPECT_EQ(PoseOpacity(0), 1);
}

TEST_F(ModelCtrlTest, PoseThatMatchesNoModelKeepsTheSameModelShown) {
  ShowNow();
  directorL2DModel c = Show();
  c.pose = "swimsuit";
  ctrl->SetL2DData(c);
  EXPECT_EQ(ctrl->L2DModel_OnShow, models[0]);
  // 40 frames outlast a whole pose change, and each is checked, so a needless cross-fade of the
  // model with itself would be caught midway.
  for (int i = 0; i < 40; ++i) {
    Step();
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_NEAR(Alpha(), 1, 0.0002f);
    EXPECT_EQ(PoseOpacity(0), 1);
  }
  EXPECT_FALSE(models[1]->activeSelf());
}

TEST_F(ModelCtrlTest, ACharacterShownTooFaintlyToBeDrawnIsRaisedByALaterRow) {
  // At 0.4 the character counts as visible, yet no pose model is active. The next command is
  // therefore an opacity change and not a first show, and it still has to activate the model.
  ShowNow(0.4f);
  ASSERT_FALSE(models[0]->activeSelf());
  ctrl->SetL2DData(Show(0.9f));
  EXPECT_EQ(fade->endAlphaValue, 0.9f);
  Step();
  EXPECT_TRUE(models[0]->activeSelf());
  Step(60);
  EXPECT_NEAR(Alpha(), 0.9f, 0.0002f);
  EXPECT_EQ(ctrl->currOpaValue, 0.9f);
}

struct HiddenPoseCase {
  const char* pose;
  int shown;  // index of the model that will be shown
  friend void PrintTo(const HiddenPoseCase& c, std::ostream* os) { *os << '"' << c.pose << '"'; }
};

class HiddenPose : public ModelCtrlTest, public ::testing::WithParamInterface<HiddenPoseCase> {};

// The character is hidden, so the choice is made at once and without a cross-fade.
TEST_P(HiddenPose, ChoosesTheLastModelWhoseNameContainsThePose) {
  directorL2DModel c = Show();
  c.visible = false;
  c.pose = GetParam().pose;
  ctrl->SetL2DData(c);
  EXPECT_EQ(ctrl->L2DModel_OnShow, models[size_t(GetParam().shown)]);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_FALSE(models[0]->activeSelf());
  EXPECT_FALSE(models[1]->activeSelf());
}

// "mori" is in both names: the last in list order wins. An empty pose changes nothing.
INSTANTIATE_TEST_SUITE_P(Poses, HiddenPose,
                         ::testing::Values(HiddenPoseCase{"casual", 1}, HiddenPoseCase{"mori", 1},
                                           HiddenPoseCase{"swimsuit", 0}, HiddenPoseCase{"", 0}));

// `yDegrees` is `ang` x 180, and `screenX` is the cosine of it: 0.5 gives 90 degrees and 0, edge
// on, while 1 gives 180 degrees and -1, mirrored. A negative angle keeps its sign and is not
// wrapped to 180.
struct TurnCase {
  float ang;
  float yDegrees;
  float screenX;  // where the display transform puts a point one unit to the right
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << "ang " << c.ang; }
};

class Turn : public ModelCtrlTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turn, TurnsAboutTheVerticalAxisInHalfTurns) {
  directorL2DModel c = Show();
  c.ang = GetParam().ang;
  ctrl->SetL2DData(c);
  EXPECT_FLOAT_EQ(display->localEulerAngles.y, GetParam().yDegrees);
  EXPECT_NEAR(display->LocalTransform().Apply({1, 0}).x, GetParam().screenX, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Angles, Turn,
                         ::testing::Values(TurnCase{0, 0, 1}, TurnCase{1, 180, -1}, TurnCase{0.5f, 90, 0},
                                           TurnCase{-1, -180, -1}));

TEST_F(ModelCtrlTest, ScriptPositionEasesToStageUnits) {
  directorL2DModel c = Show();
  c.posX = 100;
  c.posZ = 2;
  c.scale = 1.2f;
  c.fintime = 0.5f;
  ctrl->SetL2DData(c);
  // Depth is neither eased nor converted: 2 in the command is 2 on the object before any frame has
  // run.
  EXPECT_EQ(display->localPosition.z, 2) << "depth at once";
  Step(5);
  EXPECT_GT(display->localPosition.x, 0.1f);
  // After 5 frames of a half-second move the object must be strictly between start and end, which
  // rules out a jump.
  EXPECT_LT(display->localPosition.x, 1.388f);
  Step(120);
  // One script unit is 0.01388 stage units, so 100 becomes 1.388.
  EXPECT_NEAR(display->localPosition.x, 1.388f, 1e-4f);
  EXPECT_NEAR(display->localPosition.y, 0, 1e-6f);
  EXPECT_NEAR(display->localScale.x, 1.2f, 1e-5f);
  EXPECT_NEAR(display->localScale.y, 1.2f, 1e-5f);
}

TEST_F(ModelCtrlTest, RestoredPositionIsInPlaceAtTheNextFrame) {
  directorL2DModel c = Show();
  c.posX = -300;
  c.posY = 50;
  c.fintime = 0;
  ctrl->SetL2DData(c);
  // With a move time of 0 a single frame is enough: -300 x 0.01388 = -4.164 and 50 x 0.01388 =
  // 0.694.
  Step();
  EXPECT_NEAR(display->localPosition.x, -4.164f, 1e-4f);
  EXPECT_NEAR(display->localPosition.y, 0.694f, 1e-4f);
}

// Exactly one of the three bools is true in each case. An empty mode and "Loop" with a capital
// both fall back to idle, so the mode is matched by exact case.
struct LoopCase {
  const char* mtnLoop;
  bool loop, idle, freeze;
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << '"' << c.mtnLoop << '"'; }
};

class MotionLoop : public ModelCtrlTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(MotionLoop, SetsTheThreeBools) {
  ShowNow();
  directorL2DModel c = Show();
  c.mtn = "nod";
  c.mtnLoop = GetParam().mtnLoop;
  ctrl->SetL2DData(c);
  auto* animator = AnimatorOf(0);
  // The bools are read before any frame runs: they are set together with the command that starts
  // the motion.
  EXPECT_EQ(animator->GetBool("loop"), GetParam().loop);
  EXPECT_EQ(animator->GetBool("idle"), GetParam().idle);
  EXPECT_EQ(animator->GetBool("freeze"), GetParam().freeze);
  Step();
  EXPECT_EQ(State(0, "Base Layer"), "mtn_nod");
}

INSTANTIATE_TEST_SUITE_P(Modes, MotionLoop,
                         ::testing::Values(LoopCase{"loop", true, false, false}, LoopCase{"idle", false, true, false},
                                           LoopCase{"freeze", false, false, true}, LoopCase{"", false, true, false},
                                           LoopCase{"Loop", false, true, false}));

TEST_F(ModelCtrlTest, MotionBookkeeping) {
  ShowNow();
  directorL2DModel c = Show();
  c.mtn = "nod";
  c.mtnLoop = "loop";
  ctrl->SetL2DData(c);
  EXPECT_EQ(ctrl->currMtn, "nod");
  EXPECT_EQ(ctrl->currMtnLoop, "loop");
  c.mtn = "";
  ctrl->SetL2DData(c);
  // The motion name follows each command, even an empty one, while the loop mode keeps its last
  // value. Expression names differ in this: an empty field leaves them as stored.
  EXPECT_EQ(ctrl->currMtn, "") << "a cut without motion empties it";
  EXPECT_EQ(ctrl->currMtnLoop, "loop");
}

TEST_F(ModelCtrlTest, AOneShotIdleMotionIsReplayedEachTimeItIsNamed) {
  ShowNow();
  directorL2DModel c = Show();
  c.mtn = "nod";
  c.mtnLoop = "idle";
  ctrl->SetL2DData(c);
  Step(int(1.0 / kDt));
  ASSERT_EQ(State(0, "Base Layer"), "mtn_idle") << "back to idle after the clip";
  // The very same command again: for a one-shot motion an unchanged name must not count as nothing
  // to do.
  ctrl->SetL2DData(c);
  Step();
  EXPECT_EQ(State(0, "Base Layer"), "mtn_nod");
}

TEST_F(ModelCtrlTest, ALoopingMotionNamedAgainIsNotRestarted) {
  ShowNow();
  directorL2DModel c = Show();
  c.mtn = "nod";
  c.mtnLoop = "freeze";
  ctrl->SetL2DData(c);
  Step(int(1.0 / kDt));
  ASSERT_EQ(State(0, "Base Layer"), "mtn_nod");
  // A restart would send the normalised time back towards 0, so a value no lower than this one
  // shows that the motion was left alone.
  const float held = AnimatorOf(0)->NormalizedTime(0);
  ctrl->SetL2DData(c);
  Step();
  EXPECT_GE(AnimatorOf(0)->NormalizedTime(0), held) << "still held at its end, not started over";
}

// Each expression step on its layer: the state it leads to and whether it switches at once.
struct ExpressionCase {
  const char* layer;
  // Writes `value` into the command field of its group, so one test body serves all the groups.
  void (*set)(directorL2DModel&, const char*);
  const char* value;
  const char* state;
  // False means that the layer must still be blending one frame after the command.
  bool atOnce;
  friend void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.layer << " " << c.value; }
};

void SetEar(directorL2DModel& c, const char* v) { c.ear = v; }
void SetTail(directorL2DModel& c, const char* v) { c.tail = v; }
void SetFace(directorL2DModel& c, const char* v) { c.face = v; }
void SetHead(directorL2DModel& c, const char* v) { c.head = v; }
void SetBreath(directorL2DModel& c, const char* v) { c.breath = v; }
void SetHair(directorL2DModel& c, const char* v) { c.hair = v; }

class Expression : public ModelCtrlTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(Expression, CrossFadesOrSwitchesAtOnce) {
  const ExpressionCase& e = GetParam();
  ShowNow();
  directorL2DModel c = Show();
  e.set(c, e.value);
  ctrl->SetL2DData(c);
  Step();
  // The layer already reports the state it is going to while the blend is still running, so the
  // name alone cannot tell a cross-fade from a switch. The next check does that.
  EXPECT_EQ(State(0, e.layer), e.state);
  EXPECT_EQ(AnimatorOf(0)->IsInTransition(Layer(e.layer)), !e.atOnce);
}

INSTANTIATE_TEST_SUITE_P(Groups, Expression,
                         ::testing::Values(ExpressionCase{"EarExp", SetEar, "hide", "ear_hide", true},
                                           ExpressionCase{"EarExp", SetEar, "hat", "ear_hat", true},
                                           ExpressionCase{"EarExp", SetEar, "down", "ear_down", false},
                                           ExpressionCase{"TailExp", SetTail, "hide", "tail_hide", true},
                                           ExpressionCase{"TailExp", SetTail, "wag", "tail_wag", false},
                                           ExpressionCase{"FaceExp", SetFace, "smile", "face_smile", false},
                                           ExpressionCase{"HeadExp", SetHead, "tilt", "head_tilt", false},
                                           ExpressionCase{"BreathExp", SetBreath, "deep", "breath_deep", false},
                                           ExpressionCase{"HairExp", SetHair, "wind", "hair_wind", false}));

// Seconds an expression blend takes: the normalised length times the clip left on the layer.
float BlendSeconds(engine::Animator& animator, int layer, std::function<void()> step) {
  int frames = 0;
  // Counts frames until the layer leaves its transition. The limit makes a blend that never ends
  // fail by its length and not hang the test.
  while (animator.IsInTransition(layer) && frames < 10000) {
    step();
    ++frames;
  }
  return float(frames * kDt);
}

// The blend length is normalised to the clip being left, so the same factor gives other seconds
// from another clip: for the face, 5 x 0.2 s = 1 s.
struct BlendCase {
  const char* layer;
  void (*set)(directorL2DModel&, const char*);
  const char* value;
  float seconds;  // length x the clip length of the state left
  friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.layer << " " << c.value; }
};

class BlendLength : public ModelCtrlTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendLength, IsTheNormalisedLengthOfTheGroup) {
  const BlendCase& b = GetParam();
  ShowNow();
  directorL2DModel c = Show();
  b.set(c, b.value);
  ctrl->SetL2DData(c);
  Step();
  // The step above is not counted and the end falls on a whole frame, hence 2.5 frames of
  // tolerance, about 0.042 s. That is still less than the shortest blend of 0.05 s, so an instant
  // switch would fail.
  EXPECT_NEAR(BlendSeconds(*AnimatorOf(0), Layer(b.layer), [&] { Step(); }), b.seconds, 2.5 * kDt);
}

// Face 5 x 0.2 s, head 12 x 0.2 s, breath 0.1 x 2 s, ears 0.05 x 1 s, tail 5 x 1 s, hair 0.05 x 1 s.
INSTANTIATE_TEST_SUITE_P(
    Groups, BlendLength,
    ::testing::Values(BlendCase{"FaceExp", SetFace, "smile", 1.0f}, BlendCase{"HeadExp", SetHead, "tilt", 2.4f},
                      BlendCase{"BreathExp", SetBreath, "deep", 0.2f}, BlendCase{"EarExp", SetEar, "down", 0.05f},
                      BlendCase{"TailExp", SetTail, "wag", 5.0f}, BlendCase{"HairExp", SetHair, "wind", 0.05f}));

// The state being left decides the speed, not the one asked for: "close" to "wide" is slow, "wide"
// to "close" is fast.
struct EyeCase {
  const char* from;  // the eye state playing before the change
  const char* to;
  float seconds;
  friend void PrintTo(const EyeCase& c, std::ostream* os) { *os << c.from << " to " << c.to; }
};

class EyeBlend : public ModelCtrlTest, public ::testing::WithParamInterface<EyeCase> {};

TEST_P(EyeBlend, IsFastFromAClipLongerThanOneSecondAndSlowOtherwise) {
  ShowNow();
  auto* animator = AnimatorOf(0);
  const int eye = Layer("EyeExp");
  // Played directly on the animator, so that the clip being left is exactly the case's own and no
  // earlier blend is still running.
  ASSERT_TRUE(animator->Play(std::string("eye_") + GetParam().from, eye));
  Step();
  directorL2DModel c = Show();
  c.eye = GetParam().to;
  ctrl->SetL2DData(c);
  Step();
  EXPECT_NEAR(BlendSeconds(*animator, eye, [&] { Step(); }), GetParam().seconds, 2.5 * kDt);
}

// eye_nor and eye_wide hold 2-second clips (0.1 x 2 s); eye_close a half-second one (5 x 0.5 s).
INSTANTIATE_TEST_SUITE_P(Eyes, EyeBlend,
                         ::testing::Values(EyeCase{"nor", "close", 0.2f}, EyeCase{"wide", "close", 0.2f},
                                           EyeCase{"close", "wide", 2.5f}));

TEST_F(ModelCtrlTest, EmptyExpressionFieldsChangeNoExpression) {
  ShowNow();
  directorL2DModel c = Show();
  c.face = "smile";
  c.eye = "close";
  ctrl->SetL2DData(c);
  // Five seconds let both blends end, so the states read below are settled ones.
  Step(300);
  directorL2DModel empty = Show();
  ctrl->SetL2DData(empty);
  Step(3);
  EXPECT_EQ(State(0, "FaceExp"), "face_smile");
  EXPECT_EQ(State(0, "EyeExp"), "eye_close");
  EXPECT_EQ(ctrl->currFace, "smile");
  // The ears were never named, so the stored value is still the default.
  EXPECT_EQ(ctrl->currEar, "nor");
}

TEST_F(ModelCtrlTest, StateNamesTheAnimatorLacksLeaveTheirLayersAsTheyAre) {
  ShowNow();
  directorL2DModel c = Show();
  c.face = "nosuchface";
  c.mtn = "nosuchmotion";
  c.mtnLoop = "loop";
  // The trailing space makes this a different name: it must not be trimmed into the existing
  // "hide".
  c.ear = "hide ";
  ctrl->SetL2DData(c);
  Step(3);
  EXPECT_EQ(State(0, "FaceExp"), "face_nor");
  EXPECT_EQ(State(0, "Base Layer"), "mtn_idle");
  EXPECT_EQ(State(0, "EarExp"), "ear_nor");
  EXPECT_FALSE(AnimatorOf(0)->IsInTransition(0));
  // The stored name is the one asked for, not the one playing, so the two differ after an unknown
  // name.
  EXPECT_EQ(ctrl->currFace, "nosuchface") << "stored as asked";
}

TEST_F(ModelCtrlTest, DirectParameterIsSetOnceForANewNameOnly) {
  ShowNow();
  directorL2DModel c = Show();
  c.symName = "ParamSweat";
  c.symValue = 0.5f;
  ctrl->SetL2DData(c);
  Step();
  EXPECT_EQ(Value(0, "ParamSweat"), 0.5f);
  // Only the name is compared with the stored one. To change the value of a parameter already set,
  // a command would first have to name another.
  c.symValue = 0.9f;
  ctrl->SetL2DData(c);
  Step();
  EXPECT_EQ(Value(0, "ParamSweat"), 0.5f) << "the same name with another value changes nothing";
  EXPECT_EQ(ctrl->currSymValue, 0.5f);
}

TEST_F(ModelCtrlTest, ExpressionsOfAHiddenCharacterAreStoredAndAppliedAtTheShow) {
  directorL2DModel c = Show();
  c.visible = false;
  c.face = "smile";
  c.tail = "hide";
  c.symName = "ParamSweat";
  c.symValue = 1;
  ctrl->SetL2DData(c);
  EXPECT_EQ(ctrl->currTail, "hide");
  // The show names none of these fields. What appears on the layers and the parameter comes from
  // the values stored while hidden.
  ctrl->SetL2DData(Show());
  Step(2);
  EXPECT_EQ(State(0, "FaceExp"), "face_smile");
  EXPECT_EQ(State(0, "TailExp"), "tail_hide");
  EXPECT_EQ(Value(0, "ParamSweat"), 1);
}

// Goes through the things that must clear the mark one after another (a fade, a move, another
// motion), and lets it return after each before the next begins.
TEST_F(ModelCtrlTest, MarksTheCharacterAsSlowIdleMotionOnlyWhileItJustIdles) {
  const auto idleMarks = [&] {
    // Only the first pose is read, which is the one shown throughout this test.
    auto* rig = models[0]->GetComponent<rig::RigModel>();
    auto* mesh = display->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(rig->slowIdleMotion, mesh->slowIdleMotion) << "the pose and its display object alike";
    return rig->slowIdleMotion;
  };
  ctrl->SetL2DData(Show());
  Step();
  EXPECT_FALSE(idleMarks()) << "fading in";
  Step(90);
  EXPECT_TRUE(idleMarks()) << "shown, playing its idle motion";

  directorL2DModel move = Show();
  move.posX = 100;
  move.fintime = 0.5f;
  ctrl->SetL2DData(move);
  Step(5);
  EXPECT_FALSE(idleMarks()) << "moving";
  Step(120);
  EXPECT_TRUE(idleMarks()) << "the move is over";

  // Copied from `move` so that the target position stays the same: the motion is then the only
  // thing that can clear the mark.
  directorL2DModel nod = move;
  nod.mtn = "nod";
  nod.mtnLoop = "idle";
  ctrl->SetL2DData(nod);
  Step(2);
  EXPECT_FALSE(idleMarks()) << "a motion other than idle";
  Step(int(1.0 / kDt));
  ASSERT_EQ(State(0, "Base Layer"), "mtn_idle");
  // The layer names the idle state as soon as it starts to return to it, so half a second more
  // passes before the mark is expected back.
  Step(30);
  EXPECT_TRUE(idleMarks()) << "back in its idle motion";

  // Copied from `move` and not from `nod`, so no motion is named and the opacity alone differs
  // from the settled state.
  directorL2DModel hide = move;
  hide.opaValue = 0.5f;
  ctrl->SetL2DData(hide);
  Step();
  EXPECT_FALSE(idleMarks()) << "fading to another opacity";
}

}  // namespace
}  // namespace koma::game::testing
