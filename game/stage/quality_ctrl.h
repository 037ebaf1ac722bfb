// QualityCtrl: the frame-rate and screen-sleep policy of its scene, set when it is created:
// no vertical synchronisation, a target of 60 frames per second, and a screen that never dims
// or sleeps while the game runs. It keeps no state.
#pragma once

#include "engine/core/component.h"

namespace koma::game {

class QualityCtrl : public engine::Component {
  KOMA_COMPONENT(QualityCtrl)

 public:
  static constexpr int kTargetFrameRate = 60;
  void Awake() override;
};

}  // namespace koma::game
