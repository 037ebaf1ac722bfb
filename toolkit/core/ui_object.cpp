// UIObject: geometry, the tree, transforms and lazy layout.
#include "toolkit/core/ui_object.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/gear.h"

namespace koma::toolkit {
namespace {

// Keeps the UI tree: parents own their children through shared pointers, while children point back
// with a plain pointer that is reset whenever the link ends. Each object's transform is computed
// from its position, size, pivot, scale and rotation when asked for, and chained up to the root.
// Layout is lazy: a change marks the object and flags its ancestors, and EnsureLayout later
// follows those flags down. Changes of geometry and of the child list are also reported to the
// affected parent through OnChildrenChanged.
std::string_view FirstSegment(std::string_view path, std::string_view& rest) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    rest = {};
    return path;
  }
  rest = path.substr(slash + 1);
  return path.substr(0, slash);
}

}  // namespace

UIObject::UIObject(ElementKind kind) : kind_(kind) {}

UIObject::~UIObject() {
  gears_.clear();  // before the children they may point into
  // Children held elsewhere outlive this object and must not keep a pointer to it.
  for (auto& child : children_) child->parent_ = nullptr;
}

void UIObject::SetPosition(Vec2 p) {
  if (p == position_) return;
  position_ = p;
  if (parent_) parent_->OnChildrenChanged();
}

void UIObject::SetSize(Vec2 s) {
  if (s == size_) return;
  size_ = s;
  MarkLayoutDirty();
  if (parent_) parent_->OnChildrenChanged();
}

void UIObject::SetSizeFromLayout(Vec2 s) {
  if (s == size_) return;
  // Unlike SetSize, this leaves the layout flag alone, so Layout can call it without asking for
  // another run.
  size_ = s;
  if (parent_) parent_->OnChildrenChanged();
}

void UIObject::SetVisible(bool v) { visible_ = v; }
void UIObject::SetGearShown(bool shown) { gearShown_ = shown; }

bool UIObject::shownInHierarchy() const {
  for (const UIObject* o = this; o; o = o->parent_)
    if (!o->shown()) return false;
  return true;
}

UIObject* UIObject::AddChild(std::shared_ptr<UIObject> child) { return AddChildAt(std::move(child), children_.size()); }

UIObject* UIObject::AddChildAt(std::shared_ptr<UIObject> child, size_t index) {
  // Refusing the object itself and its ancestors keeps the tree free of cycles, in which the walks
  // up to the root would not end.
  if (!child || child.get() == this || child->IsAncestorOf(this)) return nullptr;
  if (child->parent_ == this) {
    // Already here: move it to the new place.
    const int from = ChildIndex(child.get());
    // `index` then counts in the list without the child: moving A to 2 in A, B, C gives B, C, A.
    children_.erase(children_.begin() + from);
  } else if (child->parent_) {
    // `child` holds a reference, so the object survives leaving its old parent.
    child->parent_->RemoveChild(child.get());
  }
  index = std::min(index, children_.size());
  UIObject* raw = child.get();
  raw->parent_ = this;
  children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
  // Marks made while the child was detached could not reach this tree, so they are passed on now;
  // otherwise EnsureLayout would not descend to it.
  if (raw->layoutDirty_ || raw->subtreeDirty_) MarkSubtreeDirty();
  OnChildrenChanged();
  return raw;
}

std::shared_ptr<UIObject> UIObject::RemoveChild(UIObject* child) {
  const int index = ChildIndex(child);
  if (index < 0) return nullptr;
  std::shared_ptr<UIObject> owned = std::move(children_[index]);
  children_.erase(children_.begin() + index);
  owned->parent_ = nullptr;
  OnChildrenChanged();
  return owned;
}

void UIObject::RemoveFromParent() {
  // If the parent held the last reference, this object is destroyed here, so nothing may touch it
  // afterwards.
  if (parent_) parent_->RemoveChild(this);
}

