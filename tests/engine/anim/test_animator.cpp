// The animation state machine: clips, cross-fades over normalised time, motion ends driven by
// the bool parameters, unknown states, layers, enabling, and the frame order against
// components that override parameters after the animation.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/anim/anim_test_support.h"

namespace koma::engine {
namespace {

using testing::AnimatorTest;
using testing::ParameterTarget;

// Base layer: an idle loop, a one-shot motion whose end is decided by "loop", "idle" and
// "freeze", and a state without a clip. Face layer: two expressions on Y.
constexpr const char* kCharacterAnimator = R"({
  "parameters": {"loop": false, "idle": true, "freeze": false},
  "clips": {
    "idle": {"length": 2, "loop": true, "curves": {"X": [[0, 0], [1, 1], [2, 0]]}},
    "wave": {"length": 1, "curves": {"X": [[0, 10], [1, 20]]}},
    "still": {"length": 4, "curves": {"X": [[0, 100]]}},
    "faceNor": {"length": 2, "curves": {"Y": [[0, 0]]}},
    "faceSmile": {"length": 0.5, "curves": {"Y": [[0, 8]]}}
  },
  "layers": [
    {"name": "Base Layer", "default": "mtn_idle", "states": [
      {"name": "mtn_idle", "clip": "idle"},
      {"name": "mtn_wave", "clip": "wave", "transitions": [
        {"to": "mtn_wave", "when": {"loop": true}, "exitTime": 1},
        {"to": "mtn_idle", "when": {"idle": true}, "exitTime": 1, "duration": 0.5}]},
      {"name": "mtn_still", "clip": "still"},
      {"name": "mtn_empty"}
    ]},
    {"name": "face", "states": [
      {"name": "face_nor", "clip": "faceNor"},
      {"name": "face_smile", "clip": "faceSmile"}
    ]}
  ]
})";

TEST_F(AnimatorTest, StartsEveryLayerInItsDefaultStateAndWritesItsPose) {
  Load(kCharacterAnimator);
  animator->Evaluate(0.5f);
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_idle");
  // The face layer names no default in the asset, so it starts in the first state it lists.
  EXPECT_EQ(animator->CurrentStateName(1), "face_nor");
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_FLOAT_EQ(Y(), 0.0f);
  EXPECT_EQ(animator->LayerIndex("face"), 1);
  EXPECT_EQ(animator->LayerIndex("EyeExp"), -1);
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOneShotClipsHoldTheirLastPose) {
  Load(kCharacterAnimator);
  animator->SetBool("idle", false);  // nothing leaves the motion: its end pose holds
  struct Case {
    const char* state;
    float seconds;
    float x;
  };
  // One animator serves the four cases, so Play has to rewind even a state that is already
  // playing. If the second case ran on from the first, the idle would stand at 2.5 + 1.5 = 4 s,
  // which wraps to X = 0; rewound, 1.5 s lies halfway down from 1 to 0 and gives 0.5. The wave
  // runs 2 s past its length and stays at 20.
  for (const Case& c : {Case{"mtn_idle", 2.5f, 0.5f}, Case{"mtn_idle", 1.5f, 0.5f}, Case{"mtn_wave", 0.5f, 15.0f},
                        Case{"mtn_wave", 3.0f, 20.0f}}) {
    SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.seconds));
    ASSERT_TRUE(animator->Play(c.state));
    animator->Evaluate(c.seconds);
    EXPECT_FLOAT_EQ(X(), c.x);
  }
}

