// L2DParamsCtrl: a parameter value set once after the frame's animation.
#include "game/characters/l2d_params_ctrl.h"

#include "engine/core/game_object.h"

namespace koma::game {

void L2DParamsCtrl::Start() { model = gameObject().GetComponent<rig::RigModel>(); }

void L2DParamsCtrl::SetSymParm(const std::string& symName, float symValue) {
  ctrlSymParmEn = true;
  symParamName = symName;
  valueSetToCtrlSymParm = symValue;
}

void L2DParamsCtrl::LateUpdate() {
  if (!ctrlSymParmEn || !model) return;
  // FindParameter reads the model file first when the model has no parameter list yet.
  rig::RigParameter* parameter = model->FindParameter(symParamName);
  if (!parameter) return;  // asked again next frame
  ctrlSymParm = *parameter;
  ctrlSymParm->SetValue(valueSetToCtrlSymParm);
  ctrlSymParmEn = false;
}

void L2DParamsCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("ctrlSymParmEn", ctrlSymParmEn);
  v.Field("symParamName", symParamName);
  v.Field("valueSetToCtrlSymParm", valueSetToCtrlSymParm);
}

}  // namespace koma::game
