// What a renderable draws with: the device, the camera drawing now, and the mapping from world
// units to pixels of the current target. Its helpers cull what lies outside the camera's
// viewport before anything reaches the device. Made by the render pipeline for each camera.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace koma::engine {

class Camera;
class Texture;

// A vertex of a mesh in its object's local units (y up), texture coordinates 0..1 (v down).
struct MeshVertex {
  Vec2 position;
  Vec2 uv;
  Color color{1, 1, 1, 1};
};

// Straight-alpha colour channels to the device's bytes, clamped to 0..1.
void ColorToBytes(Color color, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a);
// Whether a colour multiplied into a picture leaves anything to see.
inline bool IsInvisible(Color color) { return color.a * 255.0f < 0.5f; }

// The pixel rectangle that bounds `localRect` mapped by `toTarget` (local units to pixels).
Rect PixelBounds(const Affine2D& toTarget, Rect localRect);
// Whether a pixel rectangle shares any area with a viewport.
bool Overlaps(Rect pixels, IntRect viewport);

class DrawContext {
 public:
  DrawContext(RenderDevice& device, const Camera& camera, const Affine2D& worldToTarget, IntRect viewport)
      : device_(device), camera_(camera), worldToTarget_(worldToTarget), viewport_(viewport) {}

  RenderDevice& device() const { return device_; }
  const Camera& camera() const { return camera_; }
  const Affine2D& worldToTarget() const { return worldToTarget_; }
  IntRect viewport() const { return viewport_; }

  // Draws `texture` (null: the colour alone) stretched over `localRect` of an object's local
  // space (y up; the texture's top row at the rectangle's top), `uv` selecting part of it.
  void DrawQuad(Texture* texture, const Affine2D& localToWorld, Rect localRect, Color color, Rect uv = {0, 0, 1, 1});
  // Draws indexed triangles; each vertex colour is multiplied by `color`.
  void DrawMesh(Texture* texture, const Affine2D& localToWorld, const std::vector<MeshVertex>& vertices,
                const std::vector<int>& indices, Color color);

  // Whether any part of `localRect` falls inside the viewport.
  bool IsVisible(const Affine2D& localToWorld, Rect localRect) const;
  // Whether `localRect` covers the whole viewport (unrotated only; false when unsure).
  bool Covers(const Affine2D& localToWorld, Rect localRect) const;

  int drawCount() const { return drawCount_; }  // calls that reached the device

 private:
  RenderDevice& device_;
  const Camera& camera_;
  Affine2D worldToTarget_;
  IntRect viewport_;
  std::vector<Vertex> vertices_;  // reused between draws
  int drawCount_ = 0;
};

}  // namespace koma::engine
