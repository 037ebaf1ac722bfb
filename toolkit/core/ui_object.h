// UIObject: the base of every element of the UI display tree.
//
// Geometry is in design units with y down, relative to the parent: `position` is where the
// element's top-left corner sits when it is neither scaled nor rotated; scale and rotation
// (degrees, clockwise) turn it about its pivot (fractions of its size, 0,0 the top left).
// The final visibility is `visible` and, when a display gear binds it, the gear's page test.
// Objects are shared (std::shared_ptr): a parent owns its children, and code may keep an
// object alive while it is detached (pop-up panels are removed and re-added).
//
// Layout is lazy: a change that affects layout marks the object, the UI root lays out only
// marked branches before it hit-tests or draws. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "toolkit/core/events.h"

namespace koma::toolkit {

using engine::Affine2D;
using engine::Color;
using engine::Rect;
using engine::Vec2;

class Gear;
class UIDrawContext;
class UIRoot;
class UIToolkit;

enum class ElementKind {
  kGroup,
  kImage,
  kShape,
  kText,
  kRichText,
  kLoader,
  kComponent,
  kButton,
  kSlider,
  kList,
  kInput
};
// The element's tag in a package file.
inline constexpr auto kElementKindNames = engine::MakeEnumNames<ElementKind>({
    {ElementKind::kGroup, "group"},
    {ElementKind::kImage, "image"},
    {ElementKind::kShape, "shape"},
    {ElementKind::kText, "text"},
    {ElementKind::kRichText, "richtext"},
    {ElementKind::kLoader, "loader"},
    {ElementKind::kComponent, "component"},
    {ElementKind::kButton, "button"},
    {ElementKind::kSlider, "slider"},
    {ElementKind::kList, "list"},
    {ElementKind::kInput, "input"},
});

// A text an element took from its package, kept so that the translation table can be applied to
// the live element again when the table changes (toolkit/package/package_texts.h).
struct PackageText {
  std::string component, element;  // the names it is translated under
  std::string design;              // the package's own text
  std::string shown;               // the text last applied: another one was set by the game
  uint64_t tableVersion = 0;       // the translation table's version then
};

class UIObject : public std::enable_shared_from_this<UIObject> {
 public:
  explicit UIObject(ElementKind kind);
  virtual ~UIObject();
  UIObject(const UIObject&) = delete;
  UIObject& operator=(const UIObject&) = delete;

  ElementKind kind() const { return kind_; }
  std::string name;
  std::string data;                        // free for the game (a slot id, a voice name, …)
  std::optional<PackageText> packageText;  // set by the factory, for texts the package gives

  Vec2 position() const { return position_; }
  void SetPosition(Vec2 p);
  Vec2 size() const { return size_; }
  float width() const { return size_.x; }
  float height() const { return size_.y; }
  void SetSize(Vec2 s);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  Vec2 scale() const { return scale_; }
  void SetScale(Vec2 s) { scale_ = s; }
  float rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool visible() const { return visible_; }
  void SetVisible(bool v);
  bool touchable() const { return touchable_; }
  void SetTouchable(bool t) { touchable_ = t; }
  bool greyed() const { return greyed_; }
  virtual void SetGreyed(bool g) { greyed_ = g; }

  // Properties that only some kinds have; the others ignore them.
  virtual Color color() const { return {1, 1, 1, 1}; }
  virtual void SetColor(Color) {}
  virtual std::string text() const { return {}; }
  virtual void SetText(std::string) {}
  virtual std::string icon() const { return {}; }
  virtual void SetIcon(std::string) {}

  // Set by a display gear: the element shows only on some pages of a controller.
  bool gearShown() const { return gearShown_; }
  void SetGearShown(bool shown);
  bool shown() const { return visible_ && gearShown_; }
  bool shownInHierarchy() const;  // shown, and every ancestor too

  // The tree.
  UIObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<UIObject>>& children() const { return children_; }
  UIObject* AddChild(std::shared_ptr<UIObject> child);  // moves it from its former parent
  UIObject* AddChildAt(std::shared_ptr<UIObject> child, size_t index);
  // Detaches `child` without destroying it; returns it (null when it was not a child).
  std::shared_ptr<UIObject> RemoveChild(UIObject* child);
  void RemoveFromParent();
  void RemoveChildren();
  int ChildIndex(const UIObject* child) const;
  // The direct child with this name, or null.
  UIObject* GetChild(std::string_view childName) const;
  // A path of names "a/b/c" through the children, or null.
  UIObject* FindChild(std::string_view path) const;
  // The first descendant with this name, depth first (this object not included), or null.
  UIObject* FindDescendant(std::string_view descendantName) const;
  bool IsAncestorOf(const UIObject* other) const;
  // The nearest ancestor (or this object) of type T, or null.
  template <class T>
  T* Closest() {
    for (UIObject* o = this; o; o = o->parent_)
      if (auto* t = dynamic_cast<T*>(o)) return t;
    return nullptr;
  }

  // Transforms (design units, y down).
  Affine2D LocalTransform() const;  // this object's space to its parent's
  Affine2D LocalToRoot() const;     // this object's space to the top of its tree
  Vec2 RootToLocal(Vec2 rootPoint) const;
  Rect LocalRect() const { return {0, 0, size_.x, size_.y}; }

  // Layout.
  void MarkLayoutDirty();
  void EnsureLayout();  // lays out this object's marked branches

  // Drawing and hit testing, for the UI root.
  virtual void Draw(UIDrawContext&, const Affine2D&) {}
  virtual bool clipsChildren() const { return false; }
  // Whether a point inside its own rectangle hits this object (groups hit only through
  // their children).
  virtual bool hitsOwnRect() const { return kind_ != ElementKind::kGroup; }

  // Pointer hooks, called by the UI root with positions in this object's space.
  virtual void OnPointerDown(UIRoot&, Vec2) {}
  virtual void OnPointerDrag(UIRoot&, Vec2) {}
  virtual void OnPointerUp(UIRoot&, Vec2) {}
  virtual void OnRollOver() {}
  virtual void OnRollOut() {}
  virtual void OnClickInternal(UIEvent&) {}  // before the click listeners (buttons toggle)

  EventListeners onClick, onRightClick, onRollOver, onRollOut;

  std::vector<std::unique_ptr<Gear>>& gears() { return gears_; }
  UIToolkit* toolkit() const { return toolkit_; }
  void SetToolkit(UIToolkit* toolkit) { toolkit_ = toolkit; }

 protected:
  virtual void Layout() {}
  // Sets the size from this object's own layout: the parent hears of it, this object is not
  // marked for layout again.
  void SetSizeFromLayout(Vec2 s);
  // Called when a child was added, removed or resized (lists lay them out again).
  virtual void OnChildrenChanged() {}
  void MarkSubtreeDirty();

 private:
  ElementKind kind_;
  UIObject* parent_ = nullptr;
  std::vector<std::shared_ptr<UIObject>> children_;
  std::vector<std::unique_ptr<Gear>> gears_;
  UIToolkit* toolkit_ = nullptr;
  Vec2 position_{}, size_{}, pivot_{}, scale_{1, 1};
  float rotation_ = 0, alpha_ = 1;
  bool visible_ = true, touchable_ = true, greyed_ = false, gearShown_ = true;
  bool layoutDirty_ = false, subtreeDirty_ = false;
};

}  // namespace koma::toolkit
