// PictureLayer: a textured quad of the picture's pixel size around the pivot.
#include "engine/render/picture_layer.h"

#include <pugixml.hpp>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/render/decode_ahead.h"
#include "engine/render/texture.h"

namespace koma::engine {

// Loads and draws a picture as a quad, and starts decoding a scene's pictures early. LocalRect
// supplies the geometry for both Draw and Occludes, so what is tested for covering is what gets
// drawn. ScenePicturesAhead should be built before the scene loads and kept until its layers have
// woken.
void PictureLayer::Awake() {
  if (!image.empty() && !texture_) texture_ = LoadPictureFor(*this, image);
}

void PictureLayer::Reflect(FieldVisitor& v) {
  Renderable::Reflect(v);
  v.Field("image", image);
  v.Field("pivot", pivot);
  v.Field("tintColor", tintColor);
  v.Field("fadeColor", fadeColor);
}

void PictureLayer::ReportState(FieldVisitor& v) {
  std::vector<int> size = {texture_ ? texture_->width() : 0, texture_ ? texture_->height() : 0};
  Color tint = tintColor, fade = fadeColor;
  v.Field("textureSize", size);
  v.Field("tint", tint);
  v.Field("fade", fade);
}

// A 200 x 100 picture with pivot (0.5, 0) gives x -100, y 0, so its bottom centre sits on the
// origin. Without a texture the rectangle is empty.
Rect PictureLayer::LocalRect() const {
  const float w = texture_ ? static_cast<float>(texture_->width()) : 0;
  const float h = texture_ ? static_cast<float>(texture_->height()) : 0;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

void PictureLayer::Draw(DrawContext& context) {
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return;
  context.DrawQuad(texture_.get(), gameObject().LocalToWorld(), LocalRect(), color());
}

bool PictureLayer::Occludes(const DrawContext& context) const {
  // Any translucency, from the colours or the picture, would let lower layers show through.
  if (!texture_ || color().a < 1 || !texture_->isOpaque()) return false;
  return context.Covers(gameObject().LocalToWorld(), LocalRect());
}

ScenePicturesAhead::ScenePicturesAhead(const Assets& assets, const std::filesystem::path& sceneFile) {
  pugi::xml_document doc;
  if (!doc.load_file(sceneFile.c_str())) return;
  for (const pugi::xpath_node& found : doc.select_nodes("//component[@type='PictureLayer'][@image]")) {
    std::optional<std::vector<uint8_t>> bytes =
        assets.LoadBytes(found.node().attribute("image").value(), AssetKind::kImage);
    if (!bytes) continue;
    // The buffer is shared and kept in started_ because the destructor needs its address and size
    // to take back the decode.
    started_.push_back(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)));
    DecodeAhead::Process().Start(started_.back());
  }
}

ScenePicturesAhead::~ScenePicturesAhead() {
  // A Take of a decode the scene took finds nothing; one it left is dropped.
  for (const auto& bytes : started_) DecodeAhead::Process().Take(bytes->data(), bytes->size());
}

}  // namespace koma::engine
