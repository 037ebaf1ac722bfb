// Spatial and ordered focus moves between button rectangles.
#include "toolkit/core/focus_moves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace koma::toolkit {
namespace {

using engine::Rect;

// Distance off to the side costs three times as much as distance ahead: a button 10 ahead but 20
// off to the side scores 10 + 3 * 20 = 70 and loses to one 60 straight ahead.
constexpr float kCrossWeight = 3;

// The interval a rectangle covers along one axis.
struct Span {
  float from, to;
  float centre() const { return (from + to) / 2; }
};

Span Along(const Rect& r, bool horizontal) { return horizontal ? Span{r.x, r.x + r.width} : Span{r.y, r.y + r.height}; }

// Both ends count as inside, so a centre exactly on the other's edge still puts the two on one
// line.
bool Within(float v, Span s) { return v >= s.from && v <= s.to; }

// Each centre within the other's span: side by side on one row (or column), not one ahead.
bool SameLine(Span a, Span b) { return Within(a.centre(), b) && Within(b.centre(), a); }

// Spans that overlap or touch give 0; 0 to 10 against 25 to 40 gives 15, in either order.
float Gap(Span a, Span b) { return std::max({0.f, b.from - a.to, a.from - b.to}); }

}  // namespace

std::optional<size_t> NearestInDirection(Rect from, const std::vector<Rect>& candidates, FocusMove move) {
  const bool horizontal = move == FocusMove::kLeft || move == FocusMove::kRight;
  const float sign = move == FocusMove::kRight || move == FocusMove::kDown ? 1.f : -1.f;
  const Span axisFrom = Along(from, horizontal), crossFrom = Along(from, !horizontal);
  std::optional<size_t> best;
  float bestScore = std::numeric_limits<float>::infinity(), bestDistance = bestScore;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Span axis = Along(candidates[i], horizontal), cross = Along(candidates[i], !horizontal);
    const float ahead = (axis.centre() - axisFrom.centre()) * sign;
    // The current rectangle may be among the candidates: it lies 0 ahead of itself and drops out
    // here.
    if (ahead <= 0 || SameLine(axisFrom, axis)) continue;
    const float score = Gap(axisFrom, axis) + kCrossWeight * Gap(crossFrom, cross);
    const float distance = std::hypot(ahead, cross.centre() - crossFrom.centre());
    if (score < bestScore || (score == bestScore && distance < bestDistance)) {
      best = i;
      bestScore = score;
      bestDistance = distance;
    }
  }
  return best;
}

size_t NextInOrder(std::optional<size_t> current, size_t count, bool backwards) {
  if (count == 0) return 0;
  // An index past the end, left from a longer list, is treated as no current one.
  if (!current || *current >= count) return backwards ? count - 1 : 0;
  // Adding count before taking 1 away keeps the unsigned value from wrapping: back from 0 of 5
  // gives (0 + 5 - 1) % 5 = 4.
  return backwards ? (*current + count - 1) % count : (*current + 1) % count;
}

}  // namespace koma::toolkit
