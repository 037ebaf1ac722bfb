// L2DParamsCtrl: sets one named parameter of the rigged model on its object to a value, once,
// after the frame's animation (LateUpdate runs after every Animator's Update, so the value is
// the one drawn that frame). A request for an id the model lacks stays pending and is looked
// up again every frame; a parameter that the animation also drives is overwritten again by
// the animation in later frames.
//
// Sits on each pose model of a character, beside its RigModel and Animator; L2DModelCtrl
// calls SetSymParm.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "rig/rig_model.h"

namespace koma::game {

class L2DParamsCtrl : public engine::Component {
  KOMA_COMPONENT(L2DParamsCtrl)

 public:
  rig::RigModel* model = nullptr;                // the model on the same object, found at start
  bool ctrlSymParmEn = false;                    // a value is waiting to be set
  std::optional<rig::RigParameter> ctrlSymParm;  // the parameter found for the last value set
  std::string symParamName;
  float valueSetToCtrlSymParm = 0;

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::FieldVisitor& v) override;

  void SetSymParm(const std::string& symName, float symValue);
};

}  // namespace koma::game
