// ScreenFixedAspectRatio: keeps the 16:9 design frame on any screen. Every camera of the scene
// whose name contains neither "Stage" nor "L2D" gets the largest centred 16:9 viewport (bars
// above and below on a narrower screen, left and right on a wider one). The fitting runs when
// the component is created and again in the first frame in which the screen size differs
// from the one last fitted (so always in the first frame).
//
// At the end of each frame in which it fitted, the depth of the camera named with "Stage" (the
// last one found) is set to 0; its x and y stay as designed, so the picture inside the
// letterbox is the same at every screen size and through any number of resizes. Only the
// scene's first 20 enabled cameras are handled. Without a platform (unit tests) the screen is
// the design frame. Main thread only; the per-frame cost is a comparison of two sizes.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {
class Camera;
}

namespace koma::game {

class ScreenFixedAspectRatio : public engine::Component {
  KOMA_COMPONENT(ScreenFixedAspectRatio)

 public:
  static constexpr size_t kMaxCameras = 20;

  std::array<engine::Camera*, kMaxCameras> cameraGroup{};
  engine::Camera* stageCamera = nullptr;
  int screenWidth = 0, screenHeight = 0;
  bool needModify = true;

  void Awake() override { FitCameras(); }
  void Update() override;
  void LateUpdate() override;
  void Reflect(engine::FieldVisitor& v) override;

  // The viewport of the design frame on a screen of `width` × `height` pixels.
  static engine::Rect FittedViewport(int width, int height);

 private:
  engine::IntSize ScreenSize() const;
  void FitCameras();
};

}  // namespace koma::game
