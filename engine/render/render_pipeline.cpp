// Frames and single cameras drawn from the scene's gathered cameras and renderables.
#include "engine/render/render_pipeline.h"

#include <algorithm>
#include <optional>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderable.h"
#include "engine/render/texture.h"

namespace koma::engine {
namespace {

void Gather(const GameObject& object, SceneDrawables& out) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  for (const auto& component : object.components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* camera = dynamic_cast<Camera*>(component.get())) out.cameras.push_back(camera);
    else if (Renderable* r = component->AsRenderable()) out.renderables.push_back(r);
  }
  for (const auto& child : object.children()) Gather(*child, out);
}

// The camera's renderables in drawing order.
std::vector<Renderable*> DrawList(const Camera& camera, const std::vector<Renderable*>& all) {
  std::vector<Renderable*> list;
  for (Renderable* r : all)
    if (camera.DrawsLayer(r->gameObject().layer())) list.push_back(r);
  std::stable_sort(list.begin(), list.end(),
                   [](const Renderable* a, const Renderable* b) { return a->sortingOrder < b->sortingOrder; });
  return list;
}

// What one camera is to draw in a frame, worked out before anything is drawn so that a later
// camera can tell what it hides.
struct CameraPass {
  Camera* camera = nullptr;
  IntRect viewport;
  Affine2D worldToTarget;
  std::vector<Renderable*> list;
  size_t first = 0;       // the topmost renderable that hides the whole viewport, or 0
  bool occluded = false;  // such a renderable exists: the camera's own clear is not needed
  // Nothing drawn under this pass shows through in its viewport: an opaque renderable
  // covers it, or the camera clears it.
  bool hidesBelow() const { return occluded || camera->clear() == ClearMode::kColor; }
};

// The pass of `camera` on a target of `targetSize`; nothing when it has nothing to show.
std::optional<CameraPass> PlanPass(RenderDevice& device, Camera& camera, IntSize targetSize,
                                   const std::vector<Renderable*>& all) {
  CameraPass pass;
  pass.camera = &camera;
  pass.viewport = camera.PixelRect(targetSize);
  if (pass.viewport.width <= 0 || pass.viewport.height <= 0 || camera.orthographicSize <= 0) return std::nullopt;
  pass.worldToTarget = camera.WorldToTarget(targetSize);
  pass.list = DrawList(camera, all);
  // Whatever lies under the topmost renderable that hides the whole viewport is never seen.
  const DrawContext context(device, camera, pass.worldToTarget, pass.viewport);
  for (size_t i = pass.list.size(); i-- > 0;) {
    if (pass.list[i]->Occludes(context)) {
      pass.first = i;
      pass.occluded = true;
      break;
    }
  }
  return pass;
}

// Draws a pass into the device's current target.
RenderStats DrawPass(RenderDevice& device, const CameraPass& pass) {
  device.SetViewport(pass.viewport);
  DrawContext context(device, *pass.camera, pass.worldToTarget, pass.viewport);
  if (!pass.occluded && pass.camera->clear() == ClearMode::kColor) device.Clear(pass.camera->backgroundColor);
  for (size_t i = pass.first; i < pass.list.size(); ++i) {
    device.SetSlowIdleMotion(pass.list[i]->slowIdleMotion);
    pass.list[i]->Draw(context);
  }
  device.SetSlowIdleMotion(false);
  return {1, context.drawCount()};
}

// Makes the camera's target (or the screen) the device's target; its size, or nothing when
// the target cannot be drawn into.
std::optional<IntSize> BindTarget(RenderDevice& device, const Camera& camera) {
  if (const auto& target = camera.targetTexture()) {
    if (!target->BindAsTarget(device)) return std::nullopt;
    return target->size();
  }
  device.SetTarget(0);
  return device.OutputSize();
}

RenderStats DrawCamera(RenderDevice& device, Camera& camera, const std::vector<Renderable*>& all) {
  const std::optional<IntSize> targetSize = BindTarget(device, camera);
  if (!targetSize) return {};
  const std::optional<CameraPass> pass = PlanPass(device, camera, *targetSize, all);
  return pass ? DrawPass(device, *pass) : RenderStats{};
}

bool Inside(const IntRect& inner, const IntRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The screen cameras draw one over another in order. A camera whose viewport lies inside
// the viewport of a later one that hides what is under it (an opaque renderable over all of
// it, or a clear) would draw only what is drawn over: it draws nothing, and neither do its
// renderables, so their pictures are not uploaded. The screen is the device's target.
RenderStats DrawScreenCameras(RenderDevice& device, const std::vector<Camera*>& cameras,
                              const std::vector<Renderable*>& all) {
  const IntSize screen = device.OutputSize();
  std::vector<CameraPass> passes;
  for (Camera* camera : cameras)
    if (!camera->targetTexture())
      if (auto pass = PlanPass(device, *camera, screen, all)) passes.push_back(std::move(*pass));

  std::vector<bool> seen(passes.size(), true);
  std::vector<IntRect> hiding;  // viewports of later passes that hide what is under them
  for (size_t i = passes.size(); i-- > 0;) {
    const CameraPass& pass = passes[i];
    seen[i] = std::none_of(hiding.begin(), hiding.end(), [&](const IntRect& r) { return Inside(pass.viewport, r); });
    if (seen[i] && pass.hidesBelow()) hiding.push_back(pass.viewport);
  }
  RenderStats stats;
  for (size_t i = 0; i < passes.size(); ++i)
    if (seen[i]) stats += DrawPass(device, passes[i]);
  return stats;
}

}  // namespace

SceneDrawables CollectDrawables(const Scene& scene) {
  SceneDrawables out;
  for (const auto& root : scene.roots()) Gather(*root, out);
  std::stable_sort(out.cameras.begin(), out.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

RenderStats RenderCamera(RenderDevice& device, Camera& camera) {
  const RenderStats stats = DrawCamera(device, camera, CollectDrawables(camera.scene()).renderables);
  device.SetTarget(0);
  return stats;
}

RenderStats RenderFrame(RenderDevice& device, const Scene& scene) {
  const SceneDrawables drawables = CollectDrawables(scene);
  RenderStats stats;
  for (Camera* camera : drawables.cameras)
    if (camera->targetTexture()) stats += DrawCamera(device, *camera, drawables.renderables);
  device.SetTarget(0);
  device.Clear({0, 0, 0, 1});
  stats += DrawScreenCameras(device, drawables.cameras, drawables.renderables);
  device.Present();
  return stats;
}

void InstallRenderPipeline(Engine& engine) {
  engine.renderFrame = [](Engine& e) {
    if (RenderDevice* device = e.renderer(); device && e.scene()) RenderFrame(*device, *e.scene());
  };
}

}  // namespace koma::engine
