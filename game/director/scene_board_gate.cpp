// SceneBoardGate: the phase's transitions and the ad component's polls.
#include "game/director/scene_board_gate.h"

#include "game/ui/ingame/director_theme_ui_root.h"

namespace koma::game {
namespace {

using Phase = SceneBoardGate::Phase;
using Event = SceneBoardGate::Event;

// A board shown during the pause cannot happen: the pause stops every advance, and the story
// reaches a scene marker only by advancing or restoring. It would end the pause here.
Phase Next(Phase phase, Event event, bool adDue, bool boardUp) {
  switch (event) {
    case Event::kBoardShown: return adDue ? Phase::kBoardAdDue : Phase::kBoard;
    case Event::kAdAsked: return boardUp ? Phase::kBoardAdDue : Phase::kAdDue;
    case Event::kBoardPassed:
      if (phase == Phase::kBoard) return Phase::kReading;
      return phase == Phase::kBoardAdDue ? Phase::kAdDue : phase;
    case Event::kPauseBegun: return phase == Phase::kAdDue ? Phase::kAdPause : phase;
    case Event::kAdReleased: return phase == Phase::kAdPause ? Phase::kReading : phase;
  }
  return phase;
}

}  // namespace

void SceneBoardGate::On(Event event) { phase_ = Next(phase_, event, isADon(), sceneInfoIn()); }

void SceneBoardGate::AskForAd() {
  if (!ads_) return;
  On(Event::kAdAsked);
  ads_->PrepareAds();
}

bool SceneBoardGate::StepAdPause(DirectorThemeUIRoot* ui) {
  if (isADon() && !sceneInfoIn()) {
    On(Event::kPauseBegun);
    if (!isADCanBeSkiped_) isADCanBeSkiped_ = !ads_ || ads_->CheckAdsRewarded();
    if (!videoShowing() && isADCanBeSkiped_) {
      On(Event::kAdReleased);
      offerPending_ = false;
      if (offerOpen_ && ui) ui->CloseADsPopPanel();
      offerOpen_ = false;
    }
  }
  return isAllSysPause();
}

bool SceneBoardGate::OfferAd(bool firstVisit, DirectorThemeUIRoot* ui) {
  if (!isADon() || !ads_ || ads_->CheckAdsShowed()) return false;
  if (firstVisit) {
    isADCanBeSkiped_ = false;
    offerPending_ = true;
    return OfferWhenReady(ui);
  }
  ads_->ShowAds();
  isADCanBeSkiped_ = true;
  return false;
}

bool SceneBoardGate::OfferWhenReady(DirectorThemeUIRoot* ui) {
  if (!offerPending_ || !ads_ || !ads_->CheckAdsPrepared()) return false;
  offerPending_ = false;
  offerOpen_ = true;
  if (ui) ui->CallADsPopPanel();
  return true;
}

void SceneBoardGate::AcceptAd() {
  if (!ads_) return;
  if (ads_->CheckAdsPrepared()) ads_->ShowAds();
  else ads_->RePrepareAds();
}

}  // namespace koma::game
