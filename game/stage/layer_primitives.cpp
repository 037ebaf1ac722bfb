// The layer primitives.
#include "game/stage/layer_primitives.h"

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/stage/picture_fader.h"

namespace koma::game {
namespace {

PictureFader& FaderOf(engine::PictureLayer& layer) {
  engine::GameObject& object = layer.gameObject();
  if (auto* fader = object.GetComponent<PictureFader>()) return *fader;
  return *object.AddComponent<PictureFader>();
}

}  // namespace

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
  layer->image.clear();
}

void CopyPicture(const engine::Texture& from, const std::shared_ptr<engine::Texture>& to,
                 engine::PictureLayer* toLayer) {
  if (!to) return;
  if (&from != to.get()) to->CopyFrom(from);
  ShowTexture(toLayer, to);
}

}  // namespace koma::game
