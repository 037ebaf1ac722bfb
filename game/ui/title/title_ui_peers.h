// The components of the title scene that the title's controllers call besides the player
// records, each as the small interface of the operations it uses. The CG gallery
// (CGMainUICtrl) sits on the title's UI object beside them, as does the slot grid, reached
// through SaveGridPanel (game/ui/ingame/ingame_ui_peers.h). Each is found by its interface
// (FindComponentAs); one that is not there is skipped.
#pragma once

namespace koma::game {

// The CG gallery (CGMainUICtrl).
class CGDisplayPanel {
 public:
  virtual void CloseCGDisplayFunc() = 0;  // closes the CG viewer, whether or not it is open

 protected:
  ~CGDisplayPanel() = default;
};

}  // namespace koma::game
