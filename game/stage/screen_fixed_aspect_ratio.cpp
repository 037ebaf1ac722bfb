// ScreenFixedAspectRatio: the letterbox fitting of the cameras and the stage camera's depth.
#include "game/stage/screen_fixed_aspect_ratio.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/stage/resolution_defines.h"

namespace koma::game {
namespace {

bool NameHas(const engine::Camera& camera, const char* part) {
  return camera.gameObject().name().find(part) != std::string::npos;
}

}  // namespace

void ScreenFixedAspectRatio::Reflect(engine::FieldVisitor& v) {
  v.Field("screenWidth", screenWidth);
  v.Field("screenHeight", screenHeight);
  v.Field("needModify", needModify);
}

engine::Rect ScreenFixedAspectRatio::FittedViewport(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, 1, 1};
  const float a = (static_cast<float>(width) / static_cast<float>(height)) / defaultAspectRatioDefine::aspectRatio;
  if (a < 1) return {0, (1 - a) * 0.5f, 1, a};
  return {(1 - 1 / a) * 0.5f, 0, 1 / a, 1};
}

engine::IntSize ScreenFixedAspectRatio::ScreenSize() const {
  if (const engine::Platform* platform = engine().platform()) return platform->screenSize();
  return {static_cast<int>(defaultResolutionDefine::width), static_cast<int>(defaultResolutionDefine::height)};
}

void ScreenFixedAspectRatio::FitCameras() {
  cameraGroup.fill(nullptr);
  stageCamera = nullptr;
  const std::vector<engine::Camera*> cameras = engine::AllCameras(scene());
  for (size_t i = 0; i < cameras.size() && i < kMaxCameras; ++i) cameraGroup[i] = cameras[i];
  const engine::IntSize screen = ScreenSize();
  const engine::Rect viewport = FittedViewport(screen.width, screen.height);
  for (engine::Camera* camera : cameraGroup) {
    if (!camera) continue;
    if (!NameHas(*camera, "Stage") && !NameHas(*camera, "L2D")) camera->viewport = viewport;
    if (NameHas(*camera, "Stage")) stageCamera = camera;
  }
}

void ScreenFixedAspectRatio::Update() {
  const engine::IntSize screen = ScreenSize();
  if (screen.width == screenWidth && screen.height == screenHeight) return;
  needModify = true;
  FitCameras();
}

void ScreenFixedAspectRatio::LateUpdate() {
  if (!needModify) return;
  const engine::IntSize screen = ScreenSize();
  screenWidth = screen.width;
  screenHeight = screen.height;
  // The stage camera's x and y are stage units of the design frame, which the letterbox shows
  // whole at every size: scaling them by the viewport would frame the stage differently on each
  // screen, and again at every resize. Only its depth is set.
  if (stageCamera) stageCamera->gameObject().localPosition.z = 0;
  needModify = false;
}

}  // namespace koma::game
