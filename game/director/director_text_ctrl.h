// DirectorTextCtrl: the text board at the bottom of the story screen. It puts the speaker's
// name and a line on the board, either to be typed out by the TypeWriterEffect beside it or at
// once (the director's scroll-back, whose earlier lines carry a colour tag), empties the board,
// and turns a click on the board into an advance request to the director, which refuses it
// while a line is typed.
//
// It sits on the story scene's UI object with the UI panel that shows the board. When the
// board has an element "NameBoard" (the plate behind the name) it is shown only while there is
// a name. The line and the name shrink to fit their fields (toolkit::TextAutoSize::kShrink).
// Main thread only; no per-frame work.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace koma::engine {
class GameObject;
}
namespace koma::toolkit {
class UIButton;
class UIComponent;
class UIText;
}  // namespace koma::toolkit

namespace koma::game {

class DirectorRequests;
class TypeWriterEffect;

class DirectorTextCtrl : public engine::Component {
  KOMA_COMPONENT(DirectorTextCtrl)

 public:
  engine::GameObject* dataBase = nullptr;
  DirectorRequests* directorCtrl = nullptr;
  TypeWriterEffect* typeWriterCtrl = nullptr;
  toolkit::UIComponent* panelOnDisp = nullptr;   // "DirectorText"
  toolkit::UIButton* btnDirectorText = nullptr;  // "DirectorText" as a button
  toolkit::UIText* textField = nullptr;          // "Text"
  toolkit::UIText* nameField = nullptr;          // "Name"

  void Start() override;

  // Shows the name and has the typewriter type the line.
  void DirectorTextInput(const std::string& charaName, const std::string& directorText);
  // Shows the name and the line at once.
  void DirectorTextInputImmediately(const std::string& charaName, const std::string& directorText);
  void DirectorTextClear();

 private:
  void ShowName(const std::string& charaName);
  void OnClickDirectorText();
};

}  // namespace koma::game
