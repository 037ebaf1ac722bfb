// Renderable: the base of components that cameras draw (picture layers, meshes, the UI
// toolkit's elements). The render pipeline gathers the active and enabled renderables of the
// scene in depth-first hierarchy order and, for each camera that lists their object's layer,
// sorts them by sortingOrder (ties keep hierarchy order) and calls Draw. A renderable skips
// itself when it has nothing to show (no texture, no alpha); DrawContext culls what lies
// outside the viewport.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/draw_context.h"

namespace koma::engine {

class Texture;

class Renderable : public Component {
 public:
  int sortingOrder = 0;  // draw order within a camera: lower first
  // Set by whatever animates the renderable: what changes in its drawing now is slow idle
  // motion alone (breathing, swaying, blinking), which may be presented at the idle frame rate
  // (Time::idleFrameRate). Anything else that changes (a fade, a move) must clear it.
  bool slowIdleMotion = false;

  Renderable* AsRenderable() override { return this; }
  void Reflect(FieldVisitor& v) override { v.Field("sortingOrder", sortingOrder); }

  virtual void Draw(DrawContext& context) = 0;
  // Whether this renderable, drawn now, hides the whole viewport with opaque pixels: what the
  // camera would draw before it is then skipped. False when unsure.
  virtual bool Occludes(const DrawContext&) const { return false; }
};

// Loads the picture asset a component's field names; when it is missing or damaged, prints a
// warning naming the component and its object on stderr and returns null.
std::shared_ptr<Texture> LoadPictureFor(const Component& owner, const std::string& path);

}  // namespace koma::engine
