// CameraForCGCtrl: the CG camera follows the CG layer's fade alpha.
#include "game/stage/camera_for_cg_ctrl.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"

namespace koma::game {

// Compares the watched picture's fade alpha with a threshold each frame and switches the camera to
// match. ShowLayerCamera also serves CameraForSDOCtrl.
void ShowLayerCamera(engine::Camera& camera, bool shown) {
  if (camera.enabled() != shown) camera.SetEnabled(shown);
}

void CameraForCGCtrl::Reflect(engine::FieldVisitor& v) { v.Field("ctrlObjTag", ctrlObjTag); }

void CameraForCGCtrl::Start() {
  // Picture and camera are looked up once, so both must exist when Start runs and outlive this
  // component's updates.
  engine::GameObject* watched = scene().FindWithTag(ctrlObjTag);
  imageRender = watched ? watched->GetComponent<engine::PictureLayer>() : nullptr;
  thisCamera = gameObject().GetComponent<engine::Camera>();
}

void CameraForCGCtrl::Update() {
  if (!imageRender || !thisCamera) return;
  ShowLayerCamera(*thisCamera, imageRender->fadeColor.a >= kLayerInvisibleAlpha);
}

}  // namespace koma::game
