// The scene's objects and the dispatch of component call moments, timers and tasks.
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace koma::engine {

// A scene loaded mid-run starts its clocks at the engine's time, so that a timer its
// components set before its first timer pass counts from now, not from zero.
Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
  // The whole scene goes at once: every live component is disabled and destroyed, in order,
  // while all objects still exist, so OnDestroy may still look at its neighbours.
  for (Component* c : awake_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (Component* c : awake_) c->OnDestroy();
  timers_.clear();
  tasks_.clear();
  roots_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = owned.get();
  raw->parent_ = parent;
  if (parent) parent->children_.push_back(std::move(owned));
  else roots_.push_back(std::move(owned));
  raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  byTag_[raw->tag_].push_back(raw);
  return raw;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy_ && !o->destroyed_) return o;
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return found;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy_ && !o->destroyed_) found.push_back(o);
  return found;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& root : roots_) {
      if (root->name_ != rootName || root->destroyed_) continue;
      GameObject* o = root->FindChild(nameOrPath.substr(slash + 1));
      if (o && o->activeInHierarchy_) return o;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy_ && !o.destroyed_ && o.name_ == nameOrPath) found = &o;
  });
  return found;
}

void Scene::OnTagChanged(GameObject* o, const std::string& oldTag) {
  auto& oldList = byTag_[oldTag];
  oldList.erase(std::remove(oldList.begin(), oldList.end(), o), oldList.end());
  auto& list = byTag_[o->tag_];
  // Keep creation order within a tag: FindWithTag returns the earliest object.
  list.push_back(o);
}

void Scene::OnAttached(Component* c) {
  if (c->moments_ & kMomentUpdate) updates_.push_back(c);
  if (c->moments_ & kMomentLateUpdate) lateUpdates_.push_back(c);
  if (c->moments_ & kMomentFixedUpdate) fixedUpdates_.push_back(c);
  toStart_.push_back(c);
  if (loading_) awaitingAwake_.push_back(c);
  else if (c->object_->activeInHierarchy_) Wake(c);
}

void Scene::FinishLoading() {
  loading_ = false;
  auto pending = std::move(awaitingAwake_);
  awaitingAwake_.clear();
  for (Component* c : pending)
    if (!c->destroyed_ && c->object_->activeInHierarchy_ && !c->awoken_) Wake(c);
}

void Scene::Wake(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    awake_.push_back(c);
    c->Awake();
  }
  if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->object_->activeInHierarchy_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Scene::OnActivated(Component* c) {
  if (loading_) return;  // FinishLoading wakes it
  Wake(c);
}

void Scene::OnDeactivated(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void Scene::StartPending() {
  // Start runs before a component's first Update; one that is inactive or disabled now stays
  // pending and starts in the first frame it is active and enabled.
  std::vector<Component*> pending = std::move(toStart_);
  toStart_.clear();
  std::vector<Component*> later;
  for (Component* c : pending) {
    if (c->destroyed_ || c->started_) continue;
    if (c->IsActiveAndEnabled() && c->awoken_) {
      c->started_ = true;
      c->Start();
    } else {
      later.push_back(c);
    }
  }
  toStart_.insert(toStart_.begin(), later.begin(), later.end());
}

void Scene::RunList(std::vector<Component*>& list, void (Component::*moment)()) {
  const size_t count = list.size();  // components added during the pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->started_ && c->IsActiveAndEnabled()) (c->*moment)();
  }
}

void Scene::FixedUpdate() { RunList(fixedUpdates_, &Component::FixedUpdate); }
void Scene::Update() { RunList(updates_, &Component::Update); }
void Scene::LateUpdate() { RunList(lateUpdates_, &Component::LateUpdate); }

void Scene::ApplicationQuit() {
  const size_t count = awake_.size();
  for (size_t i = 0; i < count; ++i)
    if (!awake_[i]->destroyed_) awake_[i]->OnApplicationQuit();
}

void Scene::AddTimer(Component* owner, std::function<void()> op, double delay) {
  // Counted from this frame's time, whenever in the frame the timer is set.
  timers_.push_back({owner, engine_->time.time + std::max(0.0, delay), timerOrder_++, std::move(op)});
}

void Scene::CancelTimers(Component* owner) {
  std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner; });
}

void Scene::AddTask(Component* owner, Task task) {
  tasks_.push_back({owner, std::move(task), engine_->time.frameCount});
  // The task runs to its first wait at once; the vector may grow while it runs.
  const size_t index = tasks_.size() - 1;
  if (!Resume(tasks_[index])) tasks_.erase(tasks_.begin() + static_cast<long>(index));
}

void Scene::CancelTasks(Component* owner) {
  std::erase_if(tasks_, [&](const RunningTask& t) { return t.owner == owner; });
}

