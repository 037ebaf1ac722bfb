// A scene: the root objects, the lists of components by call moment, and the timers and tasks
// of its components. The engine replaces the whole scene on a scene switch; nothing of the old
// scene survives. Iteration is safe against objects and components created or destroyed by the
// components it calls: new ones join at the next pass, destroyed ones are skipped and removed
// at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/task.h"

namespace koma::engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // The first object active in the hierarchy with this tag, in creation order; nullptr if none.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // An active object by name; "a/b/c" is a path from a root object.
  GameObject* Find(std::string_view nameOrPath) const;
  // Calls `visit` on every object, depth first in child order (inactive ones included).
  template <class F>
  void ForEachObject(F&& visit) const {
    for (auto& root : roots_) VisitTree(*root, visit);
  }

  // While a scene file is read, components are created first and woken (Awake, OnEnable) only
  // when every object and field is in place, in file order.
  void BeginLoading() { loading_ = true; }
  void FinishLoading();

  // Frame steps, called by the engine in this order.
  void StartPending();
  void FixedUpdate();
  void Update();
  void RunTimersAndTasks();  // at the engine's current frame time
  void LateUpdate();
  void ApplicationQuit();
  void FlushDestroyed();

  size_t pendingTimers() const { return timers_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  struct Timer {
    Component* owner;
    double due;
    uint64_t order;
    std::function<void()> operation;
  };
  struct RunningTask {
    Component* owner;
    Task task;
    long suspendedAt;  // the frame in which it last suspended: it resumes in a later one
  };

  template <class F>
  static void VisitTree(GameObject& o, F& visit) {
    visit(o);
    for (auto& child : o.children_) VisitTree(*child, visit);
  }
  void OnAttached(Component* c);
  void OnActivated(Component* c);  // the component became active and enabled
  void OnDeactivated(Component* c);
  void OnTagChanged(GameObject* o, const std::string& oldTag);
  void ScheduleDestroy(GameObject* o);
  void ScheduleDestroy(Component* c);
  void ForgetComponent(Component* c);
  void AddTimer(Component* owner, std::function<void()> op, double delay);
  void CancelTimers(Component* owner);
  void AddTask(Component* owner, Task task);
  void CancelTasks(Component* owner);
  // Resumes the task until its next wait; false once it has finished.
  bool Resume(RunningTask& t);
  bool WaitOver(const RunningTask& t) const;
  void RunList(std::vector<Component*>& list, void (Component::*moment)());
  void Wake(Component* c);
  void DestroyNow(GameObject* o);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> toStart_;
  std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
  std::vector<Component*> awake_;                                    // every awoken component, in order, for quit calls
  std::unordered_map<std::string, std::vector<GameObject*>> byTag_;  // in creation order
  std::vector<GameObject*> objectsToDestroy_;
  std::vector<Component*> componentsToDestroy_;
  std::vector<Timer> timers_;
  uint64_t timerOrder_ = 0;
  std::vector<RunningTask> tasks_;
  bool loading_ = false;
  std::vector<Component*> awaitingAwake_;
};

}  // namespace koma::engine
