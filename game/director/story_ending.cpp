// StoryEnding: the ending's timer.
#include "game/director/story_ending.h"

#include "engine/core/fields.h"

namespace koma::game {

// Time keeps adding up after the hand-over, and handedOver_ alone stops a second true. With
// endingCD_ at 9, a total of exactly 9 still returns false.
bool StoryEnding::Step(float deltaTime) {
  endingTime_ += deltaTime;
  if (endingTime_ <= endingCD_ || handedOver_) return false;
  handedOver_ = true;
  return true;
}

void StoryEnding::Reflect(engine::FieldVisitor& v) {
  v.Field("isTheEnd", isTheEnd_);
  v.Field("endingTime", endingTime_);
  v.Field("endingCD", endingCD_);
}

}  // namespace koma::game