bool Scene::Resume(RunningTask& t) {
  auto handle = t.task.handle();
  handle.resume();
  if (handle.promise().error) {
    try {
      std::rethrow_exception(handle.promise().error);
    } catch (const std::exception& e) {
      engine_->Fail(std::string("a task of ") + t.owner->TypeName() + " failed: " + e.what());
    } catch (...) {
      engine_->Fail(std::string("a task of ") + t.owner->TypeName() + " failed");
    }
    return false;
  }
  if (handle.done()) return false;
  auto& wait = handle.promise().wait;
  if (wait.kind == TaskWait::Kind::kScaledTime) wait.until = engine_->time.time + wait.seconds;
  if (wait.kind == TaskWait::Kind::kRealTime) wait.until = engine_->time.unscaledTime + wait.seconds;
  t.suspendedAt = engine_->time.frameCount;
  return true;
}

bool Scene::WaitOver(const RunningTask& t) const {
  if (t.suspendedAt >= engine_->time.frameCount) return false;  // never twice in one frame
  const auto& wait = t.task.handle().promise().wait;
  switch (wait.kind) {
    case TaskWait::Kind::kNextFrame: return true;
    case TaskWait::Kind::kScaledTime: return engine_->time.time >= wait.until;
    case TaskWait::Kind::kRealTime: return engine_->time.unscaledTime >= wait.until;
    case TaskWait::Kind::kCondition: return !wait.condition || wait.condition();
  }
  return true;
}

void Scene::RunTimersAndTasks() {
  // Due timers run in the order they fall due; timers they add wait for a later pass.
  std::vector<Timer> due;
  auto split =
      std::stable_partition(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.due > engine_->time.time; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
  timers_.erase(split, timers_.end());
  std::sort(due.begin(), due.end(),
            [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& t : due)
    if (!t.owner->destroyed_) t.operation();

  const size_t count = tasks_.size();
  std::vector<bool> finished(count, false);
  for (size_t i = 0; i < count; ++i) {
    if (tasks_[i].owner->destroyed_ || tasks_[i].task.Done()) {
      finished[i] = true;
      continue;
    }
    if (WaitOver(tasks_[i])) finished[i] = !Resume(tasks_[i]);
  }
  for (size_t i = count; i-- > 0;)
    if (finished[i]) tasks_.erase(tasks_.begin() + static_cast<long>(i));
}

void Scene::ScheduleDestroy(GameObject* o) {
  if (o->destroyed_) return;
  objectsToDestroy_.push_back(o);
  // Marked at once so that the rest of the frame skips it and its subtree.
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* at = stack.back();
    stack.pop_back();
    at->destroyed_ = true;
    for (auto& c : at->components_) c->destroyed_ = true;
    for (auto& child : at->children_) stack.push_back(child.get());
  }
}

void Scene::ScheduleDestroy(Component* c) {
  if (c->destroyed_) return;
  c->destroyed_ = true;
  componentsToDestroy_.push_back(c);
}

void Scene::DestroyNow(GameObject* o) {
  std::vector<GameObject*> subtree;
  auto collect = [&](GameObject& x) { subtree.push_back(&x); };
  VisitTree(*o, collect);
  for (GameObject* x : subtree)
    for (auto& c : x->components_) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
    }
  for (GameObject* x : subtree) {
    auto& list = byTag_[x->tag_];
    list.erase(std::remove(list.begin(), list.end(), x), list.end());
  }
}

void Scene::FlushDestroyed() {
  if (objectsToDestroy_.empty() && componentsToDestroy_.empty()) return;
  auto objects = std::move(objectsToDestroy_);
  auto components = std::move(componentsToDestroy_);
  objectsToDestroy_.clear();
  componentsToDestroy_.clear();
  // Only the topmost destroyed objects are freed; their subtrees go with them.
  auto hasDestroyedAncestor = [](GameObject* o) {
    for (auto* p = o->parent_; p; p = p->parent_)
      if (p->destroyed_) return true;
    return false;
  };
  std::erase_if(objects, hasDestroyedAncestor);
  std::erase_if(components, [](Component* c) { return c->object_->destroyed_; });
  for (GameObject* o : objects) DestroyNow(o);
  for (Component* c : components) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  // Drop every reference to a destroyed component before any memory is freed.
  auto gone = [](Component* c) { return c->destroyed_; };
  for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_, &awake_, &toStart_, &awaitingAwake_})
    std::erase_if(*list, gone);
  std::erase_if(timers_, [](const Timer& t) { return t.owner->destroyed_; });
  std::erase_if(tasks_, [](const RunningTask& t) { return t.owner->destroyed_; });
  for (Component* c : components) {
    auto& owned = c->object_->components_;
    std::erase_if(owned, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  for (GameObject* o : objects) {
    if (o->parent_) {
      o->parent_->DetachChild(o);
    } else {
      std::erase_if(roots_, [&](const std::unique_ptr<GameObject>& r) { return r.get() == o; });
    }
  }
}

}  // namespace koma::engine
