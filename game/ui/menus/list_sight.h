// Which items of a scrolled list are in sight, or about to come into sight, and how many
// pixels an element covers on the screen: the grids decode the pictures of the cells in sight
// alone, at the size they are shown, and let the others' pixels go.
#pragma once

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
// The element's size on the screen: design units scaled to the window's height (at least 1 × 1).
engine::IntSize PixelsOnScreen(const toolkit::UIObject& element, const engine::Engine& engine);

}  // namespace koma::game
