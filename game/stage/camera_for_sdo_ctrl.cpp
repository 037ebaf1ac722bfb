// CameraForSDOCtrl: the decorative object's camera follows what of it is in view.
#include "game/stage/camera_for_sdo_ctrl.h"

#include "engine/core/engine.h"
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
  // Off only once no part of the picture is in view: a camera switched off at a fixed distance
  // from the centre would take away an object still half on screen.
  const bool seen = imageRender->fadeColor.a >= kLayerInvisibleAlpha &&
                    thisCamera->Sees(imageObj->LocalToWorld(), imageRender->LocalRect(), engine().app.screenSize());
  ShowLayerCamera(*thisCamera, seen);
}

}  // namespace koma::game
