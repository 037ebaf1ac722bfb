// Camera: an orthographic view of the world drawn into a viewport of the screen or of a
// render target.
//
// World space has y up. A camera at world (cx, cy) with orthographicSize s shows a world
// height of 2s and a width of 2s × the aspect of its viewport in pixels, divided by its zoom
// (1 unless a component magnifies the view for a while); the camera object's rotation about z
// turns the view. The viewport is in normalised units of the target: x from
// the left, y from the top, width and height, each 0..1. Cameras draw in order of depth (ties
// keep scene order); a camera draws the renderables of the layers it lists (none listed: all).
//
// Scene-file fields: orthographicSize (5), viewport ("0 0 1 1"), depth (0), layers (names,
// comma separated), clearMode ("color": the viewport is first filled with backgroundColor;
// "none": drawn over what is there), backgroundColor (opaque black). The enabled flag is the
// component's own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace koma::engine {

class RenderTexture;

enum class ClearMode { kColor, kNone };
inline constexpr auto kClearModeNames =
    MakeEnumNames<ClearMode>({{ClearMode::kColor, "color"}, {ClearMode::kNone, "none"}});

class Camera : public Component {
  KOMA_COMPONENT(Camera)

 public:
  float orthographicSize = 5;
  float zoom = 1;  // magnifies the view about its centre; not a scene-file field
  Rect viewport{0, 0, 1, 1};
  float depth = 0;
  std::vector<std::string> layers;
  std::string clearMode = "color";
  Color backgroundColor{0, 0, 0, 1};

  void Awake() override;
  void Reflect(FieldVisitor& v) override;
  void ReportState(FieldVisitor& v) override;

  // Where the camera draws: a render target, or null for the screen.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
  // Draws this camera now into its target (or onto the screen), whether or not it is enabled:
  // the caller asked for it. Overlay cameras should clear with "none", or they wipe what
  // earlier cameras drew. False without a renderer.
  bool Render();

  bool DrawsLayer(std::string_view layer) const;
  ClearMode clear() const;  // clearMode as a value; an unknown name clears with colour

  // The viewport in pixels of a target of `targetSize`, clipped to it.
  IntRect PixelRect(IntSize targetSize) const;
  // Whether any part of `localRect`, placed in the world by `localToWorld`, falls inside the
  // viewport on a target of `targetSize`: whether the camera would draw some of it there.
  bool Sees(const Affine2D& localToWorld, Rect localRect, IntSize targetSize) const;
  // World units to pixels of a target of `targetSize` (y down), and back.
  Affine2D WorldToTarget(IntSize targetSize) const;
  Vec2 TargetToWorld(Vec2 pixel, IntSize targetSize) const;

 private:
  std::shared_ptr<RenderTexture> target_;
};

// The scene's active and enabled cameras in drawing order (depth, then scene order).
std::vector<Camera*> AllCameras(const Scene& scene);
// The first active, enabled camera on an object tagged "MainCamera"; null when none.
Camera* MainCamera(const Scene& scene);

}  // namespace koma::engine
