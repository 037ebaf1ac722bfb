// RollbackTrail: moving along the lines read.
#include "game/director/rollback_trail.h"

namespace koma::game {

// While the trail is not empty, at_ stays a valid index: the tail is dropped before appending, and
// the ends are tested before moving.
void RollbackTrail::Reached(int cut) {
  if (!cuts_.empty()) {
    // With cuts 3, 5, 8 and at_ 1, reaching 9 gives 3, 5, 9.
    cuts_.resize(at_ + 1);
    if (cuts_.back() == cut) return;
  }
  cuts_.push_back(cut);
  at_ = cuts_.size() - 1;
}

std::optional<int> RollbackTrail::Back() {
  if (cuts_.empty() || at_ == 0) return std::nullopt;
  return cuts_[--at_];
}

std::optional<int> RollbackTrail::Forward() {
  if (atLatest()) return std::nullopt;
  return cuts_[++at_];
}

}  // namespace koma::game
