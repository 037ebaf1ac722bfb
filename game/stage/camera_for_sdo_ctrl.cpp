// CameraForSDOCtrl: the decorative object's camera follows its place and fade alpha.
#include "game/stage/camera_for_sdo_ctrl.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "game/stage/camera_for_cg_ctrl.h"

namespace koma::game {

void CameraForSDOCtrl::Reflect(engine::FieldVisitor& v) { v.Field("ctrlObjTag", ctrlObjTag); }

void CameraForSDOCtrl::Start() {
  imageObj = scene().FindWithTag(ctrlObjTag);
  imageRender = imageObj ? imageObj->GetComponent<engine::PictureLayer>() : nullptr;
  thisCamera = gameObject().GetComponent<engine::Camera>();
}

void CameraForSDOCtrl::Update() {
  if (!imageRender || !thisCamera) return;
  const engine::Vec3& p = imageObj->localPosition;
  const bool seen = std::abs(p.x) <= kSeenSideways && std::abs(p.y) <= kSeenUpDown &&
                    imageRender->fadeColor.a >= kLayerInvisibleAlpha;
  ShowLayerCamera(*thisCamera, seen);
}

}  // namespace koma::game
