// Where keyboard focus goes from one button to the next, on rectangles alone (root space):
// an arrow moves to the nearest button that lies in its direction, Tab to the next one in the
// order of the tree.
//
// "In the direction" means the candidate's centre lies beyond the current centre along the
// arrow's axis, and the two are not on one line (each centre within the other's extent along
// that axis), so a neighbour on the same row is not "above" for lying a little higher while a
// bar sitting on a board's top edge is above it. Of those, the nearest wins: the gap along the axis plus three times
// the gap across it (zero when the two overlap across the axis), so a button straight ahead beats one slightly nearer
// but off to the side, and a row or column is walked in its order. Equal scores go to the smaller distance between
// centres, then to the earlier candidate.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace koma::toolkit {

enum class FocusMove { kUp, kDown, kLeft, kRight };

// The index in `candidates` that an arrow in `move` reaches from `from`; none when nothing lies
// that way.
std::optional<size_t> NearestInDirection(engine::Rect from, const std::vector<engine::Rect>& candidates,
                                         FocusMove move);

// The index Tab (or Shift+Tab, `backwards`) reaches from `current` among `count` candidates in
// order, wrapping around; from no current one, the first (or the last).
size_t NextInOrder(std::optional<size_t> current, size_t count, bool backwards);

}  // namespace koma::toolkit