void UIObject::RemoveChildren() {
  for (auto& child : children_) child->parent_ = nullptr;
  children_.clear();
  OnChildrenChanged();
}

int UIObject::ChildIndex(const UIObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

UIObject* UIObject::GetChild(std::string_view childName) const {
  for (auto& child : children_)
    if (child->name == childName) return child.get();
  return nullptr;
}

UIObject* UIObject::FindChild(std::string_view path) const {
  std::string_view rest;
  const std::string_view first = FirstSegment(path, rest);
  UIObject* child = GetChild(first);
  // "list/item" looks for "list" here and "item" inside it. The first child of a matching name is
  // taken, without trying later ones of that name if the rest is not found.
  if (!child || rest.empty()) return child;
  return child->FindChild(rest);
}

UIObject* UIObject::FindDescendant(std::string_view descendantName) const {
  for (auto& child : children_) {
    if (child->name == descendantName) return child.get();
    // Depth first: a match deep inside one child wins over a later sibling of that child.
    if (UIObject* found = child->FindDescendant(descendantName)) return found;
  }
  return nullptr;
}

bool UIObject::IsAncestorOf(const UIObject* other) const {
  for (const UIObject* o = other ? other->parent_ : nullptr; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

Affine2D UIObject::LocalTransform() const {
  const float rad = rotation_ * 3.14159265358979f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const Vec2 pv{pivot_.x * size_.x, pivot_.y * size_.y};
  Affine2D m{cs * scale_.x, -sn * scale_.y, 0, sn * scale_.x, cs * scale_.y, 0};
  // The translation is chosen so that the pivot stays put under rotation and scale. Size 100x50,
  // pivot (0.5, 0.5), scale 2 and position (10, 20) give tx = 10 + 50 - 100 = -40 and ty = 20 + 25
  // - 50 = -5.
  m.tx = position_.x + pv.x - (m.a * pv.x + m.b * pv.y);
  m.ty = position_.y + pv.y - (m.c * pv.x + m.d * pv.y);
  return m;
}

Affine2D UIObject::LocalToRoot() const {
  Affine2D m = LocalTransform();
  // The parent goes on the left because its transform applies after the child's.
  for (const UIObject* o = parent_; o; o = o->parent_) m = o->LocalTransform() * m;
  return m;
}

Vec2 UIObject::RootToLocal(Vec2 p) const {
  const Affine2D m = LocalToRoot();
  const float det = m.a * m.d - m.b * m.c;
  // A scale of 0 has no inverse; the far-off point lies outside any rectangle of ordinary size.
  if (det == 0) return {-1e9f, -1e9f};
  const float x = p.x - m.tx, y = p.y - m.ty;
  return {(m.d * x - m.b * y) / det, (m.a * y - m.c * x) / det};
}

void UIObject::MarkLayoutDirty() {
  layoutDirty_ = true;
  if (parent_) parent_->MarkSubtreeDirty();
}

void UIObject::MarkSubtreeDirty() {
  // May stop at the first flagged object because the ancestors of a flagged one are flagged too.
  // Code that links objects has to keep this true.
  for (UIObject* o = this; o && !o->subtreeDirty_; o = o->parent_) o->subtreeDirty_ = true;
}

void UIObject::EnsureLayout() {
  // Children first (a text sizes itself before the list that places it), then this object;
  // a second pass catches children that this object's layout changed.
  for (int pass = 0; pass < 2 && (subtreeDirty_ || layoutDirty_); ++pass) {
    if (subtreeDirty_) {
      // Cleared before the children run, so that a mark set during their layout survives for the
      // second pass.
      subtreeDirty_ = false;
      for (size_t i = 0; i < children_.size(); ++i) children_[i]->EnsureLayout();
    }
    if (layoutDirty_) {
      // Cleared first for the same reason. Marks left after two passes wait for the next call, so
      // layouts that keep triggering each other cannot loop forever.
      layoutDirty_ = false;
      Layout();
    }
  }
}

}  // namespace koma::toolkit
