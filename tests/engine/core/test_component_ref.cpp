// ComponentRef: a weak handle that turns null when its component is destroyed, whichever way
// the component goes, while the holder lives on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/component_ref.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::MakeEngine;
using testing::TempDir;

// Has no behaviour of its own; the tests only need a component type that a reference can point to.
class Target : public Component {
  KOMA_COMPONENT(Target)
};

TEST(ComponentRef, IsNullWithoutAComponent) {
  EXPECT_EQ(ComponentRef<Target>().get(), nullptr);
  // A reference made from a null pointer tests false, just like a default one.
  EXPECT_FALSE(ComponentRef<Target>(nullptr));
}

// One way to make the component go. Every case receives the parent, the object and the component,
// and destroys just one of them.
struct DestroyCase {
  const char* name;
  std::function<void(GameObject& parent, GameObject& object, Target& target)> destroy;
};

class ComponentRefDestroyed : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(ComponentRefDestroyed, IsNullFromTheMarkOnAndAfterTheComponentIsFreed) {
  TempDir dir;
  auto engine = MakeEngine(dir);
  auto& scene = engine->SetScene(std::make_unique<Scene>(*engine, "code"));
  GameObject* parent = scene.CreateObject("Parent");
  GameObject* object = scene.CreateObject("Object", parent);
  Target* target = object->AddComponent<Target>();
  // A second component of the same type on an unrelated object, to show that destroying one target
  // does not clear references to another.
  Target* neighbour = scene.CreateObject("Neighbour")->AddComponent<Target>();
  const ComponentRef<Target> ref(target), other(neighbour);
  // A frame runs before anything is destroyed, so the reference is seen to survive an ordinary
  // frame first.
  engine->Frame(0.016);
  ASSERT_EQ(ref.get(), target);

  // For the parent case the mark has to travel down two levels, from parent to object to
  // component, before the next line can find the reference null.
  GetParam().destroy(*parent, *object, *target);
  EXPECT_EQ(ref.get(), nullptr);  // marked: it gets no further calls
  // Destroying only marks. This frame carries out the removal, after which target is a dangling
  // pointer and must not be used; the reference still answers null.
  engine->Frame(0.016);
  EXPECT_EQ(ref.get(), nullptr);  // freed
  EXPECT_FALSE(ref);
  EXPECT_EQ(other.get(), neighbour);  // a ref to a component that stays is untouched
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, ComponentRefDestroyed,
    ::testing::Values(DestroyCase{"component",
                                  [](GameObject&, GameObject&, Target& component) { component.Destroy(); }},
                      DestroyCase{"object", [](GameObject&, GameObject& o, Target&) { o.Destroy(); }},
                      DestroyCase{"parent", [](GameObject& p, GameObject&, Target&) { p.Destroy(); }}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(ComponentRef, IsNullOnceItsSceneIsReplaced) {
  TempDir dir;
  auto engine = MakeEngine(dir);
  auto& first = engine->SetScene(std::make_unique<Scene>(*engine, "first"));
  const ComponentRef<Target> ref(first.CreateObject("Object")->AddComponent<Target>());
  ASSERT_TRUE(ref);
  // No frame runs between the replacement and the check: the reference must be null as soon as
  // SetScene returns, without any Destroy call.
  engine->SetScene(std::make_unique<Scene>(*engine, "second"));
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace koma::engine
