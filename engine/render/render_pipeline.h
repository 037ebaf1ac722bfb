// The render pipeline: draws a frame of a scene on a RenderDevice, or one camera on demand.
//
// A frame: cameras with a render target draw into their targets first, then the screen is
// cleared and every enabled camera without a target draws in order (depth, then scene
// order), then the frame is presented. Within a camera the renderables of its layers are
// drawn by sortingOrder, ties in depth-first hierarchy order. Nothing is drawn that cannot be
// seen: inactive or disabled objects, zero alpha, pictures without a texture, anything outside
// the viewport, whatever lies under an opaque renderable that covers the whole viewport, and
// every screen camera whose viewport lies inside the viewport of a later screen camera that
// hides all of it (with such a renderable, or by clearing it). What is not drawn is not
// uploaded either. Cameras with a render target always draw: what they draw stays in the
// target for whoever reads it.
#pragma once

#include <vector>

#include "engine/render/render_device.h"

namespace koma::engine {

class Camera;
class Engine;
class Renderable;
class Scene;

struct RenderStats {
  int cameras = 0;  // cameras that drew
  int draws = 0;    // draw calls that reached the device
  RenderStats& operator+=(const RenderStats& o) {
    cameras += o.cameras;
    draws += o.draws;
    return *this;
  }
};

// The active, enabled cameras and renderables of a scene, in depth-first hierarchy order.
struct SceneDrawables {
  std::vector<Camera*> cameras;
  std::vector<Renderable*> renderables;
};
SceneDrawables CollectDrawables(const Scene& scene);

// Draws the whole frame of `scene` and presents it.
RenderStats RenderFrame(RenderDevice& device, const Scene& scene);
// Draws one camera now into its target, or onto the screen when it has none.
RenderStats RenderCamera(RenderDevice& device, Camera& camera);

// Sets engine.renderFrame to draw the engine's current scene on its renderer.
void InstallRenderPipeline(Engine& engine);

}  // namespace koma::engine
