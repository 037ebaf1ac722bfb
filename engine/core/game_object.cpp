// Scene objects: hierarchy, activation, transforms and the components they carry.
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace koma::engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  // The old tag is saved because the scene is told after the change, when tag() already returns
  // the new one.
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  scene_->OnTagChanged(this, old);
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  RefreshActiveInHierarchy();
}

// Works from the top down: each object reads its parent's stored flag, so the parent must be up to
// date before its children are visited. The scene hears only of enabled, live components, and only
// when the flag really flips.
void GameObject::RefreshActiveInHierarchy() {
  const bool now = active_ && (!parent_ || parent_->activeInHierarchy_) && !destroyed_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Indexing with a fresh size() each turn keeps the loop valid if a scene call adds a component
    // and the vector reallocates.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_ || !c->enabled_) continue;
      if (now) scene_->OnActivated(c);
      else scene_->OnDeactivated(c);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

Affine2D GameObject::LocalToWorld() const {
  const Affine2D local = LocalTransform();
  return parent_ ? parent_->LocalToWorld() * local : local;
}

// Only x and y pass through the parents' transforms. Depth is a plain sum up the chain, untouched
// by scale or rotation: z 1 under z 2 under z 3 gives 6.
Vec3 GameObject::WorldPosition() const {
  Vec2 p = parent_ ? parent_->LocalToWorld().Apply({localPosition.x, localPosition.y})
                   : Vec2{localPosition.x, localPosition.y};
  float z = localPosition.z;
  for (auto* o = parent_; o; o = o->parent_) z += o->localPosition.z;
  return {p.x, p.y, z};
}

// Hands ownership to the caller, or null if the object is not a direct child. Active state is not
// refreshed here; SetParent does that once the new parent is set.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_ || parent == this) return;
  for (auto* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Holds the object between the two lists, since erasing its old entry would otherwise destroy
  // it.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    self = parent_->DetachChild(this);
  } else {
    auto& roots = scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == this; });
    // A parentless object that is not among the scene's roots has no owner to take it from, so
    // nothing changes.
    if (it == roots.end()) return;
    self = std::move(*it);
    roots.erase(it);
  }
  parent_ = parent;
  if (parent) parent->children_.push_back(std::move(self));
  else scene_->roots_.push_back(std::move(self));
  // Must follow the new parent_ link: an active object moved under an inactive parent is
  // deactivated here, with its subtree.
  RefreshActiveInHierarchy();
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // The first live match is taken for good; if the rest of the path fails below it, a later
    // sibling of the same name is not tried.
    for (auto& child : at->children_)
      if (child->name_ == part && !child->destroyed_) {
        next = child.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path never leaves this object and counts as not found.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint32_t moments) {
  Component* raw = component.get();
  // Owner and moments are set before OnAttached, so the scene receives a component that already
  // knows its object.
  raw->object_ = this;
  raw->moments_ = moments;
  components_.push_back(std::move(component));
  scene_->OnAttached(raw);
  return raw;
}

void GameObject::Destroy() { scene_->ScheduleDestroy(this); }

}  // namespace koma::engine
