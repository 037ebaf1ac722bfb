// Clipped polygon drawing for UI elements.
#include "toolkit/core/ui_draw.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace koma::toolkit {
namespace {

using engine::MeshVertex;

// Turns quads and convex polygons into a few textured meshes. A quad is mapped to root space
// corner by corner, cut against the innermost clip rectangle, split into a triangle fan and
// appended to a pending batch. The batch goes to the engine when a polygon with another texture
// arrives or when Flush is called, so the last polygons stay unsent until a final Flush. The clip
// stack stores rectangles that are already intersected, which is why its top alone decides.
// Greying is split in two: Tint greys colours, GreyCopy greys pixels.
MeshVertex Mix(const MeshVertex& a, const MeshVertex& b, float t) {
  return {{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
          {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t},
          a.color};
}

// One Sutherland-Hodgman pass: keeps the side of the line where `inside` holds.
template <class Inside, class Cross>
void ClipEdge(const std::vector<MeshVertex>& in, std::vector<MeshVertex>& out, Inside inside, Cross cross) {
  // `out` must be another vector than `in`, since it is emptied before `in` is read.
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const MeshVertex& a = in[i];
    const MeshVertex& b = in[(i + 1) % in.size()];
    const bool ia = inside(a.position), ib = inside(b.position);
    if (ia) out.push_back(a);
    // The line is crossed only when the ends lie on different sides, so the divisor in `cross` is
    // not zero. With the line at x = 10 and an edge from 4 to 16, t is 6 / 12 = 0.5.
    if (ia != ib) out.push_back(Mix(a, b, cross(a.position, b.position)));
  }
}

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that don't meet give size 0 instead of a negative one: spans 0..10 and 20..30 yield
  // x0 = 20, x1 = 10, width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Rect BoundsInRoot(const Affine2D& m, Rect r) {
  // All four corners are mapped because under rotation any of them can be the extreme one.
  const Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                     m.Apply({r.x + r.width, r.y + r.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void UIDrawContext::DrawQuad(engine::Texture* texture, const Affine2D& toRoot, Rect r, Rect uv, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  // The corners go round the outline, as the triangle fan needs. They sit in `scratch_` because
  // DrawPolygon overwrites `work_` and `clipped_` while clipping.
  scratch_ = {
      {toRoot.Apply({r.x, r.y}), {uv.x, uv.y}},
      {toRoot.Apply({r.x + r.width, r.y}), {uv.x + uv.width, uv.y}},
      {toRoot.Apply({r.x + r.width, r.y + r.height}), {uv.x + uv.width, uv.y + uv.height}},
      {toRoot.Apply({r.x, r.y + r.height}), {uv.x, uv.y + uv.height}},
  };
  DrawPolygon(texture, scratch_, color);
}

void UIDrawContext::DrawPolygon(engine::Texture* texture, std::vector<MeshVertex>& vertices, Color color) {
  if (engine::IsInvisible(color) || vertices.size() < 3) return;
  std::vector<MeshVertex>* poly = &vertices;
  if (!clips_.empty()) {
    const Rect c = clips_.back();
    // Clipping works on a copy, so the caller's vertices stay as they were. The four passes swap
    // the two buffers and end in `work_`.
    work_ = vertices;
    ClipEdge(
        work_, clipped_, [&](Vec2 p) { return p.x >= c.x; }, [&](Vec2 a, Vec2 b) { return (c.x - a.x) / (b.x - a.x); });
    ClipEdge(
        clipped_, work_, [&](Vec2 p) { return p.x <= c.x + c.width; },
        [&](Vec2 a, Vec2 b) { return (c.x + c.width - a.x) / (b.x - a.x); });
    ClipEdge(
        work_, clipped_, [&](Vec2 p) { return p.y >= c.y; }, [&](Vec2 a, Vec2 b) { return (c.y - a.y) / (b.y - a.y); });
    ClipEdge(
        clipped_, work_, [&](Vec2 p) { return p.y <= c.y + c.height; },
        [&](Vec2 a, Vec2 b) { return (c.y + c.height - a.y) / (b.y - a.y); });
    poly = &work_;
    if (poly->size() < 3) return;
  }
  if (texture != batchTexture_) {
    // Must come before the new texture is stored, because Flush draws the pending vertices with
    // `batchTexture_`.
    Flush();
    batchTexture_ = texture;
  }
  const int base = static_cast<int>(batch_.size());
  for (MeshVertex v : *poly) {
    v.color = color;
    batch_.push_back(v);
  }
  // The fan is right for convex outlines only. Five vertices at base 8 give (8,9,10), (8,10,11)
  // and (8,11,12).
  for (int i = 1; i + 1 < static_cast<int>(poly->size()); ++i) {
    batchIndices_.push_back(base);
    batchIndices_.push_back(base + i);
    batchIndices_.push_back(base + i + 1);
  }
}

void UIDrawContext::Flush() {
  // The mesh colour is white because each vertex already carries its tint.
  if (!batch_.empty()) context_.DrawMesh(batchTexture_, designToWorld_, batch_, batchIndices_, {1, 1, 1, 1});
  batch_.clear();
  batchIndices_.clear();
}

void UIDrawContext::PushClip(Rect rootRect) {
  clips_.push_back(clips_.empty() ? rootRect : Intersect(clips_.back(), rootRect));
}

void UIDrawContext::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

bool UIDrawContext::InsideClip(const Affine2D& toRoot, Rect local) const {
  if (clips_.empty()) return true;
  const Rect b = BoundsInRoot(toRoot, local), c = clips_.back();
  // Strict comparisons: a box that merely touches the clip edge counts as outside.
  return b.x < c.x + c.width && b.x + b.width > c.x && b.y < c.y + c.height && b.y + b.height > c.y;
}

Color UIDrawContext::Tint(Color c) const {
  if (greyed) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    c = {l, l, l, c.a};
  }
  c.a *= alpha;
  return c;
}

engine::Texture* GreyCopy::Of(const std::shared_ptr<engine::Texture>& source) {
  if (!source) return nullptr;
  // The weak pointer tells whether it is still the same picture without keeping it alive; the
  // version tells whether its pixels have changed since the copy.
  if (grey_ && source_.lock() == source && version_ == source->version()) return grey_.get();
  std::vector<uint8_t> px = source->GetPixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    // The weights add up to 1000, so white stays 255; (200, 100, 50) becomes 124200 / 1000 = 124.
    // The fourth byte, alpha, is left alone.
    const auto l = static_cast<uint8_t>((299 * px[i] + 587 * px[i + 1] + 114 * px[i + 2]) / 1000);
    px[i] = px[i + 1] = px[i + 2] = l;
  }
  grey_ = engine::Texture::Create(source->width(), source->height());
  grey_->SetPixels(std::move(px));
  source_ = source;
  version_ = source->version();
  return grey_.get();
}

engine::Texture* PictureFor(const UIDrawContext& context, const std::shared_ptr<engine::Texture>& picture,
                            GreyCopy& grey) {
  return context.greyed ? grey.Of(picture) : picture.get();
}

}  // namespace koma::toolkit
