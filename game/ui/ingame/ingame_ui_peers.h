// The components of the story scene that the in-game UI root (DirectorThemeUIRoot) calls
// besides the director and the player records, each as the small interface of the operations
// it uses. The scene switch (SceneSwitchCtrl) sits on the object tagged "DataBase"; the
// backlog (DirectorReviewMainCtrl) and the save grid (LoadMainLoadCtrl) on the UI root's own
// object. Each is found by its interface (FindComponentAs); one that is not there is skipped.
#pragma once

namespace koma::game {

// The switch from the story to the title scene (SceneSwitchCtrl).
class OpThemeSceneSwitch {
 public:
  virtual void SelectOpThemeScene() = 0;

 protected:
  ~OpThemeSceneSwitch() = default;
};

// The backlog panel (DirectorReviewMainCtrl).
class ReviewTextPanel {
 public:
  virtual void ReviewTextInit() = 0;  // fills the backlog at its last page

 protected:
  ~ReviewTextPanel() = default;
};

// The save grid (LoadMainLoadCtrl).
class SaveGridPanel {
 public:
  virtual void ResetScrollPaneForGirdList() = 0;  // scrolls the grid to its top

 protected:
  ~SaveGridPanel() = default;
};

}  // namespace koma::game
