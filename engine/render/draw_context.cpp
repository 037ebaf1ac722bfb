// Quads and meshes mapped from local units to target pixels, culled against the viewport.
#include "engine/render/draw_context.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace koma::engine {
namespace {

uint8_t ChannelByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Vertex MakeVertex(Vec2 pixel, Vec2 uv, Color color) {
  Vertex v{pixel.x, pixel.y, uv.x, uv.y, 0, 0, 0, 0};
  ColorToBytes(color, v.r, v.g, v.b, v.a);
  return v;
}

// Tolerance for matrix terms that should be zero, since a quarter turn computed in floats can
// leave a tiny remainder.
constexpr float kAxisEpsilon = 1e-6f;

}  // namespace

void ColorToBytes(Color color, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
  r = ChannelByte(color.r);
  g = ChannelByte(color.g);
  b = ChannelByte(color.b);
  a = ChannelByte(color.a);
}

bool Overlaps(Rect a, IntRect b) {
  return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height && a.y + a.height > b.y;
}

// All four corners are mapped because a rotation or flip can make any of them the extreme one. A
// unit square turned 45 degrees gets bounds about 1.41 wide.
Rect PixelBounds(const Affine2D& toTarget, Rect r) {
  const Vec2 corners[4] = {toTarget.Apply({r.x, r.y}), toTarget.Apply({r.x + r.width, r.y}),
                           toTarget.Apply({r.x + r.width, r.y + r.height}), toTarget.Apply({r.x, r.y + r.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool DrawContext::IsVisible(const Affine2D& localToWorld, Rect localRect) const {
  return Overlaps(PixelBounds(worldToTarget_ * localToWorld, localRect), viewport_);
}

bool DrawContext::Covers(const Affine2D& localToWorld, Rect localRect) const {
  const Affine2D m = worldToTarget_ * localToWorld;
  // Bounds equal the mapped shape only when its sides follow the pixel axes: one pair of terms
  // vanishes at 0 or 180 degrees, the other at 90 or 270. At other angles the bounds reach past
  // the shape and would claim corners it leaves bare.
  const bool axisAligned = (std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon) ||
                           (std::fabs(m.a) < kAxisEpsilon && std::fabs(m.d) < kAxisEpsilon);
  if (!axisAligned) return false;
  const Rect p = PixelBounds(m, localRect);
  return p.x <= viewport_.x && p.y <= viewport_.y && p.x + p.width >= viewport_.x + viewport_.width &&
         p.y + p.height >= viewport_.y + viewport_.height;
}

void DrawContext::DrawQuad(Texture* texture, const Affine2D& localToWorld, Rect r, Color color, Rect uv) {
  if (IsInvisible(color) || r.width == 0 || r.height == 0) return;
  const Affine2D m = worldToTarget_ * localToWorld;
  if (!Overlaps(PixelBounds(m, r), viewport_)) return;
  // Prepared only after culling, so an off-screen quad never asks its texture for a handle.
  const GpuTexture gpu = texture ? texture->Prepare(device_) : 0;
  // Handle 0 also means colour alone, so going on without this return would paint a solid quad in
  // place of the picture.
  if (texture && !gpu) return;
  // Local y points up, so the larger y is the top edge and takes uv.y, the picture's first row.
  const float top = r.y + r.height, right = r.x + r.width;
  vertices_ = {
      MakeVertex(m.Apply({r.x, top}), {uv.x, uv.y}, color),
      MakeVertex(m.Apply({right, top}), {uv.x + uv.width, uv.y}, color),
      MakeVertex(m.Apply({right, r.y}), {uv.x + uv.width, uv.y + uv.height}, color),
      MakeVertex(m.Apply({r.x, r.y}), {uv.x, uv.y + uv.height}, color),
  };
  static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  device_.DrawTriangles(gpu, vertices_.data(), 4, kQuadIndices, 6);
  ++drawCount_;
}

void DrawContext::DrawMesh(Texture* texture, const Affine2D& localToWorld, const std::vector<MeshVertex>& vertices,
                           const std::vector<int>& indices, Color color) {
  if (IsInvisible(color) || vertices.empty() || indices.size() < 3) return;
  const int count = static_cast<int>(vertices.size());
  for (int index : indices)
    if (index < 0 || index >= count) return;  // a broken mesh draws nothing rather than garbage
  const Affine2D m = worldToTarget_ * localToWorld;
  vertices_.clear();
  for (const MeshVertex& v : vertices) vertices_.push_back(MakeVertex(m.Apply(v.position), v.uv, color * v.color));
  // Culling uses the mapped vertices themselves. The early return on an empty mesh makes these
  // iterators safe to dereference.
  auto [minX, maxX] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                          [](const Vertex& a, const Vertex& b) { return a.x < b.x; });
  auto [minY, maxY] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                          [](const Vertex& a, const Vertex& b) { return a.y < b.y; });
  if (!Overlaps({minX->x, minY->y, maxX->x - minX->x, maxY->y - minY->y}, viewport_)) return;
  const GpuTexture gpu = texture ? texture->Prepare(device_) : 0;
  if (texture && !gpu) return;
  // Integer division drops an incomplete last triangle: 8 indices send 6.
  device_.DrawTriangles(gpu, vertices_.data(), count, indices.data(), static_cast<int>(indices.size() / 3 * 3));
  ++drawCount_;
}

}  // namespace koma::engine
