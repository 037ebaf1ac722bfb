// Call moments of components: their order within a frame and across frames, activation,
// destruction, and scene replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::MakeEngine;
using testing::TempDir;

// Checks the order of component calls by letting a recording component append "label.Moment"
// strings to one shared vector, which the tests then compare or search. Tests that run frames
// first build a scene, from a file or in code, hand it to the engine and step it with explicit
// Frame calls. The vector is shared by the whole file, so the fixture empties it before each test,
// and tests empty it again between phases so that a comparison covers only the calls made since.
std::vector<std::string> calls;

// Records every call moment under its label.
class Recorder : public Component {
  KOMA_COMPONENT(Recorder)
 public:
  // Stays "?" until someone assigns it: a scene file fills it before Awake, code only after
  // AddComponent has returned.
  std::string label = "?";
  void Reflect(FieldVisitor& v) override { v.Field("label", label); }
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnApplicationQuit() override { calls.push_back(label + ".Quit"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Overrides nothing per frame: it must not be put on the per-frame lists.
class Passive : public Component {
  KOMA_COMPONENT(Passive)
};

// Adds a Recorder to its own object during its first Update.
class Spawner : public Component {
  KOMA_COMPONENT(Spawner)
 public:
  // Limits the spawning to one Recorder; without it the second frame would add another and its
  // "?.Awake" would show up in the expected list.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    gameObject().AddComponent<Recorder>()->label = "late";
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Only Recorder is registered, because scene files look it up by type name. Spawner is added
  // through its C++ type and does without.
  void SetUp() override {
    calls.clear();
    engine = MakeEngine(dir);
    engine->registry.Register<Recorder>();
    // At the usual 0.016 s per frame it would take 625 frames to fill one step, so FixedUpdate
    // stays out of the expected lists.
    engine->time.fixedDeltaTime = 10;  // no fixed steps but where a test asks for them
  }
  void WriteScene(const std::string& name, const std::string& body) {
    dir.Write("game/scenes/" + name + ".xml", "<scene>\n" + body + "</scene>\n");
  }
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(LifecycleTest, SceneFileComponentsAwakeThenStartInFileOrderBeforeTheFirstUpdate) {
  // B is nested in A and C is a second root, so file order here means depth first: a parent, its
  // children, then the next root.
  WriteScene("s", R"(<object name="A"><component type="Recorder" label="a"/>
  <object name="B"><component type="Recorder" label="b"/></object></object>
  <object name="C"><component type="Recorder" label="c"/></object>
)");
  // Step and frame are equally long, so the frame below holds exactly one FixedUpdate for each
  // component.
  engine->time.fixedDeltaTime = 0.02;
  ASSERT_TRUE(engine->LoadSceneNow("s")) << engine->error();
  // Loading wakes the scene before it returns. Awake and OnEnable come as a pair per component,
  // not all Awakes first; Start waits for the first frame.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
  calls.clear();
  engine->Frame(0.02);
  // Within a frame each moment runs through all components before the next moment begins, and
  // Start comes ahead of the fixed step.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "a.FixedUpdate", "b.FixedUpdate",
                                             "c.FixedUpdate", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                             "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  engine->time.fixedDeltaTime = 0.02;
  auto scene = std::make_unique<Scene>(*engine, "code");
  scene->CreateObject("A")->AddComponent<Recorder>()->label = "a";
  engine->SetScene(std::move(scene));
  calls.clear();
  // The vector is not cleared between the frames below, so this is a running total.
  auto fixedCount = [] { return std::count(calls.begin(), calls.end(), "a.FixedUpdate"); };
  engine->Frame(0.01);
  EXPECT_EQ(fixedCount(), 0);
  engine->Frame(0.01);
  EXPECT_EQ(fixedCount(), 1);
  engine->Frame(0.05);
  // Unused time carries over: 0.01 + 0.01 fills one step of 0.02, then 0.05 more makes 0.07 in
  // all, which is three steps with 0.01 left.
  EXPECT_EQ(fixedCount(), 3);
}

TEST_F(LifecycleTest, InactiveObjectsWakeAndStartWhenActivated) {
  auto scene = std::make_unique<Scene>(*engine, "code");
  GameObject* parent = scene->CreateObject("P");
  // Must precede the creation of the child, so that the Recorder is never active before the test
  // activates it.
  parent->SetActive(false);
  GameObject* child = scene->CreateObject("C", parent);
  child->AddComponent<Recorder>()->label = "c";
  engine->SetScene(std::move(scene));
  engine->Frame(0.016);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  // Activating the parent reaches down to the child and wakes it inside SetActive, with no frame
  // in between; Start still waits for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  calls.clear();
  engine->Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));
  calls.clear();
  parent->SetActive(false);
  engine->Frame(0.016);
  // Deactivation stops the frame calls but destroys nothing, so no OnDestroy follows.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallsAndStartsWhenEnabled) {
  auto scene = std::make_unique<Scene>(*engine, "code");
  auto* r = scene->CreateObject("A")->AddComponent<Recorder>();
  r->label = "a";
  engine->SetScene(std::move(scene));
  // Comes after SetScene but before the first frame, so Start is still outstanding when the
  // component is disabled.
  r->SetEnabled(false);
  calls.clear();
  engine->Frame(0.016);
  EXPECT_TRUE(calls.empty());
  r->SetEnabled(true);
  engine->Frame(0.016);
  // Start was held back rather than lost. No Awake appears, since enabling a component again does
  // not wake it a second time.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto scene = std::make_unique<Scene>(*engine, "code");
  scene->CreateObject("A")->AddComponent<Spawner>();
  engine->SetScene(std::move(scene));
  engine->Frame(0.016);
  // Woken at once (its label is set only after AddComponent returns, hence "?"), but it
  // neither starts nor runs before the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
  calls.clear();
  engine->Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectGoesAtTheEndOfTheFrameWithItsChildren) {
  auto scene = std::make_unique<Scene>(*engine, "code");
  GameObject* a = scene->CreateObject("A");
  a->SetTag("T");
  a->AddComponent<Recorder>()->label = "a";
  scene->CreateObject("B", a)->AddComponent<Recorder>()->label = "b";
  Scene& s = engine->SetScene(std::move(scene));
  engine->Frame(0.016);
  calls.clear();
  a->Destroy();
  // Destroy marks the object, and lookups skip it from that moment on, although it leaves the
  // scene only during the next Frame.
  EXPECT_EQ(s.FindWithTag("T"), nullptr);
  engine->Frame(0.016);
  // Neither object gets an Update in its last frame. The parent goes before the child, and each
  // one's OnDisable directly precedes its OnDestroy.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_TRUE(s.roots().empty());
}

TEST_F(LifecycleTest, PassiveComponentsStayOffThePerFrameLists) {
  EXPECT_EQ(MomentsOf<Passive>(), 0u);
  // Recorder also overrides Awake, Start and others, but the mask holds just the three moments
  // that repeat with frames.
  EXPECT_EQ(MomentsOf<Recorder>(), kMomentUpdate | kMomentLateUpdate | kMomentFixedUpdate);
}

TEST_F(LifecycleTest, SceneSwitchReplacesTheWholeSceneAtTheEndOfTheFrame) {
  WriteScene("one", R"(<object name="Old" tag="Keep"><component type="Recorder" label="old"/></object>
)");
  WriteScene("two", R"(<object name="New"><component type="Recorder" label="new"/></object>
)");
  ASSERT_TRUE(engine->LoadSceneNow("one"));
  engine->Frame(0.016);
  calls.clear();
  // Only requests the switch, unlike LoadSceneNow, so the running scene still gets its whole next
  // frame.
  engine->LoadScene("two");
  EXPECT_EQ(engine->scene()->name(), "one");  // not before the frame ends
  engine->Frame(0.016);
  EXPECT_EQ(engine->scene()->name(), "two");
  EXPECT_EQ(engine->scene()->FindWithTag("Keep"), nullptr);
  // The old scene is torn down completely before the new one wakes. There is no "new.Start" yet:
  // that belongs to the following frame.
  const std::vector<std::string> expected = {"old.Update",    "old.LateUpdate", "old.OnDisable",
                                             "old.OnDestroy", "new.Awake",      "new.OnEnable"};
  EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, QuitRequestCanBeCancelledAndQuitCallsEveryComponent) {
  auto scene = std::make_unique<Scene>(*engine, "code");
  scene->CreateObject("A")->AddComponent<Recorder>()->label = "a";
  engine->SetScene(std::move(scene));
  bool allow = false;
  // The handler captures the flag by reference, so changing it below changes the answer to the
  // next request.
  engine->app.AddQuitHandler([&] { return allow; });
  EXPECT_FALSE(engine->app.RequestQuit());
  engine->Frame(0.016);
  EXPECT_FALSE(engine->app.quitting());
  allow = true;
  EXPECT_TRUE(engine->app.RequestQuit());
  calls.clear();
  engine->Frame(0.016);
  // Only the last entry is compared: the quit call comes after whatever else that frame recorded.
  EXPECT_EQ(calls.back(), "a.Quit");
}

}  // namespace
}  // namespace koma::engine
