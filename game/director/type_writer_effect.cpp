// TypeWriterEffect: the typing step, its speeds and the close after a finished line.
#include "game/director/type_writer_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/data/player/sys_setting_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"

namespace koma::game {
namespace {

using engine::Key;

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The player's speed settings are at least 1: a speed of 0 would never finish a line.
float SpeedSetting(SysSettingLink& settings, const char* name) {
  return static_cast<float>(std::max(1, settings.GetSysInfoByName(name)));
}

}  // namespace

void TypeWriterEffect::Reflect(engine::FieldVisitor& v) {
  v.Field("charsPerSecond", charsPerSecond);
  v.Field("isActive", isActive);
  v.Field("isTyping", isTyping);
  v.Field("autoMode", autoMode);
  v.Field("timer", timer);
  v.Field("timeFactor", timeFactor);
  v.Field("timeFactorUsed", timeFactorUsed);
  v.Field("timeFactorNormal", timeFactorNormal);
  v.Field("timeFactorPressCtrl", timeFactorPressCtrl);
  v.Field("timeFactorOnClick", timeFactorOnClick);
  v.Field("timeFactorAuto", timeFactorAuto);
  v.Field("pressCD", pressCD);
  v.Field("pressCDTime", pressCDTime);
  v.Field("showCD", showCD);
  v.Field("words", words);
  v.Field("keyEnterIdx", keyEnterIdx);
  v.Field("enterIdx", enterIdx);
}

void TypeWriterEffect::Start() {
  dataBase = scene().FindWithTag("DataBase");
  directorCtrl = FindDirectorRequests(scene());
  ReadSpeedSettings();
  timeFactor = timeFactorUsed = timeFactorNormal;

  toolkit::UIComponent* panel = UIPanelRootOf(gameObject());
  mText = TextBoardField(panel, "Text");
  words = mText ? mText->text() : std::string();
  IndexWords();
  if (mText) mText->SetText("");
  timer = 0;
  // Busy without typing until the first line arrives.
  isActive = true;

  toolkit::UIButton* board = TextBoardOf(panel);
  tipArrowFadeCtrl = board ? board->GetController("TipArrowFadeCtrl") : nullptr;
  SelectTipArrow("FadeOut");
}

void TypeWriterEffect::ReadSpeedSettings() {
  auto* settings = dataBase ? dataBase->GetComponent<SysSettingLink>() : nullptr;
  if (!settings) return;
  timeFactorNormal = SpeedSetting(*settings, pref_keys::kSliderTextVelo);
  timeFactorAuto = SpeedSetting(*settings, pref_keys::kSliderAutoTextVelo);
}

void TypeWriterEffect::OnStart() {
  ReadSpeedSettings();
  timeFactorOnClick = 4 * timeFactorNormal;
  timeFactor = timeFactorNormal;
  words = mText ? mText->text() : std::string();
  // The field keeps the whole line, laid out once, and shows ever more of it.
  if (mText) {
    mText->SetText(words);
    mText->Reveal(0);
  }
  IndexWords();
  enterIdx = 0;
  // A line normally starts with the timer at 0, set when the previous line became idle; a line
  // cut short by ForcedNonActive left it running, and the new line starts over all the same.
  timer = 0;
  isActive = true;
  isTyping = true;
}

void TypeWriterEffect::IndexWords() {
  charStarts_.clear();
  keyEnterIdx.clear();
  for (size_t i = 0; i < words.size(); ++i) {
    if (IsUtf8Continuation(words[i])) continue;
    if (words[i] == '\n') keyEnterIdx.push_back(static_cast<int>(charStarts_.size()));
    charStarts_.push_back(i);
  }
  charStarts_.push_back(words.size());
}

bool TypeWriterEffect::IsLineBreak(int character) const {
  return character >= 0 && character < WordsLength() && words[charStarts_[character]] == '\n';
}

size_t TypeWriterEffect::TypedBytes(int count) const {
  return charStarts_[static_cast<size_t>(std::clamp(count, 0, WordsLength()))];
}

void TypeWriterEffect::Update() {
  const engine::Input& input = engine().input;
  timeFactorUsed = input.GetKey(Key::kLeftCtrl) ? timeFactorPressCtrl : autoMode ? timeFactorAuto : timeFactorNormal;
  if (isActive && isTyping) TypingStep(static_cast<float>(engine().time.deltaTime));
}

void TypeWriterEffect::TypingStep(float deltaTime) {
  const engine::Input& input = engine().input;
  const int length = WordsLength();
  SelectTipArrow("FadeOut");

  if (CharsShown() > length) return Finish();
  if (mText) mText->Reveal(TypedBytes(CharsShown()));

  // Right after a line break the next character comes slowly; the pause ends with the next
  // character unless a click, Control or auto mode chose the speed.
  const int last = CharsShown() - 1;
  if (last >= 1) {
    const auto near = [this](float speed) { return std::fabs(timeFactor - speed) <= 0.1f; };
    if (IsLineBreak(last)) {
      timeFactor = timeFactorNormal / 10;
      pressCDTime = 0;
    } else if (!near(timeFactorOnClick) && !near(timeFactorPressCtrl) && !near(timeFactorAuto)) {
      timeFactor = timeFactorNormal;
    }
  }

  // Space reads on like Return, in the director as here.
  const bool clicked = input.GetMouseButtonDown(engine::MouseButton::kLeft) || input.GetKeyDown(Key::kReturn) ||
                       input.GetKeyDown(Key::kKeypadEnter) || input.GetKeyDown(Key::kSpace) ||
                       input.wheelDelta() < -0.1f;
  if (clicked && pressCDTime > pressCD) {
    timeFactor = timeFactorOnClick;
    pressCDTime = 0;
  }
  // The bar's skip button types as a held Control does; neither hurries a line the skip
  // stopped at.
  const bool skipping =
      (directorCtrl && directorCtrl->GetSkipMode()) || input.GetKey(Key::kLeftCtrl) || input.GetKey(Key::kRightCtrl);
  if (skipping && !(directorCtrl && directorCtrl->SkipStoppedAtUnread())) {
    timeFactor = timeFactorPressCtrl;
    pressCDTime = 0;
  }

  float speed = timeFactor;
  if (autoMode) {
    if (CharsShown() >= length) return Finish();
    // In auto mode the character before a line break comes five times slower instead.
    speed = IsLineBreak(CharsShown()) ? timeFactorAuto / 5 : timeFactorAuto;
    timeFactor = speed;
    pressCDTime = 0;
  }
  timer += speed * deltaTime;
  pressCDTime += deltaTime;

  if (keyEnterIdx.empty()) return;
  if (enterIdx == static_cast<int>(keyEnterIdx.size())) return Finish();
  const int lineBreak = keyEnterIdx[static_cast<size_t>(enterIdx)];
  if (CharsShown() - 1 >= lineBreak) {
    // Stop exactly after the line break, however far this frame's time reached.
    timer = static_cast<float>(lineBreak + 1) / charsPerSecond;
    ++enterIdx;
  }
}

void TypeWriterEffect::Finish() {
  Invoke([this] { OnFinish(); }, showCD);
  ShowTypedOut();
}

void TypeWriterEffect::ShowWhole() {
  if (!isTyping) return;
  ShowTypedOut();
  OnFinish();
}

void TypeWriterEffect::ShowTypedOut() {
  if (mText) mText->SetText(words);
  isTyping = false;
  SelectTipArrow("FadeIn");
}

void TypeWriterEffect::OnFinish() {
  isActive = false;
  timer = 0;
}

void TypeWriterEffect::SetAutoModeEn(bool setEnable) {
  autoMode = setEnable;
  if (directorCtrl) directorCtrl->SetAutoMode(setEnable);
}

void TypeWriterEffect::SelectTipArrow(const char* page) {
  if (tipArrowFadeCtrl) tipArrowFadeCtrl->SetSelectedPage(page);
}

}  // namespace koma::game
