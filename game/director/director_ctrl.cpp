// DirectorCtrl: finding the stage when the story scene starts, and the fields it reports.
#include "game/director/director_ctrl.h"

#include <initializer_list>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/data/story/db_rs_load_link.h"
#include "game/data/player/cg_collection_recorder.h"

namespace koma::game {
namespace {

engine::PictureLayer* PictureOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::PictureLayer>() : nullptr;
}

template <class Interface>
Interface* ComponentAs(const engine::GameObject* object) {
  if (!object) return nullptr;
  for (const auto& component : object->components())
    if (auto* found = dynamic_cast<Interface*>(component.get()); found && !component->destroyed()) return found;
  return nullptr;
}

}  // namespace

void DirectorCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("passMode", passMode);
  v.Field("movCanBeSkiped", movCanBeSkiped);
  v.Field("timeScaleFactorForFade", timeScaleFactorForFade);
  v.Field("timeScaleFactorForBGFixFade", timeScaleFactorForBGFixFade);
  v.Field("timeScaleFactorForNonBGFixFade", timeScaleFactorForNonBGFixFade);
  v.Field("timeFactor", timeFactor);
  v.Field("fadeOutTime", fadeOutTime);
  v.Field("bgmFadeOut", bgmFadeOut);
  v.Field("bgmFadeIn", bgmFadeIn);
  v.Field("isPlayingOP", isPlayingOP);
  v.Field("isCGFin", isCGFin);
  ReflectCoreLoop(v);
}

void DirectorCtrl::Start() {
  LinkStage();
  LinkCoreLoop();
}

void DirectorCtrl::LinkStage() {
  const engine::Scene& s = scene();
  dataBase = s.FindWithTag("DataBase");
  rsLink = dataBase ? dataBase->GetComponent<DBRsLoadLink>() : nullptr;
  userIOLink = ComponentAs<CGCollectionRecorder>(dataBase);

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
    if (l.picture) *l.picture = PictureOf(*l.object);
  }
  soundBGM = s.FindWithTag("BGM");
  soundBGMRes = soundBGM ? soundBGM->GetComponent<engine::AudioSource>() : nullptr;
  fullScreenMov = s.FindWithTag("FullScreenMov");
  const engine::Camera* main = engine::MainCamera(s);
  mainCamera = main ? &main->gameObject() : nullptr;
  const engine::GameObject* movCameraObject = s.Find("MovCamera");
  movCamera = movCameraObject ? movCameraObject->GetComponent<engine::Camera>() : nullptr;
  if (movCamera) movCamera->SetEnabled(false);

  for (std::shared_ptr<engine::Texture>* texture :
       {&effSDObjTex, &effMainViewShadeTex, &effFgShadeTex, &effFgMoveShadeTex, &effCGTex, &effCGForFadeTex,
        &backGroundTex, &bgForFadeTex, &bgMovePartTex, &bgShadeTex})
    *texture = engine::Texture::Create(1, 1);
}

}  // namespace koma::game
