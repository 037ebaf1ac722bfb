// DirectorCtrl's element steps: what one record of a cut does to the stage layers.
#include <utility>

#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/render/decode_ahead.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/characters/scene_light.h"
#include "game/data/player/cg_collection_recorder.h"
#include "game/data/story/data_link.h"
#include "game/data/story/db_rs_load_link.h"
#include "game/director/director_ctrl.h"

#include "engine/render/decode_ahead.h"
#include "game/stage/bg_move_part_moving_ctrl.h"
#include "game/stage/camera_move_ctrl.h"
#include "game/stage/camera_shake_ctrl.h"
#include "game/stage/layer_primitives.h"
#include "game/stage/obj_move_linear_ctrl.h"

namespace koma::game {
namespace {

constexpr const char* kFrontShadeFolder = "image/FrontShade/";
constexpr const char* kSDObjFolder = "image/SDObj/";

template <class T>
T* ComponentOf(const engine::GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

// The texture keeps the picture's bytes (far smaller than its pixels) to decode them again
// after drawing has dropped the pixels.
bool DecodeInto(const std::shared_ptr<engine::Texture>& texture, std::optional<Blob> bytes) {
  return texture && bytes && texture->LoadImage(std::make_shared<const Blob>(std::move(*bytes)));
}

}  // namespace

void DirectorCtrl::DecodeRestorePicturesAhead() {
  if (!dataLink) return;
  DataLink& d = *dataLink;
  engine::DecodeAhead& ahead = engine::DecodeAhead::Process();
  auto start = [&](std::optional<Blob> bytes) {
    if (bytes) ahead.Start(std::make_shared<const Blob>(std::move(*bytes)));
  };
  auto background = [&](const std::string& name) {
    if (auto row = rsLink ? rsLink->GetRsBGInfo(name) : std::nullopt) start(std::move(row->value));
  };
  auto asset = [&](const std::string& path) { start(engine().assets().LoadBytes(path, engine::AssetKind::kImage)); };
  if (auto r = d.GetLastBackground()) background(r->image);
  if (auto r = d.GetLastEffBGMovePart(); r && r->isEnable) background(r->image);
  if (auto r = d.GetLastEffBGShade(); r && r->isEnable) background(r->image);
  if (auto r = d.GetLastEffFGShade(); r && r->isEnable) asset(kFrontShadeFolder + r->image);
  if (auto r = d.GetLastEffMainViewShade(); r && r->isEnable) asset(kFrontShadeFolder + r->image);
  if (auto r = d.GetLastEffFGMoveShade(); r && r->isEnable) asset(kSDObjFolder + r->image);
  if (auto r = d.GetLastEffSDObj(); r && r->isEnable) asset(kSDObjFolder + r->image);
  if (auto r = d.GetLastEffCG(); r && r->isEnable)
    if (auto row = rsLink ? rsLink->GetRsCGInfo(r->image) : std::nullopt) start(std::move(row->value));
}

bool DirectorCtrl::DecodeBG(const std::shared_ptr<engine::Texture>& texture, const std::string& name) {
  if (!rsLink) return false;
  auto row = rsLink->GetRsBGInfo(name);
  return DecodeInto(texture, row ? std::optional<Blob>(std::move(row->value)) : std::nullopt);
}

bool DirectorCtrl::DecodeCG(const std::shared_ptr<engine::Texture>& texture, const std::string& name) {
  if (!rsLink) return false;
  auto row = rsLink->GetRsCGInfo(name);
  return DecodeInto(texture, row ? std::optional<Blob>(std::move(row->value)) : std::nullopt);
}

template <class Decode>
bool DirectorCtrl::CrossFadePicture(engine::PictureLayer* layer, std::shared_ptr<engine::Texture>& texture,
                                    engine::PictureLayer* copyLayer, std::shared_ptr<engine::Texture>& copyTexture,
                                    const std::string& name, Decode decode) {
  if (!texture || !copyTexture) return false;
  // A cross-fade still under way goes on from what is on screen: the copy takes the two
  // pictures as they are seen together now, and the layer the new one.
  if (copyLayer && layer && !engine::IsInvisible(copyLayer->color())) {
    FlattenOver(*layer, *copyLayer, *copyTexture);
    const bool found = (this->*decode)(texture, name);
    ShowTexture(layer, texture);
    ShowTexture(copyLayer, copyTexture);
    return found;
  }
  // The copy layer is to show the old picture and the layer the new one. The copy's texture
  // is overwritten either way, so the new picture is decoded into it and the two textures
  // change places: the old picture moves over without copying its pixels or uploading them
  // again. Only when the new picture is missing are the old pixels copied.
  const bool found = (this->*decode)(copyTexture, name);
  if (found) std::swap(texture, copyTexture);
  else CopyPicture(*texture, copyTexture, copyLayer);
  ShowTexture(layer, texture);
  ShowTexture(copyLayer, copyTexture);
  return found;
}

void DirectorCtrl::BackGroundDirector(const directorBackGround& backGroundInfo) {
  L2DSceneLightDirector(l2DM_Chara, backGroundInfo.image, backGroundInfo.isFadeIn);
  if (backGroundInfo.image == "b") return Tint(stage_.backGroundRes, 0, 0, 0, 1);
  if (backGroundInfo.image == "w") return Tint(stage_.backGroundRes, 1, 1, 1, 1);
  if (backGroundInfo.isFadeIn) {
    CrossFadePicture(stage_.backGroundRes, stage_.backGroundTex, stage_.bgForFadeRes, stage_.bgForFadeTex,
                     backGroundInfo.image, &DirectorCtrl::DecodeBG);
    Tint(stage_.bgForFadeRes, 1, 1, 1, 1);
    Fade(stage_.bgForFadeRes, 1, kAtOnce, true);
    Tint(stage_.backGroundRes, 1, 1, 1, 1);
    Fade(stage_.bgForFadeRes, 0, timing_.FixedCrossFadeTime());
    return;
  }
  Tint(stage_.backGroundRes, 1, 1, 1, 1);
  DecodeBG(stage_.backGroundTex, backGroundInfo.image);
  ShowTexture(stage_.backGroundRes, stage_.backGroundTex);
}

void DirectorCtrl::EffBGMovePartDirector(bool isEnable, const directorEffBGMovePart& bgMovePartInfo) {
  auto* mover = ComponentOf<BGMovePartMovingCtrl>(stage_.bgMovePart);
  if (!isEnable) {
    Fade(stage_.bgMovePartRes, 0, kAtOnce, true);
    if (mover) mover->SetBGMovePart(false, true, 0);
    return;
  }
  DecodeBG(stage_.bgMovePartTex, bgMovePartInfo.image);
  ShowTexture(stage_.bgMovePartRes, stage_.bgMovePartTex);
  Fade(stage_.bgMovePartRes, 1, kAtOnce, true);
  if (mover) mover->SetBGMovePart(true, bgMovePartInfo.isDirectRight, bgMovePartInfo.velo);
}

void DirectorCtrl::EffBGShadeDirector(bool isEnable, const directorEffBGShade& bgShadeInfo) {
  if (!isEnable) return Fade(stage_.bgShadeRes, 0, kAtOnce, true);
  DecodeBG(stage_.bgShadeTex, bgShadeInfo.image);
  ShowTexture(stage_.bgShadeRes, stage_.bgShadeTex);
  Fade(stage_.bgShadeRes, bgShadeInfo.startAlpha, kAtOnce, true);
  Fade(stage_.bgShadeRes, bgShadeInfo.endAlpha, timing_.ShadeFadeTime(bgShadeInfo.fintime));
}

void DirectorCtrl::EffFGShadeDirector(bool isEnable, const directorEffFGShade& effFGShadeInfo) {
  if (!isEnable) {
    ShowTexture(stage_.effFgShadeRes, nullptr);
    return Fade(stage_.effFgShadeRes, 0, kAtOnce, true);
  }
  if (effFGShadeInfo.image.empty()) {
    // A plain rectangle of the tint colour: the layer's own texture, white, at that size.
    if (stage_.effFgShadeTex &&
        stage_.effFgShadeTex->size() != engine::IntSize{kFgShadePlainWidth, kFgShadePlainHeight}) {
      stage_.effFgShadeTex->Resize(kFgShadePlainWidth, kFgShadePlainHeight);
      stage_.effFgShadeTex->Fill({1, 1, 1, 1});
    }
    ShowTexture(stage_.effFgShadeRes, stage_.effFgShadeTex);
  } else {
    LoadAsset(stage_.effFgShadeRes, engine().assets(), kFrontShadeFolder + effFGShadeInfo.image);
  }
  const float grey = effFGShadeInfo.color;
  Tint(stage_.effFgShadeRes, grey, grey, grey, 1);
  Fade(stage_.effFgShadeRes, effFGShadeInfo.startAlpha, kAtOnce, true);
  Fade(stage_.effFgShadeRes, effFGShadeInfo.endAlpha, timing_.ShadeFadeTime(effFGShadeInfo.fintime));
}

template <class Record>
void DirectorCtrl::FrontShadeDirector(engine::PictureLayer* layer, bool isEnable, const Record& info) {
  if (!isEnable) {
    ShowTexture(layer, nullptr);
    return Fade(layer, 0, kAtOnce, true);
  }
  LoadAsset(layer, engine().assets(), kFrontShadeFolder + info.image);
  Fade(layer, info.startAlpha, kAtOnce, true);
  Fade(layer, info.endAlpha, timing_.ShadeFadeTime(info.fintime));
}

void DirectorCtrl::EffMainViewShadeDirector(bool isEnable, const directorEffMainViewShade& effMainViewShadeInfo) {
  FrontShadeDirector(stage_.effMainViewShadeRes, isEnable, effMainViewShadeInfo);
}

template <class Record>
void DirectorCtrl::GlidingObjectDirector(engine::GameObject* object, engine::PictureLayer* layer, bool isEnable,
                                         const Record& info) {
  if (!isEnable) return Fade(layer, 0, info.isFadeIn ? timing_.FixedElementFadeTime() : kAtOnce, !info.isFadeIn);
  LoadAsset(layer, engine().assets(), kSDObjFolder + info.image);
  if (info.isFadeIn) {
    Fade(layer, 0, kAtOnce, true);
    Fade(layer, 1, timing_.FixedElementFadeTime());
  } else {
    Fade(layer, 1, kAtOnce, true);
  }
  if (!object) return;
  object->localPosition = {info.startPosX, info.startPosY, 0};
  if (auto* mover = object->GetComponent<ObjMoveLinearCtrl>())
    mover->StartToMove({info.endPosX, info.endPosY}, {object->localScale.x, object->localScale.y},
                       info.fintime * timing_.timeFactor, true);
}

void DirectorCtrl::EffFGMoveShadeDirector(bool isEnable, const directorEffFGMoveShade& effFGMoveShadeInfo) {
  GlidingObjectDirector(stage_.effFgMoveShade, stage_.effFgMoveShadeRes, isEnable, effFGMoveShadeInfo);
}

void DirectorCtrl::EffSDObjDirector(bool isEnable, const directorEffSDObj& effSDObjInfo) {
  GlidingObjectDirector(stage_.effSDObj, stage_.effSDObjRes, isEnable, effSDObjInfo);
}

void DirectorCtrl::EffCGDirector(bool isEnable, const directorEffCG& effCGInfo) {
  if (!isEnable) {
    if (effCGInfo.isFadeIn) Fade(stage_.effCGRes, 0, timing_.FixedElementFadeTime());
    else Fade(stage_.effCGRes, 0, kAtOnce, true);
    Fade(stage_.effCGForFadeRes, 0, kAtOnce, true);
    isCGFin_ = true;
    return;
  }
  if (!effCGInfo.isFadeIn) {
    DecodeCG(stage_.effCGTex, effCGInfo.image);
    ShowTexture(stage_.effCGRes, stage_.effCGTex);
    Fade(stage_.effCGRes, 1, kAtOnce, true);
  } else if (!isCGFin_) {
    // A CG is on screen: it dissolves, as a copy lying above, into the new one.
    CrossFadePicture(stage_.effCGRes, stage_.effCGTex, stage_.effCGForFadeRes, stage_.effCGForFadeTex, effCGInfo.image,
                     &DirectorCtrl::DecodeCG);
    Tint(stage_.effCGForFadeRes, 1, 1, 1, 1);
    Fade(stage_.effCGForFadeRes, 1, kAtOnce, true);
    Fade(stage_.effCGForFadeRes, 0, timing_.FixedCrossFadeTime());
    Tint(stage_.effCGRes, 1, 1, 1, 1);
    Fade(stage_.effCGRes, 1, kAtOnce, true);
  } else {
    Tint(stage_.effCGRes, 1, 1, 1, 1);
    DecodeCG(stage_.effCGTex, effCGInfo.image);
    ShowTexture(stage_.effCGRes, stage_.effCGTex);
    Fade(stage_.effCGRes, 0, kAtOnce, true);
    Fade(stage_.effCGRes, 1, timing_.FixedElementFadeTime());
  }
  if (userIOLink) userIOLink->setCGCollInfo(effCGInfo.image);
  isCGFin_ = false;
}

// A record that enables the rain starts it and one that disables it stops it: had every record
// stopped the rain, as its presence alone once did, no story could ever start it. The type is
// not read, rain being the only kind.
void DirectorCtrl::EffParticleDirector(bool isEnable, const std::string& particleType) {
  L2DWeatherLightDirector(l2DM_Chara, particleType, isEnable);
  auto* rain = ComponentOf<engine::ParticleEmitter>(stage_.effRain);
  if (!rain) return;
  if (isEnable) rain->Play();
  else rain->Stop();
}

void DirectorCtrl::CameraDirector(bool isEnable, const directorCamera& cameraInfo) {
  if (!stage_.mainCamera) return;
  auto* mover = stage_.mainCamera->GetComponent<CameraMoveCtrl>();
  if (isEnable) {
    if (mover)
      mover->StartToMove({cameraInfo.posX, cameraInfo.posY}, cameraInfo.size, timing_.timeFactor * cameraInfo.fintime,
                         true);
    return;
  }
  // Placed at once, the layer cameras with it: a move still under way from an earlier record
  // would carry the camera off again, so it stops here.
  PlaceCameraAt(*stage_.mainCamera, {cameraInfo.posX, cameraInfo.posY}, cameraInfo.size);
}

void DirectorCtrl::ShakeDirector(bool isEnable, const directorShake& shakeInfo) {
  auto* shake = ComponentOf<CameraShakeCtrl>(stage_.mainCamera);
  if (!shake) return;
  if (isEnable) shake->CameraShake(true, shakeInfo.durationSet, shakeInfo.amplitudeSet, shakeInfo.decFactor);
  else shake->CameraShake(false, 0, 0, 0);
}

void DirectorCtrl::EffAnimeDirector(bool, const directorEffAnime&) {}

void DirectorCtrl::EffMovDirector(bool, const directorEffMov&) {}

void DirectorCtrl::EffFGMoveShadeColorFadeOut() { Fade(stage_.effFgMoveShadeColorRes, 0, timing_.fadeOutTime); }

}  // namespace koma::game