TEST_F(AnimatorTest, CrossFadeBlendsOverNormalisedLengthOfTheStateBeingLeft) {
  Load(kCharacterAnimator);
  animator->Play("mtn_still");  // X = 100, clip of 4 s
  animator->Evaluate(0);
  // 0.25 of the 4-second state being left: one second from X = 100 to the wave's X.
  ASSERT_TRUE(animator->CrossFade("mtn_wave", 0.25f));
  struct Step {
    float dt;
    float weight;
  };
  float elapsed = 0;
  // The step of 0 s pins the start of the fade, with weight 0 and X still 100. The fade lasts 1 s,
  // so from there the weight equals the elapsed time.
  for (const Step& s : {Step{0, 0}, Step{0.25f, 0.25f}, Step{0.25f, 0.5f}, Step{0.25f, 0.75f}}) {
    animator->Evaluate(s.dt);
    elapsed += s.dt;
    SCOPED_TRACE(elapsed);
    // The state being entered plays while it fades in, so the blend aims at a moving value: at 0.5
    // s the wave is at 15 and X is 100 + (15 - 100) * 0.5 = 57.5.
    const float wave = 10 + 10 * elapsed;
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_NEAR(animator->TransitionWeight(0), s.weight, 1e-5f);
    EXPECT_NEAR(X(), 100 + (wave - 100) * s.weight, 1e-3f);
  }
  // The next step ends the fade and brings the wave to its exit time at the same moment, 1 s.
  // "idle" is true in the asset; left so, it would start the transition back to mtn_idle and the
  // layer would be in a transition again.
  animator->SetBool("idle", false);
  animator->Evaluate(0.25f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(X(), 20.0f);
}

TEST_F(AnimatorTest, CrossFadeOfLengthZeroOrFromAStateWithoutClipSwitchesAtOnce) {
  Load(kCharacterAnimator);
  ASSERT_TRUE(animator->CrossFade("mtn_still", 0));
  animator->Evaluate(0);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(X(), 100.0f);

  animator->Play("mtn_empty");
  // A fade's length is a share of the clip being left. mtn_empty has no clip, so the 5 has no
  // length to multiply, and the layer is in mtn_still before the next Evaluate.
  ASSERT_TRUE(animator->CrossFade("mtn_still", 5));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_still");
}

TEST_F(AnimatorTest, CrossFadeToTheStateAlreadyPlayingChangesNothing) {
  Load(kCharacterAnimator);
  animator->Evaluate(0.5f);
  // The call succeeds but does not rewind, unlike Play on the same state: 0.5 s of the 2 s idle
  // stays at 0.25.
  ASSERT_TRUE(animator->CrossFade("mtn_idle", 0.5f));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.25f);
}

