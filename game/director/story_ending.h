// StoryEnding: the end of the story, from the end marker to the hand-over to the title scene
// once the end board has been shown for endingCD seconds. The hand-over is made once, however
// many frames pass before the scene is replaced.
#pragma once

namespace koma::engine {
class FieldVisitor;
}

namespace koma::game {

class StoryEnding {
 public:
  // The end marker has been reached.
  void Begin() { isTheEnd_ = true; }
  bool isTheEnd() const { return isTheEnd_; }
  float endingTime() const { return endingTime_; }
  // One frame of `deltaTime` seconds of the ending; true on the one frame the hand-over is due.
  bool Step(float deltaTime);
  // isTheEnd, endingTime and endingCD under the data model's names.
  void Reflect(engine::FieldVisitor& v);

 private:
  bool isTheEnd_ = false;
  float endingTime_ = 0;
  float endingCD_ = 9;
  bool handedOver_ = false;
};

}  // namespace koma::game
