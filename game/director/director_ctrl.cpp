// DirectorCtrl: the fields it reports, under the data model's names and in its order, from the
// parts that keep them.
#include "game/director/director_ctrl.h"

#include "engine/core/fields.h"

namespace koma::game {
namespace {

// A flag the director derives from a part's state: reported, never loaded into.
void Derived(engine::FieldVisitor& v, const char* name, bool value) { v.Field(name, value); }

}  // namespace

// Each member is handed over by reference, so a visitor that loads can write straight into the
// part that owns it; values a part works out for itself go through Derived instead.
void DirectorCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("passMode", reading_.passMode);
  v.Field("movCanBeSkiped", movCanBeSkiped_);
  v.Field("timeScaleFactorForFade", timing_.timeScaleFactorForFade);
  v.Field("timeScaleFactorForBGFixFade", timing_.timeScaleFactorForBGFixFade);
  v.Field("timeScaleFactorForNonBGFixFade", timing_.timeScaleFactorForNonBGFixFade);
  // Multiplies a record's fintime for camera and gliding-object moves: a fintime of 2 with a
  // factor of 0.5 gives a move of 1.
  v.Field("timeFactor", timing_.timeFactor);
  v.Field("fadeOutTime", timing_.fadeOutTime);
  v.Field("bgmFadeOut", sound_.fades_.bgmFadeOut);
  v.Field("bgmFadeIn", sound_.fades_.bgmFadeIn);
  v.Field("isPlayingOP", isPlayingOP_);
  // True while no CG is shown. EffCGDirector reads it for a fading CG: false cross-fades from the
  // old picture, true fades up from alpha 0.
  v.Field("isCGFin", isCGFin_);
  Derived(v, "isAllSysPause", gate_.isAllSysPause());
  v.Field("pressKeyCDtime", reading_.pressKeyCDtime);
  v.Field("pressEnterCD", reading_.pressEnterCD);
  v.Field("skipMode", reading_.skipMode);
  // A plain member of the cursor, yet passed by value, so loading cannot change it, unlike
  // skipMode above.
  Derived(v, "skipStoppedAtUnread", reading_.skipStoppedAtUnread);
  v.Field("autoMode", reading_.autoMode);
  v.Field("autoModeCDtime", reading_.autoModeCDtime);
  v.Field("autoModeCD", reading_.autoModeCD);
  v.Field("passModetime", reading_.passModetime);
  v.Field("passModeCD", reading_.passModeCD);
  v.Field("FreshDialogEn", reading_.FreshDialogEn);
  Derived(v, "sceneInfoIn", gate_.sceneInfoIn());
  v.Field("isForcedNonActive", reading_.isForcedNonActive);
  v.Field("sceneInfoWaitingTimeInit", sceneInfoWaitingTimeInit_);
  v.Field("sceneInfoWaitingTime", sceneInfoWaitingTime_);
  v.Field("bgmFadeInc", sound_.fades_.bgmFadeInc);
  v.Field("seFadeOut", sound_.fades_.seFadeOut);
  v.Field("seFadeInc", sound_.fades_.seFadeInc);
  // The ending reports its own fields at this point; moving the call would change the reported
  // order.
  ending_.Reflect(v);
  v.Field("intoNewCut", reading_.intoNewCut);
  v.Field("lastCutNo", reading_.lastCutNo);
  v.Field("cutNoNow", reading_.cutNoNow);
  v.Field("cutNoPrev", reading_.cutNoPrev);
  v.Field("textNoRolling", reading_.textNoRolling);
  v.Field("currTextNo", reading_.currTextNo);
  v.Field("textNoForRoll", reading_.textNoForRoll);
  v.Field("isGoToCut", reading_.isGoToCut);
  v.Field("isGameInit", reading_.isGameInit);
  v.Field("cutNoGoto", reading_.cutNoGoto);
  // With sceneInfoIn, this decides isStoryPaused: isADon true and sceneInfoIn false means paused.
  Derived(v, "isADon", gate_.isADon());
  Derived(v, "isADCanBeSkiped", gate_.isADCanBeSkiped());
}

}  // namespace koma::game
