// Camera: the view transform from world units to target pixels, and drawing on demand.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/draw_context.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"

namespace koma::engine {
namespace {

// The rotation of the camera object about z, and its world position.
void Placement(const GameObject& object, Vec2& position, float& cosine, float& sine) {
  const Affine2D m = object.LocalToWorld();
  position = {m.tx, m.ty};
  // (a, c) is the image of the local x axis, so dividing by its length removes the scale and
  // leaves the cosine and sine of the rotation. An axis scaled to zero has no direction and counts
  // as unrotated.
  const float length = std::hypot(m.a, m.c);
  cosine = length > 0 ? m.a / length : 1;
  sine = length > 0 ? m.c / length : 0;
}

}  // namespace

void Camera::Awake() {
  // Only warns and leaves the string as it is; the fallback to colour is made in clear(), at each
  // call.
  if (!kClearModeNames.FromName(clearMode))
    std::fprintf(stderr, "koma: Camera on \"%s\": unknown clearMode \"%s\" (color or none); clearing with colour\n",
                 gameObject().name().c_str(), clearMode.c_str());
}

void Camera::Reflect(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);
  v.Field("viewport", viewport);
  v.Field("depth", depth);
  v.Field("layers", layers);
  v.Field("clearMode", clearMode);
  v.Field("backgroundColor", backgroundColor);
}

void Camera::ReportState(FieldVisitor& v) {
  float size = orthographicSize, magnified = zoom;
  Rect rect = viewport;
  bool on = enabled();
  v.Field("size", size);
  v.Field("zoom", magnified);
  v.Field("viewport", rect);
  v.Field("enabled", on);
}

ClearMode Camera::clear() const { return kClearModeNames.FromName(clearMode).value_or(ClearMode::kColor); }

bool Camera::DrawsLayer(std::string_view layer) const {
  return layers.empty() || std::find(layers.begin(), layers.end(), layer) != layers.end();
}

IntRect Camera::PixelRect(IntSize target) const {
  auto edge = [](float fraction, int extent) {
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * extent));
  };
  // Edges are rounded rather than widths, so viewports that share a fraction share a pixel edge:
  // two halves of 101 pixels become 0 to 51 and 51 to 101.
  const int x0 = edge(viewport.x, target.width), x1 = edge(viewport.x + viewport.width, target.width);
  const int y0 = edge(viewport.y, target.height), y1 = edge(viewport.y + viewport.height, target.height);
  // A negative width or height ends as an empty rectangle.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Affine2D Camera::WorldToTarget(IntSize target) const {
  const IntRect px = PixelRect(target);
  const float shown = zoom > 0 ? orthographicSize / zoom : orthographicSize;
  // Pixels per world unit: a size of 5 in a viewport 1080 pixels high gives 1080 / 10 = 108, and a
  // zoom of 2 makes it 216. With no size or no height the scale is 0, and every world point lands
  // on the viewport's centre.
  const float k = shown > 0 && px.height > 0 ? px.height / (2 * shown) : 0;
  const float cx = px.x + px.width * 0.5f, cy = px.y + px.height * 0.5f;
  Vec2 p;
  float cs, sn;
  Placement(gameObject(), p, cs, sn);
  // Undo the camera's placement (rotate by its negative angle about its position), scale to
  // pixels and flip y so that it grows downwards.
  return {k * cs, k * sn, cx - k * (cs * p.x + sn * p.y), k * sn, -k * cs, cy - k * (sn * p.x - cs * p.y)};
}

bool Camera::Sees(const Affine2D& localToWorld, Rect localRect, IntSize target) const {
  // Judges by geometry alone: the layer list and the enabled flag play no part.
  return Overlaps(PixelBounds(WorldToTarget(target) * localToWorld, localRect), PixelRect(target));
}

Vec2 Camera::TargetToWorld(Vec2 pixel, IntSize target) const {
  const Affine2D m = WorldToTarget(target);
  const float det = m.a * m.d - m.b * m.c;
  // A scale of 0 cannot be inverted. The origin returned here looks the same as a pixel that
  // really maps to it.
  if (det == 0) return {0, 0};
  const float x = pixel.x - m.tx, y = pixel.y - m.ty;
  return {(m.d * x - m.b * y) / det, (m.a * y - m.c * x) / det};
}

bool Camera::Render() {
  RenderDevice* device = engine().renderer();
  if (!device) return false;
  RenderCamera(*device, *this);
  return true;
}

std::vector<Camera*> AllCameras(const Scene& scene) { return CollectDrawables(scene).cameras; }

Camera* MainCamera(const Scene& scene) {
  // A tagged object without an active, enabled camera is passed over and the search goes on with
  // the next one.
  for (GameObject* o : scene.FindAllWithTag("MainCamera"))
    if (auto* camera = o->GetComponent<Camera>(); camera && camera->IsActiveAndEnabled()) return camera;
  return nullptr;
}

}  // namespace koma::engine
