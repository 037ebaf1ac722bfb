// SceneBoardGate: the scene title board and the rewarded video it brings, as one state. A scene
// marker puts the board up, asking for a video at most scene starts; the board is passed once
// its entry transitions end; a video still due then pauses the story until no video shows and
// the story may go on (the reward granted, a failure reported as rewarded, or a video shown
// again to a player who had it before).
//
// The offer to a player reaching a scene for the first time opens only once a video has
// loaded: a video that cannot come (no service, a failed load, which the ad component reports
// as rewarded) is never offered, and the story goes on without a flash of the offer.
//
// The data model's flags `sceneInfoIn` (a board is up), `isADon` (a video is due) and
// `isAllSysPause` (the story waits for it) are views of one phase, changed only by On(): they
// are not independent, since the pause comes only after the board has gone and ends with the
// video. `isADCanBeSkiped` stays apart: it is the answer to the offer, set when the video is
// offered or shown, and keeps its last value after the phase has moved on.
//
// The ad component (GGAdCtrl) lives as long as the director (director_ctrl.h says why). Main
// thread only.
#pragma once

#include "game/shell/ads/gg_ad_ctrl.h"

namespace koma::game {

class DirectorThemeUIRoot;

class SceneBoardGate {
 public:
  enum class Phase {
    kReading,     // no board, no video due
    kBoard,       // a board is up; no video is due
    kBoardAdDue,  // a board is up and a video is due once it has gone
    kAdDue,       // the board has gone and a video is due: the pause begins next frame
    kAdPause,     // the story waits for the video
  };
  enum class Event { kBoardShown, kAdAsked, kBoardPassed, kPauseBegun, kAdReleased };

  // The one transition of the phase.
  void On(Event event);
  Phase phase() const { return phase_; }

  bool sceneInfoIn() const { return phase_ == Phase::kBoard || phase_ == Phase::kBoardAdDue; }
  bool isADon() const { return phase_ == Phase::kBoardAdDue || phase_ == Phase::kAdDue || phase_ == Phase::kAdPause; }
  bool isAllSysPause() const { return phase_ == Phase::kAdPause; }
  bool isADCanBeSkiped() const { return isADCanBeSkiped_; }

  void Link(GGAdCtrl* ads) { ads_ = ads; }
  bool hasAds() const { return ads_ != nullptr; }

  // Asks the ad component (when there is one) for a video, due once the board has gone.
  void AskForAd();
  // The per-frame ad pause: true while the story waits for a video; `ui` closes the offer when
  // the wait ends.
  bool StepAdPause(DirectorThemeUIRoot* ui);
  // The video due once the board has gone: offered to a player reaching the scene for the
  // first time (their answer awaited), shown at once to one who had it before. True when the
  // offer opened now; a first visit's offer waits for a loaded video (OfferWhenReady).
  bool OfferAd(bool firstVisit, DirectorThemeUIRoot* ui);
  // During the pause: opens the offer waiting for a video once one has loaded; true when it
  // opened now.
  bool OfferWhenReady(DirectorThemeUIRoot* ui);
  // A rewarded video is on screen.
  bool videoShowing() const { return ads_ && ads_->CheckAdsShowed(); }
  // The offer's OK: shows the video when one is loaded, else asks for one again.
  void AcceptAd();

 private:
  Phase phase_ = Phase::kReading;
  bool isADCanBeSkiped_ = false;
  bool offerPending_ = false;  // a first visit's offer waits for a loaded video
  bool offerOpen_ = false;     // the offer is up
  GGAdCtrl* ads_ = nullptr;
};

}  // namespace koma::game
