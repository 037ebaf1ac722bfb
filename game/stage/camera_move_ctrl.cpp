// CameraMoveCtrl: the smoothed move of the camera and the sizes of its child cameras.
#include "game/stage/camera_move_ctrl.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/stage/smoothing_step.h"

namespace koma::game {
namespace {

// Moves the camera object towards a position and size over several frames, or places it at once.
// StartToMove stores the targets and clears the speeds, Update takes one smoothing step a frame,
// and EndMove sets the exact targets once both are close enough. Each change of size is passed on
// to the child cameras as well.
constexpr float kArrivedPosition = 0.00001f;
constexpr float kArrivedSize = 0.001f;

void SetChildCameraSizes(const engine::GameObject& cameraObject, float size) {
  for (const auto& child : cameraObject.children())
    if (auto* camera = child->GetComponent<engine::Camera>()) camera->orthographicSize = size;
}

}  // namespace

void PlaceCameraAt(engine::GameObject& cameraObject, engine::Vec2 position, float size) {
  // Stops a running move first, or its next Update would pull the camera back towards the old
  // target. With false, the position and size passed here are not stored.
  if (auto* mover = cameraObject.GetComponent<CameraMoveCtrl>()) mover->StartToMove(position, size, 0, false);
  cameraObject.localPosition = {position.x, position.y, cameraObject.localPosition.z};
  if (auto* camera = cameraObject.GetComponent<engine::Camera>()) camera->orthographicSize = size;
  SetChildCameraSizes(cameraObject, size);
}

void CameraMoveCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("endLocPos", endLocPos);
  v.Field("endSize", endSize);
  v.Field("vV", vV);
  v.Field("SRV", SRV);
  v.Field("tf", tf);
  v.Field("MovingEn", MovingEn);
  v.Field("oriZ", oriZ);
}

engine::Camera* CameraMoveCtrl::OwnCamera() const { return gameObject().GetComponent<engine::Camera>(); }

void CameraMoveCtrl::StartToMove(engine::Vec2 endLocPosIn, float endSizeIn, float timeFactor, bool MovingEnable) {
  MovingEn = MovingEnable;
  if (!MovingEnable) return;
  endLocPos = endLocPosIn;
  endSize = endSizeIn;
  tf = timeFactor;
  // Speeds left from an earlier move would carry into this one, so each move starts from rest.
  vV = {0, 0};
  SRV = 0;
  // Update and EndMove write this depth back, so a z set by other code during the move is
  // overwritten.
  oriZ = gameObject().localPosition.z;
}

void CameraMoveCtrl::Update() {
  if (!MovingEn) return;
  engine::Camera* camera = OwnCamera();
  if (!camera) return;
  if (tf <= kMoverShortestSmoothTime) return EndMove(*camera);
  engine::GameObject& o = gameObject();
  const float h = static_cast<float>(engine().time.deltaTime) * kMoverStepFactor;
  const engine::Vec2 p = SmoothingStep({o.localPosition.x, o.localPosition.y}, endLocPos, vV, tf, kMoverMaxSpeed, h);
  o.localPosition = {p.x, p.y, oriZ};
  camera->orthographicSize = SmoothingStep(camera->orthographicSize, endSize, SRV, tf, kMoverMaxSpeed, h);
  SetChildCameraSizes(gameObject(), camera->orthographicSize);
  // The two axis distances are added: 0.000004 and 0.000005 count as arrived, 0.000006 on both
  // axes do not.
  const bool placed = std::abs(p.x - endLocPos.x) + std::abs(p.y - endLocPos.y) < kArrivedPosition;
  // Position and size must both have arrived; the one that gets there first keeps stepping until
  // the other does.
  if (placed && std::abs(camera->orthographicSize - endSize) < kArrivedSize) EndMove(*camera);
}

void CameraMoveCtrl::EndMove(engine::Camera& camera) {
  MovingEn = false;
  gameObject().localPosition = {endLocPos.x, endLocPos.y, oriZ};
  camera.orthographicSize = endSize;
  SetChildCameraSizes(gameObject(), endSize);
}

}  // namespace koma::game
