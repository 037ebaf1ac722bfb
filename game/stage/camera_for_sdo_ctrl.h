// CameraForSDOCtrl: switches the camera on its object (the camera that draws the decorative
// object) off while the object tagged ctrlObjTag ("EffSDObj") cannot be seen: fully
// transparent, or with no part of its picture inside the camera's view (wherever the camera
// and the object stand, the object's size and the screen's letterbox counted); on again as soon
// as some of it can. Without the tagged object, its picture layer or the camera it does nothing.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace koma::engine {
class Camera;
class GameObject;
class PictureLayer;
}  // namespace koma::engine

namespace koma::game {

class CameraForSDOCtrl : public engine::Component {
  KOMA_COMPONENT(CameraForSDOCtrl)

 public:
  engine::GameObject* imageObj = nullptr;
  engine::PictureLayer* imageRender = nullptr;
  engine::Camera* thisCamera = nullptr;
  std::string ctrlObjTag = "EffSDObj";

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace koma::game