TEST_F(AnimatorTest, CrossFadeThatInterruptsAnotherBlendsOnFromThePoseReached) {
  Load(kCharacterAnimator);
  animator->Play("mtn_still");
  animator->Evaluate(0);
  animator->CrossFade("mtn_empty", 0.25f);  // 1 s from X = 100 towards the default, 0
  animator->Evaluate(0.5f);
  ASSERT_NEAR(X(), 50.0f, 1e-3f);
  animator->CrossFade("mtn_wave", 1);  // the state being left has no clip: at once
  animator->Evaluate(0);
  EXPECT_FLOAT_EQ(X(), 10.0f);

  animator->Play("mtn_still");
  animator->Evaluate(0);
  animator->CrossFade("mtn_empty", 0.25f);
  animator->Evaluate(0.5f);
  // mtn_empty is the current state here, so this takes effect at once and ends the fade from
  // mtn_still. The idle is then the state the next call leaves, with no Evaluate needed in
  // between.
  animator->CrossFade("mtn_idle", 0);
  animator->CrossFade("mtn_wave", 0.5f);  // half of the idle's 2 s; the idle plays on meanwhile
  animator->Evaluate(0.5f);
  // The idle at 0.5 s gives 0.5, the wave at 0.5 s gives 15, and half of each makes 7.75. The 50
  // reached earlier has no share in it.
  EXPECT_NEAR(X(), 0.5f + (15 - 0.5f) * 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, BoolParametersDecideWhatHappensAtAMotionsEnd) {
  struct Case {
    const char* mode;
    const char* stateAfter;
    // A negative value means X is not compared: in the "idle" case the layer is still blending
    // when the steps end.
    float x;
  };
  // After 1.25 s of a 1-second motion: repeated, on its way back to idle, or held.
  const Case cases[] = {{"loop", "mtn_wave", 12.5f}, {"idle", "mtn_idle", -1}, {"freeze", "mtn_wave", 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Load(kCharacterAnimator);
    ASSERT_TRUE(animator->CrossFade("mtn_wave", 0));
    // One flag is true in each case. "idle" has to be cleared explicitly because the asset starts
    // it as true. No transition asks for "freeze"; the pose holds because the other two are false.
    for (const char* flag : {"loop", "idle", "freeze"}) animator->SetBool(flag, std::string(flag) == c.mode);
    // The fourth step lands on the motion's end at 1 s and the fifth goes 0.25 s beyond. With
    // "loop" the wave's transition to itself restarts it, giving 10 + 10 * 0.25 = 12.5, whereas a
    // CrossFade to the state already playing would change nothing.
    for (int i = 0; i < 5; ++i) animator->Evaluate(0.25f);
    EXPECT_EQ(animator->CurrentStateName(0), c.stateAfter);
    if (c.x >= 0) {
      EXPECT_NEAR(X(), c.x, 1e-3f);
    }
  }
}

TEST_F(AnimatorTest, ReturnToIdleBlendsOverTheTransitionsNormalisedDuration) {
  Load(kCharacterAnimator);
  animator->CrossFade("mtn_wave", 0);
  animator->Evaluate(0);
  animator->Evaluate(1.0f);  // the motion's end: half a wave length back to idle
  // The state being entered counts as the current one from the moment the transition starts, while
  // its weight is still 0.
  ASSERT_EQ(animator->CurrentStateName(0), "mtn_idle");
  EXPECT_TRUE(animator->IsInTransition(0));
  animator->Evaluate(0.25f);
  EXPECT_NEAR(animator->TransitionWeight(0), 0.5f, 1e-5f);
  EXPECT_NEAR(X(), 20 + (0.25f - 20) * 0.5f, 1e-3f);  // the held end pose and the idle at 0.25 s
  animator->Evaluate(0.25f);
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, UnknownStateOrLayerLeavesTheAnimatorAsItIs) {
  Load(kCharacterAnimator);
  animator->Play("mtn_wave");
  animator->Evaluate(0.5f);
  const float x = X();
  EXPECT_FALSE(animator->Play("mtn_missing"));
  // The number is a fade length here, but a layer in the Play calls below.
  EXPECT_FALSE(animator->CrossFade("face_missing", 5));
  EXPECT_FALSE(animator->Play("face_smile", 0));  // a state of another layer
  EXPECT_FALSE(animator->Play("mtn_idle", 7));
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_wave");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.5f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(X(), x);
  // Setting a parameter the asset does not declare does not create it, so it still reads as false.
  animator->SetBool("missing", true);
  EXPECT_FALSE(animator->GetBool("missing"));
}

TEST_F(AnimatorTest, CallsOnAnAnimatorWithoutAssetDoNothing) {
  EXPECT_FALSE(animator->Play("mtn_idle"));
  EXPECT_FALSE(animator->IsPlaying(0));
  EXPECT_EQ(animator->CurrentStateName(0), "");
  animator->Evaluate(1);
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimatorTest, LayersPlayTheirStatesIndependentlyAndReportTheirClips) {
  Load(kCharacterAnimator);
  // No layer is named, so the state is found by its name in the face layer, and the base layer
  // plays on undisturbed.
  ASSERT_TRUE(animator->CrossFade("face_smile", 0));
  animator->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(Y(), 8.0f);
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_idle");
  EXPECT_TRUE(animator->IsPlaying(1));
  EXPECT_FLOAT_EQ(animator->CurrentClipLength(1), 0.5f);
  animator->Play("mtn_empty");
  // A layer whose state has no clip counts as not playing, even though it has a current state. A
  // layer number beyond the last also gives false.
  EXPECT_FALSE(animator->IsPlaying(0));
  EXPECT_FLOAT_EQ(animator->CurrentClipLength(0), 0.0f);
  EXPECT_FALSE(animator->IsPlaying(5));
}

TEST_F(AnimatorTest, LaterLayersOverrideEarlierOnesByTheirWeight) {
  Load(R"({"clips": {"a": {"length": 1, "curves": {"X": [[0, 10]], "Y": [[0, 3]]}},
                     "b": {"length": 1, "curves": {"X": [[0, 20]]}}},
           "layers": [{"name": "base", "states": [{"name": "a", "clip": "a"}]},
                      {"name": "over", "weight": 0.25, "states": [{"name": "b", "clip": "b"}]}]})");
  animator->Evaluate(0);
  // The second layer moves X a quarter of the way from 10 to 20. The first layer gives no weight
  // and counts in full.
  EXPECT_FLOAT_EQ(X(), 12.5f);
  // The second layer has no curve for Y, so the 3 passes through whole instead of being drawn
  // towards the default.
  EXPECT_FLOAT_EQ(Y(), 3.0f);
}

