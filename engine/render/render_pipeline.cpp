// Frames and single cameras drawn from the scene's gathered cameras and renderables.
#include "engine/render/render_pipeline.h"

#include <algorithm>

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

RenderStats DrawCamera(RenderDevice& device, Camera& camera, const std::vector<Renderable*>& all) {
  IntSize targetSize;
  if (const auto& target = camera.targetTexture()) {
    if (!target->BindAsTarget(device)) return {};
    targetSize = target->size();
  } else {
    device.SetTarget(0);
    targetSize = device.OutputSize();
  }
  const IntRect viewport = camera.PixelRect(targetSize);
  if (viewport.width <= 0 || viewport.height <= 0 || camera.orthographicSize <= 0) return {};
  device.SetViewport(viewport);
  DrawContext context(device, camera, camera.WorldToTarget(targetSize), viewport);

  const std::vector<Renderable*> list = DrawList(camera, all);
  // Whatever lies under the topmost renderable that hides the whole viewport is never seen.
  size_t first = 0;
  bool hidden = false;
  for (size_t i = list.size(); i-- > 0 && !hidden;) {
    if (list[i]->Occludes(context)) {
      first = i;
      hidden = true;
    }
  }
  if (!hidden && camera.clear() == ClearMode::kColor) device.Clear(camera.backgroundColor);
  for (size_t i = first; i < list.size(); ++i) list[i]->Draw(context);
  return {1, context.drawCount()};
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
  for (Camera* camera : drawables.cameras)
    if (!camera->targetTexture()) stats += DrawCamera(device, *camera, drawables.renderables);
  device.Present();
  return stats;
}

void InstallRenderPipeline(Engine& engine) {
  engine.renderFrame = [](Engine& e) {
    if (RenderDevice* device = e.renderer(); device && e.scene()) RenderFrame(*device, *e.scene());
  };
}

}  // namespace koma::engine
