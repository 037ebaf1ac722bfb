// Drawing UI elements: everything is a convex polygon in design units of the UI root,
// clipped against the clip rectangle of the enclosing lists, then handed to the engine's
// DrawContext as meshes in world units. Consecutive polygons of the same texture (or of none)
// go out as one mesh, so a panel costs a few draw calls rather than one per quad; Flush sends
// what is pending. Also the grey copies of pictures of greyed elements.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/draw_context.h"
#include "toolkit/core/ui_object.h"

namespace koma::engine {
class Texture;
}

namespace koma::toolkit {

class UIDrawContext {
 public:
  // `designToWorld` maps the UI root's design units (y down) to the camera's world units.
  UIDrawContext(engine::DrawContext& context, const Affine2D& designToWorld)
      : context_(context), designToWorld_(designToWorld) {}

  // State of the element being drawn, kept by the walk of the tree.
  float alpha = 1;
  bool greyed = false;

  // `texture` (null: colour alone) over `local` of an element whose space maps to the root
  // by `toRoot`; `uv` in texture fractions, v down.
  void DrawQuad(engine::Texture* texture, const Affine2D& toRoot, Rect local, Rect uv, Color color);
  // A convex polygon of root-space vertices.
  void DrawPolygon(engine::Texture* texture, std::vector<engine::MeshVertex>& vertices, Color color);

  // Sends the pending batch; called once the tree has been walked.
  void Flush();

  // Clip rectangles in root space; pushing intersects with the current one.
  void PushClip(Rect rootRect);
  void PopClip();
  bool clipped() const { return !clips_.empty(); }
  // Whether any of `local` (mapped by `toRoot`) can be seen inside the clip rectangle.
  bool InsideClip(const Affine2D& toRoot, Rect local) const;

  // The colour an element of `color` is drawn with: its alpha chain, grey when greyed.
  Color Tint(Color color) const;

 private:
  engine::DrawContext& context_;
  Affine2D designToWorld_;
  std::vector<Rect> clips_;
  std::vector<engine::MeshVertex> clipped_, scratch_, work_;
  engine::Texture* batchTexture_ = nullptr;
  std::vector<engine::MeshVertex> batch_;
  std::vector<int> batchIndices_;
};

// The bounding box in root space of a local rectangle.
Rect BoundsInRoot(const Affine2D& toRoot, Rect local);

// A grey copy of a picture, made again only when the picture changes.
class GreyCopy {
 public:
  engine::Texture* Of(const std::shared_ptr<engine::Texture>& source);

 private:
  std::weak_ptr<engine::Texture> source_;
  uint64_t version_ = 0;
  std::shared_ptr<engine::Texture> grey_;
};

// The texture an element draws: the picture, or its grey copy when the element is greyed.
engine::Texture* PictureFor(const UIDrawContext& context, const std::shared_ptr<engine::Texture>& picture,
                            GreyCopy& grey);

}  // namespace koma::toolkit
