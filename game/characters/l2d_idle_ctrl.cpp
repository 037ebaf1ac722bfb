// L2DIdleCtrl: switching the idle motion from inside the idle states.
#include "game/characters/l2d_idle_ctrl.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace koma::game {

// Stores the requested idle motion and starts it only when an idle state updates, so a request
// made during another motion waits for the return to idle.
void L2DIdleCtrl::SetIdle(const std::string& idleType, bool isInitIn) {
  isInit = isInitIn;
  nextIdle = idleType;
}

void L2DIdleCtrl::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) { isNewEntry = true; }

void L2DIdleCtrl::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) {
  idleFrame = animator.engine().time.frameCount;
  // After a new entry the motion is started even if currIdle already names it.
  if (!isNewEntry && !isInit && currIdle == nextIdle) return;
  const std::string state = "mtn_" + nextIdle;
  if (isInit) {
    animator.Play(state, info.layer);
    isInit = false;
  } else {
    animator.CrossFade(state, kIdleBlendLength, info.layer);
  }
  currIdle = nextIdle;
  isNewEntry = false;
}

}  // namespace koma::game
