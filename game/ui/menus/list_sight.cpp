// The grids' shared pieces: the sight test of list items (their laid-out position against the
// list's height), the walk over them, the on-screen size of an element and the wheel scroll.
#include "game/ui/menus/list_sight.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_device.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::game {

bool ItemNearSight(const toolkit::UIList& list, const toolkit::UIObject& item) {
  const float margin = item.height();
  const float top = item.position().y;
  return top + item.height() >= -margin && top <= list.height() + margin;
}

// Only the list as shown is looked at, so a hidden panel decodes nothing.
void WalkItemsInSight(toolkit::UIList& list, std::vector<bool>& asked,
                      const std::function<void(size_t item, bool inSight)>& changed) {
  if (!list.shownInHierarchy()) return;
  list.contentSize();  // lays the items out
  for (size_t item = 0; item < asked.size(); ++item) {
    const toolkit::UIObject* object = list.GetItem(item);
    if (!object) break;
    const bool inSight = ItemNearSight(list, *object);
    if (inSight == asked[item]) continue;
    asked[item] = inSight;
    changed(item, inSight);
  }
}

void ScrollByWheel(toolkit::UIList& list, float wheel, float step) {
  constexpr float kWheelThreshold = 0.1f;  // of the frame's wheel delta, one notch being 1
  if (wheel > kWheelThreshold) {
    list.scrollStep = step;
    list.ScrollUp();
  } else if (wheel < -kWheelThreshold) {
    list.scrollStep = step;
    list.ScrollDown();
  }
}

engine::IntSize PixelsOnScreen(const toolkit::UIObject& element, const engine::Engine& engine) {
  constexpr float kDesignHeight = 1080;  // the UI's design frame
  const engine::RenderDevice* device = engine.renderer();
  const float scale = device && device->OutputSize().height > 0 ? device->OutputSize().height / kDesignHeight : 1;
  return {std::max(1, int(element.width() * scale + 0.5f)), std::max(1, int(element.height() * scale + 0.5f))};
}

}  // namespace koma::game
