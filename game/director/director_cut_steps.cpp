// DirectorCtrl: handing the element records of the cursor's cut to their steps, in the fixed
// order background, scrolling part, shades, frame animation, decorative object, CG, movie
// layer, full-screen movie, particles, music, effects, camera, shake, characters.
//
// An advance hands each cut's own record on as it is. A restore hands on the last record at
// or before the cut, changed so that the stage is rebuilt without animation: no fade-ins, no
// fade times, no movie, no shake, and only the looping effects and movie layers replayed.
#include "engine/render/picture_layer.h"
#include "game/data/story/data_link.h"
#include "game/director/director_ctrl.h"
#include "game/stage/layer_primitives.h"

namespace koma::game {
namespace {

// Stores `record` in `current` and, when there is one, hands it to `step`.
template <class Record, class Step>
void Direct(std::optional<Record> record, std::optional<Record>& current, Step step) {
  if (!record) return;
  current = std::move(record);
  step(*current);
}

// The same for a restore: `prepare` changes the record before it is stored and handed on.
template <class Record, class Prepare, class Step>
void Restore(std::optional<Record> record, std::optional<Record>& current, Prepare prepare, Step step) {
  if (!record) return;
  prepare(*record);
  Direct(std::move(record), current, step);
}

template <class Record>
void NoFadeTime(Record& r) {
  r.fintime = 0;
}
template <class Record>
void NoFadeIn(Record& r) {
  r.isFadeIn = false;
}

}  // namespace

void DirectorCtrl::DirectCutElements() {
  DataLink& d = *dataLink;
  Direct(d.GetBackground(), bgInfo, [&](const auto& r) { BackGroundDirector(r); });
  Direct(d.GetEffBGMovePart(), bgmoveInfo, [&](const auto& r) { EffBGMovePartDirector(r.isEnable, r); });
  Direct(d.GetEffBGShade(), bgsInfo, [&](const auto& r) { EffBGShadeDirector(r.isEnable, r); });
  Direct(d.GetEffFGShade(), fgsInfo, [&](const auto& r) { EffFGShadeDirector(r.isEnable, r); });
  Direct(d.GetEffFGMoveShade(), fgmsInfo, [&](const auto& r) { EffFGMoveShadeDirector(r.isEnable, r); });
  Direct(d.GetEffMainViewShade(), mvsInfo, [&](const auto& r) { EffMainViewShadeDirector(r.isEnable, r); });
  Direct(d.GetEffAnime(), aniInfo, [&](const auto& r) { EffAnimeDirector(r.isEnable, r); });
  Direct(d.GetEffSDObj(), sdoInfo, [&](const auto& r) { EffSDObjDirector(r.isEnable, r); });
  Direct(d.GetEffCG(), cgInfo, [&](const auto& r) { EffCGDirector(r.isEnable, r); });
  Direct(d.GetEffMov(), efvInfo, [&](const auto& r) { EffMovDirector(r.isEnable, r); });
  Direct(d.GetFullScreenMov(), fsmInfo, [&](const auto& r) { FullScreenMovDirector(r.isEnable, r); });
  Direct(d.GetEffParticle(), parInfo, [&](const auto& r) { EffParticleDirector(r.isEnable, r.particleType); });
  Direct(d.GetSEBGM(), bgmInfo, [&](const auto& r) { SEBGMDirector(r.isEnable, r); });
  Direct(d.GetSEEff(), seInfo, [&](const auto& r) { SEEffDirector(r.isEnable, r); });
  Direct(d.GetSE2Eff(), se2Info, [&](const auto& r) { SE2EffDirector(r.isEnable, r); });
  Direct(d.GetCamera(), camInfo, [&](const auto& r) { CameraDirector(r.isEnable, r); });
  Direct(d.GetShake(), shkInfo, [&](const auto& r) { ShakeDirector(r.isEnable, r); });
  if (auto model = d.GetL2DModel()) L2DModelDirector(l2DM_Chara, *model);
}

void DirectorCtrl::RestoreCutElements() {
  DataLink& d = *dataLink;
  auto none = [](auto&) {};
  Restore(d.GetLastBackground(), bgInfo, NoFadeIn<directorBackGround>, [&](const auto& r) { BackGroundDirector(r); });
  Restore(d.GetLastEffBGMovePart(), bgmoveInfo, none, [&](const auto& r) { EffBGMovePartDirector(r.isEnable, r); });
  Restore(d.GetLastEffBGShade(), bgsInfo, NoFadeTime<directorEffBGShade>,
          [&](const auto& r) { EffBGShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffFGShade(), fgsInfo, NoFadeTime<directorEffFGShade>,
          [&](const auto& r) { EffFGShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffFGMoveShade(), fgmsInfo, NoFadeTime<directorEffFGMoveShade>,
          [&](const auto& r) { EffFGMoveShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffMainViewShade(), mvsInfo, NoFadeTime<directorEffMainViewShade>,
          [&](const auto& r) { EffMainViewShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffAnime(), aniInfo, NoFadeTime<directorEffAnime>,
          [&](const auto& r) { EffAnimeDirector(r.isEnable, r); });
  if (auto sdo = d.GetLastEffSDObj())
    Restore(std::move(sdo), sdoInfo, NoFadeTime<directorEffSDObj>, [&](const auto& r) { EffSDObjDirector(r.isEnable, r); });
  else
    Fade(effSDObjRes, 0, kAtOnce);
  if (auto cg = d.GetLastEffCG()) {
    Restore(std::move(cg), cgInfo, NoFadeIn<directorEffCG>, [&](const auto& r) { EffCGDirector(r.isEnable, r); });
  } else {
    Fade(effCGRes, 0, kAtOnce);
    Fade(effCGForFadeRes, 0, kAtOnce);
  }
  if (auto mov = d.GetLastEffMov(); mov && mov->loopEn)
    Direct(std::move(mov), efvInfo, [&](const auto& r) { EffMovDirector(r.isEnable, r); });
  Restore(d.GetLastFullScreenMov(), fsmInfo, [](directorFullScreenMov& r) { r.isEnable = false; },
          [&](const auto& r) { FullScreenMovDirector(false, r); });
  Restore(d.GetLastEffParticle(), parInfo, none, [&](const auto& r) { EffParticleDirector(r.isEnable, r.particleType); });
  Restore(d.GetLastSEBGM(), bgmInfo, NoFadeIn<directorSEBGM>, [&](const auto& r) { SEBGMDirector(r.isEnable, r); });
  if (auto se = d.GetLastSEEff(); se && se->loopEn)
    Direct(std::move(se), seInfo, [&](const auto& r) { SEEffDirector(r.isEnable, r); });
  if (auto se2 = d.GetLastSE2Eff(); se2 && se2->loopEn)
    Direct(std::move(se2), se2Info, [&](const auto& r) { SE2EffDirector(r.isEnable, r); });
  Restore(d.GetLastCamera(), camInfo, NoFadeTime<directorCamera>, [&](const auto& r) { CameraDirector(r.isEnable, r); });
  Restore(d.GetLastShake(), shkInfo, [](directorShake& r) { r.isEnable = false; },
          [&](const auto& r) { ShakeDirector(false, r); });
  L2DInit(d, l2DM_Chara);
}

}  // namespace koma::game
