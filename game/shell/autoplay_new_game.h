// AutoplayNewGame: the title's stand-in for the new-game button in runs that play on their own
// (the title scene puts it on an object active only under "run.autoplay"). `seconds` after it
// starts it enters the story the way every new game does: the cut hand-over of the first cut
// (cut 0, scene 0, no scene name) and the target "gamestart" through the DataTransfer of the
// shared data object (tagged "DataBase"), then the loading scene through its scene switch.
#pragma once

#include "engine/core/component.h"

namespace koma::game {

class AutoplayNewGame : public engine::Component {
  KOMA_COMPONENT(AutoplayNewGame)
 public:
  void Start() override;
  void Reflect(engine::FieldVisitor& v) override;

  double seconds = 2;  // scaled game time from the start to the new game

 private:
  void StartNewGame();
};

}  // namespace koma::game
