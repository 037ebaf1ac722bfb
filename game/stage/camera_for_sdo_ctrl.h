// CameraForSDOCtrl: switches the camera on its object (the camera that draws the decorative
// object) off while the object tagged ctrlObjTag ("EffSDObj") cannot be seen: fully
// transparent, or placed beyond 1000 units sideways or 500 units up or down of the stage's
// centre (local units of the stage canvas, design pixels); on again as soon as it can.
// Without the tagged object, its picture layer or the camera it does nothing.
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
  static constexpr float kSeenSideways = 1000;
  static constexpr float kSeenUpDown = 500;

  engine::GameObject* imageObj = nullptr;
  engine::PictureLayer* imageRender = nullptr;
  engine::Camera* thisCamera = nullptr;
  std::string ctrlObjTag = "EffSDObj";

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace koma::game
