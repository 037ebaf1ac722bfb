// Scene objects: a name, a tag, an active flag, a local transform, a parent, ordered children
// and components. Objects belong to a Scene, which owns the root objects; each object owns its
// children and components. Destruction is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  // The render layer: cameras draw the renderables of the layers they list.
  const std::string& layer() const { return layer_; }
  void SetLayer(std::string layer) { layer_ = std::move(layer); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Vec3 localPosition{0, 0, 0};
  Vec3 localEulerAngles{0, 0, 0};  // degrees; turns about x and y are seen projected
  Vec3 localScale{1, 1, 1};

  // Transform from this object's local space to its parent's.
  Affine2D LocalTransform() const { return Affine2D::FromTRS(localPosition, localEulerAngles, localScale); }
  // Transform from this object's local space to world space.
  Affine2D LocalToWorld() const;
  Vec3 WorldPosition() const;

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under `parent` (nullptr: to the scene's roots), keeping local values.
  void SetParent(GameObject* parent);
  // The child with this name, or nullptr; a path "a/b/c" walks down through children.
  GameObject* FindChild(std::string_view pathOrName) const;
  int SiblingIndex() const;

  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const;
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), MomentsOf<T>());
    return raw;
  }
  // Adds a component made elsewhere (the registry's factories); `moments` from MomentsOf<T>.
  Component* Attach(std::unique_ptr<Component> component, uint32_t moments);

  // Marks the object (with its children and components) for removal at the end of the frame.
  void Destroy();
  bool destroyed() const { return destroyed_; }

 private:
  friend class Scene;
  friend class Component;
  void RefreshActiveInHierarchy();
  std::unique_ptr<GameObject> DetachChild(GameObject* child);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string layer_ = "Default";
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace koma::engine
