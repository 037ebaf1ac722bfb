// UIList: item layout, scrolling and item clicks.
#include "toolkit/widgets/ui_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/core/ui_toolkit.h"

namespace koma::toolkit {
namespace {
// Places the children in a column, row or grid, shifted by the scroll offset, and turns drags and
// clicks into scrolling and item events. Setters and scrolling only mark the layout dirty; Layout
// then positions the items and records the content size, from which maxScroll derives the range
// that bounds the offset.
constexpr float kDragThreshold = 10;  // design units the pointer moves before a press becomes a drag
}

void UIList::SetLayoutKind(ListLayout l) {
  layout_ = l;
  MarkLayoutDirty();
}

void UIList::SetColumns(int n) {
  columns_ = std::max(0, n);
  MarkLayoutDirty();
}

void UIList::SetGaps(float lineGap, float columnGap) {
  lineGap_ = lineGap;
  columnGap_ = columnGap;
  MarkLayoutDirty();
}

std::shared_ptr<UIObject> UIList::AddItemFromTemplate() {
  if (!toolkit()) return nullptr;
  std::string error;
  auto item = toolkit()->packages().CreateFromUrl(defaultItem, templatePackage, &error);
  if (!item) {
    std::fprintf(stderr, "koma: list \"%s\": %s\n", name.c_str(), error.c_str());
    return nullptr;
  }
  AddChild(item);
  return item;
}

void UIList::OnChildrenChanged() {
  // Changes reported while Layout runs must not mark the list dirty again.
  if (!inLayout_) MarkLayoutDirty();
}

void UIList::Layout() {
  inLayout_ = true;
  float x = 0, y = 0, rowExtent = 0, maxX = 0, maxY = 0;
  int inRow = 0;
  for (auto& item : children()) {
    const Vec2 s = item->size();
    // With 0 columns, width 100, items 40 wide and a gap of 10, the third item would start at 100
    // and so wraps. Requiring inRow > 0 keeps an item wider than the list from leaving an empty
    // row before it.
    if (layout_ == ListLayout::kGrid && inRow > 0 &&
        ((columns_ > 0 && inRow >= columns_) || (columns_ == 0 && x + s.x > width()))) {
      x = 0;
      y += rowExtent + lineGap_;
      rowExtent = 0;
      inRow = 0;
    }
    const Vec2 at{x - (vertical() ? 0 : scroll_), y - (vertical() ? scroll_ : 0)};
    item->SetPosition(at);
    maxX = std::max(maxX, x + s.x);
    maxY = std::max(maxY, y + s.y);
    switch (layout_) {
      case ListLayout::kColumn: y += s.y + lineGap_; break;
      case ListLayout::kRow: x += s.x + columnGap_; break;
      case ListLayout::kGrid:
        x += s.x + columnGap_;
        rowExtent = std::max(rowExtent, s.y);
        ++inRow;
        break;
    }
  }
  content_ = {maxX, maxY};
  inLayout_ = false;
  const float clamped = std::clamp(scroll_, 0.0f, maxScroll());
  // The content may have shrunk below the old offset. Extents are measured without the scroll, so
  // a second pass with the clamped offset is enough.
  if (clamped != scroll_) {
    scroll_ = clamped;
    Layout();
  }
}

Vec2 UIList::contentSize() {
  EnsureLayout();
  return content_;
}

float UIList::maxScroll() {
  const Vec2 c = contentSize();
  return std::max(0.0f, vertical() ? c.y - height() : c.x - width());
}

void UIList::SetScrollPosition(float position) {
  const float clamped = std::clamp(position, 0.0f, maxScroll());
  if (clamped == scroll_) return;
  scroll_ = clamped;
  MarkLayoutDirty();
}

void UIList::OnPointerDown(UIRoot&, Vec2 local) {
  dragging_ = false;
  dragStart_ = local;
  dragScrollStart_ = scroll_;
}

void UIList::OnPointerDrag(UIRoot&, Vec2 local) {
  const float moved = vertical() ? local.y - dragStart_.y : local.x - dragStart_.x;
  // Once begun, a drag keeps following the pointer even back inside the threshold.
  if (!dragging_ && std::fabs(moved) < kDragThreshold) return;
  dragging_ = true;
  // Content follows the pointer: from scroll 50, moving 30 units up gives 80.
  SetScrollPosition(dragScrollStart_ - moved);
}

void UIList::OnClickInternal(UIEvent& event) {
  // Climbs from the clicked element to the list's direct child; a click on the list itself reaches
  // no item and ends at null.
  UIObject* item = event.target;
  while (item && item->parent() != this) item = item->parent();
  if (!item) return;
  UIEvent itemEvent = event;
  itemEvent.sender = this;
  itemEvent.target = item;
  onClickItem.Call(itemEvent);
}

}  // namespace koma::toolkit
