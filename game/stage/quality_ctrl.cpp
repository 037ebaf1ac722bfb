// QualityCtrl: the frame policy.
#include "game/stage/quality_ctrl.h"

#include "engine/core/engine.h"

namespace koma::game {

void QualityCtrl::Awake() {
  engine::Time& time = engine().time;
  time.vSyncCount = 0;
  time.targetFrameRate = kTargetFrameRate;
  time.neverSleep = true;
}

}  // namespace koma::game
