// L2DIdleCtrl: the state behaviour on the idle motion states of a pose model's animator. It
// switches the idle motion when the character controller asks for another one, or when the
// state machine comes back to its idle states (a motion that returns to idle ends in the
// default idle state; the behaviour then moves on to the idle motion last requested).
//
// One instance per animator, shared by every idle state (so it keeps one memory of the idle
// motion playing). Registered with the engine's behaviour table under its type name by
// RegisterCharacterBehaviours.
#pragma once

#include <string>

#include "engine/anim/state_behaviour.h"

namespace koma::game {

class L2DIdleCtrl : public engine::StateBehaviour {
 public:
  static constexpr const char* kTypeName = "L2DIdleCtrl";
  // Normalised length of the blend into another idle motion: five lengths of the state left.
  static constexpr float kIdleBlendLength = 5;

  bool isNewEntry = false;  // the state machine has just entered the idle states
  bool isInit = false;      // switch the next idle motion at once instead of blending
  std::string currIdle = "idle";
  std::string nextIdle = "idle";
  // The engine frame in which an idle state last played (its OnStateUpdate ran): the model
  // plays its idle motion in the frames where this is the current one.
  long idleFrame = -1;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;

  void SetIdle(const std::string& idleType, bool isInitIn);
};

}  // namespace koma::game
