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
  Direct(d.GetBackground(), records_.bgInfo, [&](const auto& r) { BackGroundDirector(r); });
  Direct(d.GetEffBGMovePart(), records_.bgmoveInfo, [&](const auto& r) { EffBGMovePartDirector(r.isEnable, r); });
  Direct(d.GetEffBGShade(), records_.bgsInfo, [&](const auto& r) { EffBGShadeDirector(r.isEnable, r); });
  Direct(d.GetEffFGShade(), records_.fgsInfo, [&](const auto& r) { EffFGShadeDirector(r.isEnable, r); });
  Direct(d.GetEffFGMoveShade(), records_.fgmsInfo, [&](const auto& r) { EffFGMoveShadeDirector(r.isEnable, r); });
  Direct(d.GetEffMainViewShade(), records_.mvsInfo, [&](const auto& r) { EffMainViewShadeDirector(r.isEnable, r); });
  Direct(d.GetEffAnime(), records_.aniInfo, [&](const auto& r) { EffAnimeDirector(r.isEnable, r); });
  Direct(d.GetEffSDObj(), records_.sdoInfo, [&](const auto& r) { EffSDObjDirector(r.isEnable, r); });
  Direct(d.GetEffCG(), records_.cgInfo, [&](const auto& r) { EffCGDirector(r.isEnable, r); });
  Direct(d.GetEffMov(), records_.efvInfo, [&](const auto& r) { EffMovDirector(r.isEnable, r); });
  Direct(d.GetFullScreenMov(), records_.fsmInfo, [&](const auto& r) { FullScreenMovDirector(r.isEnable, r); });
  Direct(d.GetEffParticle(), records_.parInfo, [&](const auto& r) { EffParticleDirector(r.isEnable, r.particleType); });
  Direct(d.GetSEBGM(), records_.bgmInfo, [&](const auto& r) { SEBGMDirector(r.isEnable, r); });
  Direct(d.GetSEEff(), records_.seInfo, [&](const auto& r) { SEEffDirector(r.isEnable, r); });
  Direct(d.GetSE2Eff(), records_.se2Info, [&](const auto& r) { SE2EffDirector(r.isEnable, r); });
  Direct(d.GetCamera(), records_.camInfo, [&](const auto& r) { CameraDirector(r.isEnable, r); });
  Direct(d.GetShake(), records_.shkInfo, [&](const auto& r) { ShakeDirector(r.isEnable, r); });
  if (auto model = d.GetL2DModel()) L2DModelDirector(l2DM_Chara, *model);
}

void DirectorCtrl::RestoreCutElements() {
  DataLink& d = *dataLink;
  auto none = [](auto&) {};
  Restore(d.GetLastBackground(), records_.bgInfo, NoFadeIn<directorBackGround>,
          [&](const auto& r) { BackGroundDirector(r); });
  Restore(d.GetLastEffBGMovePart(), records_.bgmoveInfo, none,
          [&](const auto& r) { EffBGMovePartDirector(r.isEnable, r); });
  Restore(d.GetLastEffBGShade(), records_.bgsInfo, NoFadeTime<directorEffBGShade>,
          [&](const auto& r) { EffBGShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffFGShade(), records_.fgsInfo, NoFadeTime<directorEffFGShade>,
          [&](const auto& r) { EffFGShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffFGMoveShade(), records_.fgmsInfo, NoFadeTime<directorEffFGMoveShade>,
          [&](const auto& r) { EffFGMoveShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffMainViewShade(), records_.mvsInfo, NoFadeTime<directorEffMainViewShade>,
          [&](const auto& r) { EffMainViewShadeDirector(r.isEnable, r); });
  Restore(d.GetLastEffAnime(), records_.aniInfo, NoFadeTime<directorEffAnime>,
          [&](const auto& r) { EffAnimeDirector(r.isEnable, r); });
  if (auto sdo = d.GetLastEffSDObj())
    Restore(std::move(sdo), records_.sdoInfo, NoFadeTime<directorEffSDObj>,
            [&](const auto& r) { EffSDObjDirector(r.isEnable, r); });
  else Fade(stage_.effSDObjRes, 0, kAtOnce);
  if (auto cg = d.GetLastEffCG()) {
    Restore(std::move(cg), records_.cgInfo, NoFadeIn<directorEffCG>,
            [&](const auto& r) { EffCGDirector(r.isEnable, r); });
  } else {
    Fade(stage_.effCGRes, 0, kAtOnce);
    Fade(stage_.effCGForFadeRes, 0, kAtOnce);
  }
  if (auto mov = d.GetLastEffMov(); mov && mov->loopEn)
    Direct(std::move(mov), records_.efvInfo, [&](const auto& r) { EffMovDirector(r.isEnable, r); });
  Restore(
      d.GetLastFullScreenMov(), records_.fsmInfo, [](directorFullScreenMov& r) { r.isEnable = false; },
      [&](const auto& r) { FullScreenMovDirector(false, r); });
  Restore(d.GetLastEffParticle(), records_.parInfo, none,
          [&](const auto& r) { EffParticleDirector(r.isEnable, r.particleType); });
  Restore(d.GetLastSEBGM(), records_.bgmInfo, NoFadeIn<directorSEBGM>,
          [&](const auto& r) { SEBGMDirector(r.isEnable, r); });
  if (auto se = d.GetLastSEEff(); se && se->loopEn)
    Direct(std::move(se), records_.seInfo, [&](const auto& r) { SEEffDirector(r.isEnable, r); });
  if (auto se2 = d.GetLastSE2Eff(); se2 && se2->loopEn)
    Direct(std::move(se2), records_.se2Info, [&](const auto& r) { SE2EffDirector(r.isEnable, r); });
  Restore(d.GetLastCamera(), records_.camInfo, NoFadeTime<directorCamera>,
          [&](const auto& r) { CameraDirector(r.isEnable, r); });
  Restore(
      d.GetLastShake(), records_.shkInfo, [](directorShake& r) { r.isEnable = false; },
      [&](const auto& r) { ShakeDirector(false, r); });
  L2DInit(d, l2DM_Chara);
}

}  // namespace koma::game
