// Components: the behaviour attached to scene objects.
//
// Call moments, in the order the engine makes them (see Scene::RunFrame):
//   Awake        once, when the component is created on an object that is active in the
//                hierarchy (or when its object first becomes so), after the scene file's
//                fields are set;
//   OnEnable     each time it becomes active and enabled (after Awake);
//   Start        once, before its first Update; components of a loaded scene start in scene
//                file order before the scene's first frame;
//   FixedUpdate  at each fixed step, before the frame's Update calls;
//   Update       once per frame, in creation order;
//   (timers and tasks run here)
//   LateUpdate   once per frame after every Update;
//   OnDisable    when it stops being active and enabled;
//   OnApplicationQuit  once when the application is about to quit;
//   OnDestroy    when the component or its object is destroyed (at the end of the frame).
// Only components that override Update, LateUpdate or FixedUpdate are put on those lists.
// Override the call moments as public members so the engine can see which ones a class uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/fields.h"
#include "engine/core/task.h"

namespace koma::engine {

class Engine;
class GameObject;
class Scene;
class Renderable;

// Declares a component's type name, used by scene files, the registry and state reports.
#define KOMA_COMPONENT(Type)                      \
 public:                                          \
  static constexpr const char* kTypeName = #Type; \
  const char* TypeName() const override { return kTypeName; }

enum Moment : uint32_t {
  kMomentUpdate = 1u << 0,
  kMomentLateUpdate = 1u << 1,
  kMomentFixedUpdate = 1u << 2,
};

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const char* TypeName() const = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  // Public fields, settable from scene files and written in state reports.
  virtual void Reflect(FieldVisitor&) {}
  // What the engine knows of the component beyond its fields, for state reports only.
  virtual void ReportState(FieldVisitor&) {}
  virtual Renderable* AsRenderable() { return nullptr; }

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  uint32_t moments() const { return moments_; }
  // Expires when the component is freed; ComponentRef (component_ref.h) is built on it.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

  // Runs `operation` once, `delaySeconds` of scaled time from now; it still runs when the
  // component is disabled or inactive, and never after the component is destroyed.
  void Invoke(std::function<void()> operation, double delaySeconds);
  void CancelInvokes();
  // Starts a multi-frame task: it runs to its first wait at once and is resumed each frame.
  void StartTask(Task task);
  void StopTasks();
  // Removes this component at the end of the frame; it gets no further calls but OnDisable
  // and OnDestroy.
  void Destroy();

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* object_ = nullptr;
  uint32_t moments_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
  std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

// Which per-frame moments a component class overrides, found from its member types.
template <class T>
constexpr uint32_t MomentsOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kMomentUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kMomentLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kMomentFixedUpdate;
  return m;
}

}  // namespace koma::engine
