// PictureLayer: a picture drawn at its native size — one texture pixel per local unit —
// placed by its pivot on the object's origin, with a tint colour and a fade colour both
// multiplied into it. The texture is shared: the owner may decode new pictures into it and
// the layer shows them from the next frame.
//
// Scene-file fields: image (optional asset path of a picture, loaded when the component
// wakes), pivot ("0.5 0.5": the point of the picture on the origin, from its bottom left),
// tintColor, fadeColor (both opaque white), sortingOrder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderable.h"

namespace koma::engine {

class Assets;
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

// The pictures that the PictureLayers of a scene file name, decoding on worker threads
// (DecodeAhead) from construction, so that the scene, loaded while the main thread was busy
// elsewhere (a window's renderer starting), finds them decoded. Anything that cannot be read
// is passed over: loading the scene reports it. Decodes the scene did not take (a layer that
// never woke) are dropped with this object rather than held for the life of the process.
class ScenePicturesAhead {
 public:
  ScenePicturesAhead(const Assets& assets, const std::filesystem::path& sceneFile);
  ~ScenePicturesAhead();
  ScenePicturesAhead(const ScenePicturesAhead&) = delete;
  ScenePicturesAhead& operator=(const ScenePicturesAhead&) = delete;

 private:
  std::vector<std::shared_ptr<const std::vector<uint8_t>>> started_;
};

}  // namespace koma::engine
