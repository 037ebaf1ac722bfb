// StageLayers: finding the stage in the story scene.
#include "game/director/stage_layers.h"

#include <initializer_list>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"

namespace koma::game {
namespace {

// Link fills the stage's object, picture layer, camera and texture pointers from the scene in one
// go, and has to run before they are used. What the scene lacks becomes null, because ComponentOf
// passes a null object through. The movie's layer and player are not stored but looked up from
// fullScreenMov on each call.
template <class C>
C* ComponentOf(const engine::GameObject* object) {
  return object ? object->GetComponent<C>() : nullptr;
}

}  // namespace

void StageLayers::Link(const engine::Scene& s) {
  // Each row points at the members to fill, so a new layer needs only a new row.
  struct Layer {
    const char* tag;
    engine::GameObject** object;
    engine::PictureLayer** picture;
  };
  for (const Layer& l : std::initializer_list<Layer>{
           {"EffDust", &effDust, nullptr},
           {"EffRain", &effRain, nullptr},
           {"EffSDObj", &effSDObj, &effSDObjRes},
           {"EffMainViewShade", &effMainViewShade, &effMainViewShadeRes},
           {"EffFgShade", &effFgShade, &effFgShadeRes},
           {"EffFgMoveShade", &effFgMoveShade, &effFgMoveShadeRes},
           {"EffFgMoveShadeColor", &effFgMoveShadeColor, &effFgMoveShadeColorRes},
           {"EffCG", &effCG, &effCGRes},
           {"EffCGForFade", &effCGForFade, &effCGForFadeRes},
           {"BackGround", &backGround, &backGroundRes},
           {"BgForFade", &bgForFade, &bgForFadeRes},
           {"EffBgMovePart", &bgMovePart, &bgMovePartRes},
           {"EffBgShade", &bgShade, &bgShadeRes},
       }) {
    *l.object = s.FindWithTag(l.tag);
    // EffDust and EffRain have no picture slot, so only their objects are kept. For the other rows
    // a missing object also sets the picture to null, leaving no pointer from an earlier Link.
    if (l.picture) *l.picture = ComponentOf<engine::PictureLayer>(*l.object);
  }
  fullScreenMov = s.FindWithTag("FullScreenMov");
  const engine::Camera* main = engine::MainCamera(s);
  mainCamera = main ? &main->gameObject() : nullptr;
  movCamera = ComponentOf<engine::Camera>(s.Find("MovCamera"));
  // The movie camera starts disabled, so linking alone does not make it draw.
  if (movCamera) movCamera->SetEnabled(false);

  // Create runs once per slot, so each layer owns a separate 1 by 1 texture and a change to one
  // does not show on another.
  for (std::shared_ptr<engine::Texture>* texture :
       {&effSDObjTex, &effMainViewShadeTex, &effFgShadeTex, &effFgMoveShadeTex, &effCGTex, &effCGForFadeTex,
        &backGroundTex, &bgForFadeTex, &bgMovePartTex, &bgShadeTex})
    *texture = engine::Texture::Create(1, 1);
}

engine::PictureLayer* StageLayers::MovieSurface() const { return ComponentOf<engine::PictureLayer>(fullScreenMov); }

engine::VideoPlayer* StageLayers::MoviePlayer() const { return ComponentOf<engine::VideoPlayer>(fullScreenMov); }

}  // namespace koma::game
