// CameraForCGCtrl: switches the camera on its object (the camera that draws the CG layers) off
// while the CG picture layer, the object tagged ctrlObjTag ("EffCG"), is fully transparent,
// and on again from the first frame its fade alpha rises, so that an empty layer costs no
// drawing. Without the tagged layer or the camera it does nothing.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace koma::engine {
class Camera;
class PictureLayer;
}  // namespace koma::engine

namespace koma::game {

// The alpha below which a layer is taken as fully transparent.
inline constexpr float kLayerInvisibleAlpha = 0.00001f;

// Enables or disables `camera` as `shown` says, touching it only when that changes something.
void ShowLayerCamera(engine::Camera& camera, bool shown);

class CameraForCGCtrl : public engine::Component {
  KOMA_COMPONENT(CameraForCGCtrl)

 public:
  engine::PictureLayer* imageRender = nullptr;
  engine::Camera* thisCamera = nullptr;
  std::string ctrlObjTag = "EffCG";

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace koma::game
