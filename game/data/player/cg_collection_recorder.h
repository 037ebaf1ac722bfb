// What the player's records take from the story's CG step: that a CG has been shown, so the
// gallery unlocks it. UserIOLink implements it; the director finds it on the shared data object
// by this interface when it starts, and shows CGs without recording them when the scene has
// none (tests put a recorder of their own there).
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
