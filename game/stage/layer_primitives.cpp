// The layer primitives.
#include "game/stage/layer_primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/stage/picture_fader.h"

namespace koma::game {
namespace {

// Changes what picture layers show: their fades, tint and texture, plus a software blend of two
// layers into one picture. Timed changes go through the PictureFader on the layer's object, which
// is added here if absent, while tints and textures are written straight to the layer. The layer's
// image path is kept in step with its texture, because LoadAsset relies on it to skip a reload.
PictureFader& FaderOf(engine::PictureLayer& layer) {
  engine::GameObject& object = layer.gameObject();
  if (auto* fader = object.GetComponent<PictureFader>()) return *fader;
  return *object.AddComponent<PictureFader>();
}

// Draws the RGBA pixels of `picture`, multiplied by `color`, over `canvas` (straight alpha, a
// canvas of `width` × `height`), centred on it.
void DrawOver(std::vector<float>& canvas, int width, int height, const engine::Texture& picture, engine::Color color) {
  const std::vector<uint8_t>& pixels = picture.GetPixels();
  // Neither offset is negative, since FlattenOver makes the canvas at least as large as both
  // pictures; an odd difference rounds down, so 5 over 2 gives 1.
  const int left = (width - picture.width()) / 2, top = (height - picture.height()) / 2;
  // Dividing by 255 here turns the picture's bytes into the canvas's 0 to 1 range in the same
  // multiplication as the tint.
  const float tint[4] = {color.r / 255, color.g / 255, color.b / 255, color.a / 255};
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * picture.width() + x) * 4];
      float* c = &canvas[(static_cast<size_t>(y + top) * width + x + left) * 4];
      const float a = p[3] * tint[3];
      // Skipping clear pixels also keeps `out` above 0 for the division below.
      if (a <= 0) continue;
      // Alpha 0.5 over a canvas alpha of 0.5 leaves 0.25 from below and 0.75 in total.
      const float below = c[3] * (1 - a), out = a + below;
      for (int i = 0; i < 3; ++i) c[i] = (p[i] * tint[i] * a + c[i] * below) / out;
      c[3] = out;
    }
  }
}

}  // namespace

void FlattenOver(const engine::PictureLayer& under, const engine::PictureLayer& over, engine::Texture& into) {
  const engine::Texture* pictures[2] = {under.texture().get(), over.texture().get()};
  const engine::Color colors[2] = {under.color(), over.color()};
  int width = 0, height = 0;
  for (const engine::Texture* picture : pictures) {
    if (!picture) continue;
    width = std::max(width, picture->width());
    height = std::max(height, picture->height());
  }
  std::vector<float> canvas(static_cast<size_t>(width) * height * 4, 0.0f);
  for (int i = 0; i < 2; ++i)
    if (pictures[i]) DrawOver(canvas, width, height, *pictures[i], colors[i]);
  std::vector<uint8_t> rgba(canvas.size());
  for (size_t i = 0; i < canvas.size(); ++i)
    rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(canvas[i], 0.0f, 1.0f) * 255));
  // Written only after both pictures were blended into the separate canvas, so `into` can be one
  // of the sources.
  into.Resize(width, height);
  into.SetPixels(std::move(rgba));
}

void Fade(engine::PictureLayer* layer, float alpha, float duration, bool realTime) {
  if (layer) FaderOf(*layer).FadeAlpha(alpha, duration, realTime);
}

void Tint(engine::PictureLayer* layer, float r, float g, float b, float a) {
  if (layer) layer->tintColor = {r, g, b, a};
}

void TintFade(engine::PictureLayer* layer, float r, float g, float b, float duration) {
  if (layer) FaderOf(*layer).FadeColor({r, g, b, 1}, duration);
}

bool LoadAsset(engine::PictureLayer* layer, const engine::Assets& assets, const std::string& path) {
  if (!layer) return false;
  // The path alone is not enough: a layer can carry an image name while it has no texture yet.
  if (layer->texture() && layer->image == path) return true;
  std::string error;
  std::shared_ptr<engine::Texture> picture = engine::LoadTextureAsset(assets, path, &error);
  if (!picture) return false;
  layer->SetTexture(std::move(picture));
  layer->image = path;
  return true;
}

void ShowTexture(engine::PictureLayer* layer, std::shared_ptr<engine::Texture> texture) {
  if (!layer) return;
  layer->SetTexture(std::move(texture));
  // Without this, a later LoadAsset of the old path would take it as still shown and leave this
  // texture in place.
  layer->image.clear();
}

void CopyPicture(const engine::Texture& from, const std::shared_ptr<engine::Texture>& to,
                 engine::PictureLayer* toLayer) {
  if (!to) return;
  if (&from != to.get()) to->CopyFrom(from);
  ShowTexture(toLayer, to);
}

}  // namespace koma::game