TEST_F(AnimatorTest, ParametersNoPlayingStateAnimatesAreLeftAlone) {
  Load(kCharacterAnimator);
  target->values[2] = 42;  // Z: no clip animates it
  animator->Play("mtn_empty");
  // Play leaves the idle without a blend, so no clip writes X any more. During a fade into
  // mtn_empty, X would instead move towards its default of 0.
  target->values[0] = 7;
  animator->Evaluate(0.5f);
  EXPECT_FLOAT_EQ(X(), 7.0f);
  EXPECT_FLOAT_EQ(target->Value("Z"), 42.0f);
}

// Frame order: the animation is written in Update; an override in LateUpdate wins for that
// frame and a later frame's animation writes over it again.
class LateOverride : public Component {
  KOMA_COMPONENT(LateOverride)
 public:
  // Not owned; it must be set before armed, because LateUpdate uses it without a check.
  ParameterTarget* target = nullptr;
  // Good for one frame: LateUpdate clears it, so the next frame's animation shows again.
  bool armed = false;
  void LateUpdate() override {
    if (armed) target->values[0] = -5;
    armed = false;
  }
};

TEST_F(AnimatorTest, AnimationRunsInUpdateSoLateUpdateOverridesWinForTheFrame) {
  Load(kCharacterAnimator);
  auto* late = object->AddComponent<LateOverride>();
  late->target = target;
  late->armed = true;
  engine->Frame(0.5);
  EXPECT_FLOAT_EQ(X(), -5.0f);
  engine->Frame(0.5);
  EXPECT_NEAR(X(), 1.0f, 1e-4f);  // the idle at 1 s
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStillUntilPutIntoAStateAndEvaluatedWithZeroTime) {
  Load(kCharacterAnimator);
  animator->Play("mtn_wave");
  engine->Frame(0.5);
  animator->SetEnabled(false);
  engine->Frame(0.25);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.5f);
  EXPECT_FLOAT_EQ(X(), 15.0f);

  ASSERT_TRUE(animator->Play("mtn_still"));
  // Frames do not move a disabled animator, but a direct Evaluate still works, and 0 s writes the
  // new pose without advancing it.
  animator->Evaluate(0);
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_still");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.0f);
  EXPECT_FLOAT_EQ(X(), 100.0f);
  engine->Frame(0.25);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.0f);

  animator->SetEnabled(true);  // the state survives being disabled
  // One second of the 4 s clip: time spent disabled is not made up.
  engine->Frame(1);
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_still");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.25f);
}

