// The sight test of list items: their laid-out position against the list's height.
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

engine::IntSize PixelsOnScreen(const toolkit::UIObject& element, const engine::Engine& engine) {
  constexpr float kDesignHeight = 1080;  // the UI's design frame
  const engine::RenderDevice* device = engine.renderer();
  const float scale = device && device->OutputSize().height > 0 ? device->OutputSize().height / kDesignHeight : 1;
  return {std::max(1, int(element.width() * scale + 0.5f)), std::max(1, int(element.height() * scale + 0.5f))};
}

}  // namespace koma::game
