// ReadingCursor: the start of a pass and the bounds of the scroll-back view.
#include "game/director/reading_cursor.h"

namespace koma::game {

void ReadingCursor::StartPass(float seconds, float elapsed) {
  passMode = true;
  passModetime = elapsed;
  passModeCD = seconds;
}

void ReadingCursor::ScrollBy(bool up, int current) {
  currTextNo = current;
  textNoRolling += up ? -1 : 1;
  textNoForRoll = currTextNo + textNoRolling;
  if (textNoForRoll < 0) {
    textNoForRoll = 0;
    ++textNoRolling;
  }
  if (textNoForRoll > currTextNo) {
    textNoForRoll = currTextNo;
    --textNoRolling;
  }
}

}  // namespace koma::game