TEST_F(AnimatorTest, AssetNamedByPathLoadsWhenTheComponentWakes) {
  // The asset name leaves out the game folder and the .json ending; loading adds both.
  dir.Write("game/anim/chara.json", kCharacterAnimator);
  auto* other = scene->CreateObject("other");
  auto* loaded = other->AddComponent<Animator>();
  loaded->asset = "anim/chara";
  loaded->Awake();
  EXPECT_TRUE(loaded->hasAsset());
  EXPECT_EQ(loaded->layerCount(), 2);

  auto* missing = other->AddComponent<Animator>();
  missing->asset = "anim/nowhere";
  missing->Awake();
  EXPECT_FALSE(missing->hasAsset());
  // There is no expectation here: the call just has to return without an asset.
  missing->Evaluate(1);
}

TEST(AnimatorAssetTest, FaultsNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A syntax error is located by line number, the other faults by their path in the JSON, counted
  // from 0. Equal key times are refused as well as falling ones, and a clip of length 0 is refused
  // even though no state uses it.
  const Case cases[] = {
      {"{\n  \"layers\": [\n    {\"name\": 1,,}\n", "a.json:3:"},
      {R"({"layers": []})", "a.json: layers: an animator needs at least one layer"},
      {R"({"layers": [{"name": "l", "states": [{"name": "s", "clip": "none"}]}]})",
       "a.json: layers[0].states[0].clip: no clip \"none\""},
      {R"({"layers": [{"name": "l", "states": [{"name": "s", "transitions": [{"to": "t", "exitTime": 1}]}]}]})",
       "layers[0].states[0].transitions[0].to: no state \"t\" in this layer"},
      {R"({"layers": [{"name": "l", "states": [{"name": "s", "transitions": [{"to": "s"}]}]}]})",
       "a transition needs an exit time or a condition"},
      {R"({"layers": [{"name": "l", "states": [{"name": "s", "transitions": [{"to": "s", "when": {"go": true}}]}]}]})",
       "no bool parameter \"go\""},
      {R"({"clips": {"c": {"length": 1, "curves": {"X": [[0, 1], [0, 2]]}}}, "layers": [{"name": "l", "states": [{"name": "s"}]}]})",
       "clips.c.curves.X[1]: key times must increase"},
      {R"({"clips": {"c": {"length": 0}}, "layers": [{"name": "l", "states": [{"name": "s"}]}]})",
       "clips.c.length: a clip's length must be above 0"},
      {R"({"layers": [{"name": "l", "states": [{"name": "s"}, {"name": "s"}]}]})", "a second state \"s\""},
      {R"({"layers": [{"name": "l", "default": "x", "states": [{"name": "s"}]}]})",
       "layers[0].default: no state \"x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ParseAnimatorAsset(c.text, "a.json", &error), nullptr);
    // A part of the message is enough to match, so some cases leave out the file name.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AnimCurveTest, SamplesLinearlyOrEasedBetweenKeysAndHoldsBeyondThem) {
  AnimCurve linear{"X", {{0, 0}, {1, 10}, {3, 30}}, CurveEase::kLinear};
  AnimCurve smooth{"X", {{0, 0}, {1, 10}}, CurveEase::kSmooth};
  struct Case {
    const AnimCurve* curve;
    float time;
    float value;
  };
  // Time 2 lies midway between the keys at 1 and 3, giving 20. Easing follows 3t² - 2t³: at 0.25
  // that is 0.1875 - 0.03125 = 0.15625, so 1.5625 where a straight line gives 2.5. At 0.5 both
  // agree, so the quarter point is what tells them apart.
  for (const Case& c : {Case{&linear, -1, 0}, Case{&linear, 0.5f, 5}, Case{&linear, 2, 20}, Case{&linear, 9, 30},
                        Case{&smooth, 0.25f, 10 * 0.15625f}, Case{&smooth, 0.5f, 5}, Case{&smooth, 1, 10}}) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(c.curve->Sample(c.time), c.value, 1e-5f);
  }
}

}  // namespace
}  // namespace koma::engine
