// State behaviours: made from the engine's table by the names the asset gives, one instance
// per name shared by its states, called on entering and on every step, and able to move the
// layer to another state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/anim/anim_test_support.h"

namespace koma::engine {
namespace {

using testing::AnimatorTest;

std::vector<std::string> calls;

class Recorder : public StateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& info) override {
    calls.push_back("enter " + std::string(info.name));
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& info) override {
    calls.push_back("update " + std::string(info.name));
  }
};

// Moves to the requested idle motion whenever the idle states are entered or the request
// changes, at once when asked, blending over five state lengths otherwise.
class IdleSwitcher : public StateBehaviour {
 public:
  bool isNewEntry = false, isInit = false;
  std::string currIdle = "idle", nextIdle = "idle";
  int entries = 0;
  void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
    isNewEntry = true;
    ++entries;
  }
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo&) override {
    if (!isNewEntry && !isInit && currIdle == nextIdle) return;
    if (isInit) {
      animator.Play("mtn_" + nextIdle);
      isInit = false;
    } else {
      animator.CrossFade("mtn_" + nextIdle, 5);
    }
    currIdle = nextIdle;
    isNewEntry = false;
  }
};

constexpr const char* kIdleAnimator = R"({
  "parameters": {"idle": true},
  "clips": {
    "idle": {"length": 1, "loop": true, "curves": {"X": [[0, 1], [1, 1]]}},
    "idle2": {"length": 1, "loop": true, "curves": {"X": [[0, 2], [1, 2]]}},
    "nod": {"length": 0.5, "curves": {"X": [[0, 9]]}}
  },
  "layers": [{"name": "Base Layer", "states": [
    {"name": "mtn_idle", "clip": "idle", "behaviours": ["IdleSwitcher", "Recorder"]},
    {"name": "mtn_idle2", "clip": "idle2", "behaviours": ["IdleSwitcher"]},
    {"name": "mtn_nod", "clip": "nod", "behaviours": ["Recorder", "Unregistered"],
     "transitions": [{"to": "mtn_idle", "when": {"idle": true}, "exitTime": 1}]}
  ]}]
})";

class StateBehaviourTest : public AnimatorTest {
 protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    calls.clear();
    StateBehaviours::Of(*engine).Register<Recorder>("Recorder");
    StateBehaviours::Of(*engine).Register<IdleSwitcher>("IdleSwitcher");
    Load(kIdleAnimator);
  }
};

TEST_F(StateBehaviourTest, EnterIsCalledOnceThenUpdateOnEveryStep) {
  animator->Play("mtn_nod");
  animator->Evaluate(0);
  animator->Evaluate(0.1f);
  animator->Evaluate(0.5f);  // the nod ends and the layer is back in idle at once: only idle runs
  animator->Evaluate(0.1f);
  const std::vector<std::string> expected = {"enter mtn_nod",  "update mtn_nod",  "update mtn_nod",
                                             "enter mtn_idle", "update mtn_idle", "update mtn_idle"};
  EXPECT_EQ(calls, expected);
}

TEST_F(StateBehaviourTest, OneInstancePerNameIsSharedByItsStates) {
  auto* idle = animator->GetBehaviour<IdleSwitcher>();
  ASSERT_NE(idle, nullptr);
  animator->Evaluate(0);
  animator->Play("mtn_idle2");
  animator->Evaluate(0);
  EXPECT_EQ(idle->entries, 2);
  EXPECT_NE(animator->GetBehaviour<Recorder>(), nullptr);
}

TEST_F(StateBehaviourTest, ReturningToIdleSwitchesToTheRequestedIdleOnceWithoutRetriggering) {
  auto* idle = animator->GetBehaviour<IdleSwitcher>();
  animator->Evaluate(0);
  idle->nextIdle = "idle2";
  animator->Evaluate(0.1f);  // the request is seen: blend over five idle lengths
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_idle2");
  EXPECT_TRUE(animator->IsInTransition(0));
  for (int i = 0; i < 60; ++i) animator->Evaluate(0.1f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(X(), 2.0f);
  EXPECT_EQ(idle->entries, 2);  // mtn_idle, then mtn_idle2, and no more

  idle->nextIdle = "idle";
  idle->isInit = true;  // at once, once
  animator->Evaluate(0);
  animator->Evaluate(0);
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_idle");
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_FALSE(idle->isInit);
}

TEST_F(StateBehaviourTest, ABehaviourThatMovesTheLayerStopsTheLayersRemainingCalls) {
  // mtn_idle names IdleSwitcher before Recorder: a switch made on entering skips the recorder.
  auto* idle = animator->GetBehaviour<IdleSwitcher>();
  idle->isInit = true;
  idle->nextIdle = "idle2";
  animator->Evaluate(0);
  EXPECT_EQ(calls, std::vector<std::string>{"enter mtn_idle"});
  EXPECT_EQ(animator->CurrentStateName(0), "mtn_idle2");
}

TEST_F(StateBehaviourTest, PutIntoAStateAtOnceAndEvaluatedWithZeroTimeRunsItsBehaviours) {
  animator->SetEnabled(false);
  animator->Play("mtn_nod");
  animator->Evaluate(0);
  EXPECT_FLOAT_EQ(X(), 9.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter mtn_nod", "update mtn_nod"}));
}

}  // namespace
}  // namespace koma::engine
