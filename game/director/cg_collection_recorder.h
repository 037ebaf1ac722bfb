// What the CG step tells the player's records: that a CG has been shown, so the gallery
// unlocks it. The player-records link of the shared data object implements it; the director
// finds it there by this interface when it starts, and shows CGs without recording them when
// the scene has none.
#pragma once

#include <string>

namespace koma::game {

class CGCollectionRecorder {
 public:
  // Records the CG `CGName` as seen (stored once, however often it is shown).
  virtual void setCGCollInfo(const std::string& CGName) = 0;

 protected:
  ~CGCollectionRecorder() = default;
};

}  // namespace koma::game
