// PictureLayer: a picture drawn at its native size — one texture pixel per local unit —
// placed by its pivot on the object's origin, with a tint colour and a fade colour both
// multiplied into it. The texture is shared: the owner may decode new pictures into it and
// the layer shows them from the next frame.
//
// Scene-file fields: image (optional asset path of a picture, loaded when the component
// wakes), pivot ("0.5 0.5": the point of the picture on the origin, from its bottom left),
// tintColor, fadeColor (both opaque white), sortingOrder.
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderable.h"

namespace koma::engine {

class Texture;

class PictureLayer : public Renderable {
  KOMA_COMPONENT(PictureLayer)

 public:
  std::string image;
  Vec2 pivot{0.5f, 0.5f};
  Color tintColor{1, 1, 1, 1};
  Color fadeColor{1, 1, 1, 1};

  void Awake() override;
  void Reflect(FieldVisitor& v) override;
  void ReportState(FieldVisitor& v) override;
  void Draw(DrawContext& context) override;
  bool Occludes(const DrawContext& context) const override;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  Color color() const { return tintColor * fadeColor; }  // what multiplies the picture
  Rect LocalRect() const;                                // the picture's rectangle in local units

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace koma::engine
