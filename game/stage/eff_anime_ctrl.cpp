// EffAnimeCtrl: loading the frames and showing the first.
#include "game/stage/eff_anime_ctrl.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/stage/frame_pictures.h"

namespace koma::game {
namespace {

// Puts the first picture of a folder on the object's mesh and sizes the object to match. Start
// hides the object by giving it zero scale; SetEffAnimeToPlay either hides it again or loads the
// folder, sets the texture and writes a visible scale.
constexpr float kPixelScale = 0.1f;
constexpr float kQuadScale = 1.5f;

}  // namespace

void EffAnimeCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("baseGifPath", baseGifPath);
  v.Field("gifPath", gifPath);
  v.Field("frameInteval", frameInteval);
  v.Field("frameIdx", frameIdx);
  v.Field("isPlay", isPlay);
}

void EffAnimeCtrl::Start() { gameObject().localScale = {0, 0, 0}; }

void EffAnimeCtrl::SetEffAnimeToPlay(bool playEn, const std::string& setGifPath, int setFrameInteval) {
  isPlay = playEn;
  gifPath = baseGifPath + setGifPath;
  frameInteval = setFrameInteval;
  if (!playEn) {
    gameObject().localScale = {0, 0, 0};
    return;
  }
  texAll = LoadFramePictures(engine().assets(), gifPath);
  const std::shared_ptr<engine::Texture> first = texAll.empty() ? nullptr : texAll.front();
  if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) renderer->SetMainTexture(first);
  const float w = first ? static_cast<float>(first->width()) : 0;
  const float h = first ? static_cast<float>(first->height()) : 0;
  // A first picture of 200 × 100 pixels gives (30, 1.5, 15). With an empty folder or an
  // undecodable first file, w and h are 0, so the quad has no area.
  gameObject().localScale = {w * kPixelScale * kQuadScale, kQuadScale, h * kPixelScale * kQuadScale};
}

}  // namespace koma::game
