// What the grids of the menus share: which items of a scrolled list are in sight, or about to
// come into sight, how many pixels an element covers on the screen (the grids decode the
// pictures of the cells in sight alone, at the size they are shown, and let the others' pixels
// go), and scrolling a list by the mouse wheel.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace koma::engine {
class Engine;
}
namespace koma::toolkit {
class UIList;
class UIObject;
}  // namespace koma::toolkit

namespace koma::game {

// Whether `item` of `list` overlaps the list's rectangle widened by one item's height on each
// end. The list must have been laid out (UIList::contentSize) since it last changed.
bool ItemNearSight(const toolkit::UIList& list, const toolkit::UIObject& item);
// Walks the first `asked.size()` items of `list`, when it is shown, and calls `changed(item,
// inSight)` for each item whose sight differs from `asked` (the answer of the walk before),
// which then holds the new one.
void WalkItemsInSight(toolkit::UIList& list, std::vector<bool>& asked,
                      const std::function<void(size_t item, bool inSight)>& changed);
// Scrolls `list` one `step` up or down for a wheel turn of more than a tenth of a notch
// (`wheel` positive: turned away from the player).
void ScrollByWheel(toolkit::UIList& list, float wheel, float step);
// The element's size on the screen: design units scaled to the window's height (at least 1 × 1).
engine::IntSize PixelsOnScreen(const toolkit::UIObject& element, const engine::Engine& engine);

}  // namespace koma::game
