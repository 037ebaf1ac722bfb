// UIList: items (its children, usually components made from the list's item template) laid
// out in a column, a row or a grid, clipped to the list's rectangle and scrolled by the
// wheel (unless `wheelScroll` is off, for lists the game scrolls itself), by dragging, or
// by code one scroll step at a time. A column or grid scrolls vertically, a row
// horizontally. onClickItem runs when a click lands inside an item, with that item as the
// event's target.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/enum_names.h"
#include "toolkit/core/ui_component.h"

namespace koma::toolkit {

enum class ListLayout { kColumn, kRow, kGrid };
inline constexpr auto kListLayoutNames = engine::MakeEnumNames<ListLayout>(
    {{ListLayout::kColumn, "column"}, {ListLayout::kRow, "row"}, {ListLayout::kGrid, "grid"}});

class UIList : public UIObject {
 public:
  UIList() : UIObject(ElementKind::kList) {}

  ListLayout layoutKind() const { return layout_; }
  void SetLayoutKind(ListLayout l);
  int columns() const { return columns_; }
  void SetColumns(int n);  // grid: items per row; 0 fits as many as the width holds
  void SetGaps(float lineGap, float columnGap);
  bool clip = true;
  bool wheelScroll = true;
  float scrollStep = 100;

  // The item template: "Component" of the list's own package, or "Package/Component".
  std::string defaultItem;
  std::string templatePackage;  // the package the template name is looked up in first
  // A new item from the template, appended; null (with a message on stderr) when the
  // template cannot be made.
  std::shared_ptr<UIObject> AddItemFromTemplate();
  UIObject* AddItem(std::shared_ptr<UIObject> item) { return AddChild(std::move(item)); }
  size_t numItems() const { return children().size(); }
  UIObject* GetItem(size_t i) const { return i < children().size() ? children()[i].get() : nullptr; }

  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float position);  // clamped to 0..maxScroll
  float maxScroll();
  void ScrollUp(int steps = 1) { SetScrollPosition(scroll_ - scrollStep * steps); }
  void ScrollDown(int steps = 1) { SetScrollPosition(scroll_ + scrollStep * steps); }
  void ScrollToTop() { SetScrollPosition(0); }
  Vec2 contentSize();  // of all items laid out

  EventListeners onClickItem;

  bool clipsChildren() const override { return clip; }
  void OnPointerDown(UIRoot& root, Vec2 local) override;
  void OnPointerDrag(UIRoot& root, Vec2 local) override;
  void OnClickInternal(UIEvent& event) override;
  bool dragging() const { return dragging_; }

 protected:
  void Layout() override;
  void OnChildrenChanged() override;

 private:
  bool vertical() const { return layout_ != ListLayout::kRow; }
  ListLayout layout_ = ListLayout::kColumn;
  int columns_ = 0;
  float lineGap_ = 0, columnGap_ = 0;
  float scroll_ = 0;
  Vec2 content_{};
  bool inLayout_ = false;
  bool dragging_ = false;
  Vec2 dragStart_{};
  float dragScrollStart_ = 0;
};

}  // namespace koma::toolkit
