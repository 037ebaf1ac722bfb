// ReadingCursor: where the reader is and what moves them on: the cut numbers (the current cut,
// the one the last advance reached, the furthest reached, a pending jump), the scroll-back view
// of the text board by text number, and the timers of skipping, auto mode and timed passes.
// Plain values under the data model's names, which the director's steps change; the few rules
// of their own (the scroll-back's bounds, the start of a pass) are here.
#pragma once

namespace koma::game {

struct ReadingCursor {
  // Skip, auto mode and passes.
  float pressKeyCDtime = 0;
  float pressEnterCD = 0;  // nothing changes it: a held skip key tries to advance every frame
  bool skipMode = false;   // the bar's skip button is lit: the story skips as with Control held
  // The skip came to an unread line the player's setting does not skip; it stays stopped until
  // Control is let go and the skip button is unlit.
  bool skipStoppedAtUnread = false;
  bool autoMode = false;
  float autoModeCDtime = 0;
  float autoModeCD = 0.8f;
  bool passMode = false;
  float passModetime = 0;
  float passModeCD = 0;
  bool FreshDialogEn = false;      // the typewriter was idle when last asked
  bool isForcedNonActive = false;  // the current cut shows no typed line (scene or pass marker)

  // Cuts.
  bool intoNewCut = false;
  int lastCutNo = 0;
  int cutNoNow = 0;
  int cutNoPrev = 0;

  // The scroll-back view: it shows text number textNoForRoll, textNoRolling (0 or negative)
  // from the current one, currTextNo as taken at the last scroll.
  int textNoRolling = 0;
  int currTextNo = 0;
  int textNoForRoll = 0;

  // A jump pending within an advance or restore; the first restore of the scene.
  bool isGoToCut = false;
  bool isGameInit = false;
  int cutNoGoto = 0;

  // A timed pass of `seconds` (of the pass timer) starting at `elapsed`.
  void StartPass(float seconds, float elapsed = 0);
  // The view one line earlier (`up`) or later, kept within 0 and `current`.
  void ScrollBy(bool up, int current);
  // The view shows the current line.
  bool AtCurrentLine() const { return textNoForRoll >= currTextNo; }
};

}  // namespace koma::game
