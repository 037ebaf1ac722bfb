// TypeWriterEffect: types the line on the text board out character by character.
//
// The speed, in characters per second, is the player's reading speed (setting
// "SliderTextVelo"), four times that after a click, Return, Space or a wheel turn towards the
// player, 180 while a Control key is held (or the skip button is lit) unless the director says
// the skip stopped at an unread line, and the auto-mode speed ("SliderAutoTextVelo")
// in auto mode; after every line break the next character comes at a tenth of the reading speed unless a click, Control
// or auto mode chose the speed. A line is never typed past a line break in one frame, and the text after the last line
// break is shown at once. When the line is complete the "next" arrow shows (page "FadeIn" of the board's
// "TipArrowFadeCtrl") and the typewriter stays busy for `showCD` (0.15 s) more; isEnable() tells the director whether
// it is busy. Characters are Unicode code points; a colour tag of the rich-text markup takes
// its characters' typing time but is never shown cut in half. The "Text" field holds the whole
// line, laid out once, and is told each frame how much of it to reveal.
//
// It sits on the story scene's UI object beside DirectorTextCtrl and DirectorThemeUIRoot and
// reads the settings through the SysSettingLink of the object tagged "DataBase". Per-frame
// work only; main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace koma::engine {
class GameObject;
}
namespace koma::toolkit {
class Controller;
class UIText;
}  // namespace koma::toolkit

namespace koma::game {

class DirectorRequests;

class TypeWriterEffect : public engine::Component {
  KOMA_COMPONENT(TypeWriterEffect)

 public:
  engine::GameObject* dataBase = nullptr;
  DirectorRequests* directorCtrl = nullptr;
  float charsPerSecond = 1;  // characters shown = charsPerSecond × timer
  bool isActive = false;     // typing, or completed less than showCD ago
  bool isTyping = false;
  bool autoMode = false;
  float timer = 0;
  float timeFactor = 35;      // current typing speed
  float timeFactorUsed = 35;  // the speed TypeSpeed() reports
  float timeFactorNormal = 35;
  float timeFactorPressCtrl = 180;
  float timeFactorOnClick = 120;
  float timeFactorAuto = 35;
  float pressCD = 0.03f;  // minimum time between two clicks that speed typing up
  float pressCDTime = 0;  // time since the last speed change by click, Control, line break or auto mode
  float showCD = 0.15f;   // delay between completing a line and becoming idle
  std::string words;      // the whole line being typed
  toolkit::UIText* mText = nullptr;
  toolkit::Controller* tipArrowFadeCtrl = nullptr;
  std::vector<int> keyEnterIdx;  // character positions of the line breaks in words, ascending
  int enterIdx = 0;              // how many of them have been passed

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  // Starts typing the text that "Text" holds now.
  void OnStart();
  bool isEnable() const { return isActive; }
  // Idle at once: typing stops where it is.
  void ForcedNonActive() { isActive = false; }
  // The line being typed shown whole and idle at once, without the arrow's delay (the fast skip
  // of lines already read); nothing changes once the line is typed out.
  void ShowWhole();
  void SetAutoModeEn(bool setEnable);
  bool GetAutoModeState() const { return autoMode; }
  float TypeSpeed() const { return timeFactorUsed; }

 private:
  void ReadSpeedSettings();
  void TypingStep(float deltaTime);
  void Finish();
  void ShowTypedOut();  // the whole line on the field and the arrow shown
  void OnFinish();
  void SelectTipArrow(const char* page);
  // Characters of `words` shown for a typing progress of `timer`.
  int CharsShown() const { return static_cast<int>(charsPerSecond * timer); }
  int WordsLength() const { return static_cast<int>(charStarts_.size()) - 1; }
  bool IsLineBreak(int character) const;
  // The bytes of `words` that its first `count` characters take.
  size_t TypedBytes(int count) const;
  void IndexWords();

  std::vector<size_t> charStarts_{0};  // byte offset of each character of words, and the end
};

}  // namespace koma::game
