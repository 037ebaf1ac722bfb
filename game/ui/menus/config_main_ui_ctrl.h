// ConfigMainUICtrl: the config panel "ConfigMainPanel" of the title and of the story (the UI
// roots only open and close it). Six sliders (button-sound, music, sound-effect and voice
// volume, text speed, auto-mode text speed), the resolution list, the full-screen check box,
// the rollback check box "CheckTipRollback" (off by default: the wheel then does what it always
// did; on, it rolls the story back and forward), the language list and the reset with its
// confirmation "ResetPanelMain". Beside the rollback box, "CheckTipSkipUnread" ("skip unread
// text", off by default: Control and the skip button stop at the first line not read yet; on,
// they skip those too). The self-voicing check box "CheckTipSelfVoicing" and the key V turn
// reading aloud on and off (off by default); the panel hands the switch and the UI's language
// to the engine's SpeechService when it starts and when they change. The rollback, skip and
// self-voicing switches live in the persistent key-value store (pref_keys::kRollbackEn,
// kSkipUnreadEn, kSelfVoicingEn) beside the nine settings of sysinfo.db; the reset removes them.
//
// Every change is stored at once in the settings (SysSettingLink on the object tagged
// "DataBase") under the control's own name; volumes reach the scene's audio sources at once.
// A slider dragged over several pointer events in one frame is stored, and plays its test
// sound, once at the end of that frame. A chosen resolution or full-screen mode is stored and
// applied to the window (fitted to the display); F11 and Alt+Return switch full screen the same
// way. The stored mode is applied once per run, by the first panel that starts, unless the
// play command was given a window of its own; when it opened the window where the last run
// left it, only a stored full screen is applied. A language choice goes to LangCtrl, which
// restarts the scene; the reset restores every default and restarts it.
//
// It sits on the UI panel's object, after SysSettingLink has started; the scene provides the
// audio sources tagged "BGM", "SE", "SE2", "CharaVoice", "ReplayVoice", "L2DM_<character>" and
// the object "Stage" (button sounds); any that is missing is skipped. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace koma::engine {
class AudioSource;
struct AudioClipData;
class GameObject;
}  // namespace koma::engine
namespace koma::toolkit {
class Controller;
class UIButton;
class UIComponent;
class UIList;
class UIObject;
class UISlider;
struct UIEvent;
}  // namespace koma::toolkit

namespace koma::game {

class SysSettingLink;

class ConfigMainUICtrl : public engine::Component {
  KOMA_COMPONENT(ConfigMainUICtrl)

 public:
  engine::GameObject* dataBase = nullptr;
  toolkit::UIComponent* panelOnDisp = nullptr;  // "ConfigMainPanel"
  toolkit::UISlider *sliderBtnVol = nullptr, *sliderBGMVol = nullptr, *sliderSEVol = nullptr, *sliderVoiceVol = nullptr,
                    *sliderTextVelo = nullptr, *sliderAutoTextVelo = nullptr;
  toolkit::UISlider* sliderInCtrl = nullptr;           // the slider being handled
  engine::AudioSource* audioSourceInCtrl = nullptr;    // the source it controls
  std::shared_ptr<engine::AudioClipData> volTestClip;  // "Sound/UISE/UI_VolTest"
  engine::AudioSource *BtnAudioSource = nullptr, *BGMAudioSource = nullptr, *SEAudioSource = nullptr,
                      *SE2AudioSource = nullptr, *CharaVoiceAudioSource = nullptr, *ReplayVoiceAudioSource = nullptr;
  std::vector<engine::AudioSource*> L2DVoiceAudioSource;  // each character's voice, in roster order
  // The resolution list: its controller "button" is "In" while the list is open.
  toolkit::UIComponent* dropdown = nullptr;
  toolkit::UIButton* btnDropdown = nullptr;
  toolkit::Controller* dropdownCtrl = nullptr;
  toolkit::UIList* resolutionList = nullptr;
  toolkit::UIObject* resolutionDisp = nullptr;
  toolkit::UIButton* checkTipFullScreen = nullptr;
  toolkit::Controller* checkTipFullScreenCtrl = nullptr;  // pages "on", "off"
  bool fullScreenEn = false;
  toolkit::UIButton* checkTipRollback = nullptr;
  toolkit::Controller* checkTipRollbackCtrl = nullptr;  // pages "on", "off"
  toolkit::UIButton* checkTipSkipUnread = nullptr;
  toolkit::Controller* checkTipSkipUnreadCtrl = nullptr;  // pages "on", "off"
  toolkit::UIButton* checkTipSelfVoicing = nullptr;
  toolkit::Controller* checkTipSelfVoicingCtrl = nullptr;  // pages "on", "off"
  // The language list stays on "In", so that every click on an item counts as a choice.
  toolkit::UIComponent* dropdownForLang = nullptr;
  toolkit::Controller* dropdownCtrlForLang = nullptr;
  toolkit::UIList* langList = nullptr;
  toolkit::UIObject* langDisp = nullptr;
  toolkit::UIButton* btnReset = nullptr;
  std::shared_ptr<toolkit::UIComponent> popPanel;  // "ResetPanelMain"
  toolkit::Controller* popPanelCtrl = nullptr;
  toolkit::UIButton *btnPopPanelOk = nullptr, *btnPopPanelReturn = nullptr;
  toolkit::UIObject* BGClickCheck = nullptr;  // closes the resolution list

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::FieldVisitor& v) override;
  void ReportState(engine::FieldVisitor& v) override;

  static constexpr double kPopPanelCloseDelay = 0.2;  // seconds after "Out"

 private:
  // One slider with what it controls: the audio source of a volume, none for a text speed.
  struct SliderBinding {
    toolkit::UISlider* slider = nullptr;
    engine::AudioSource* source = nullptr;
    bool pending = false;  // changed this frame; stored at the frame's end
  };

  void FindLinks();
  void FindPanelElements();
  void CreateResetPanel();
  void InitSliders();
  void BindSlider(toolkit::UISlider* slider, engine::AudioSource* source, bool isVolume);
  void OnSliderChanged(toolkit::UIEvent& event);
  void ApplyVolume(const SliderBinding& binding);
  void FollowVolumes(const SliderBinding& binding);
  void StorePendingSliders(bool withTestSound);
  void ShowSliderValue(toolkit::UISlider* slider);

  void InitResolutionList();
  void OnBtnDropArrow();
  void OnBGClickCheck();
  void OnResolutionItem(toolkit::UIEvent& event);
  void ResolutionSelect(toolkit::UIObject* clickedItem);
  bool ResolutionListOpen() const;

  void InitFullScreenCheck();
  void OnCheckTipFullScreen();
  void SetFullScreen(bool on);
  void ShowFullScreenCheck();
  void ApplyStoredScreenOncePerRun();

  void InitRollbackCheck();
  void OnCheckTipRollback();
  bool RollbackEn() const;

  void InitSkipUnreadCheck();
  void OnCheckTipSkipUnread();
  void InitSelfVoicingCheck();
  void OnCheckTipSelfVoicing();
  void SetSelfVoicing(bool on);
  bool TypingIntoField() const;
  bool SelfVoicingEn() const;

  void InitLangList();
  void ShowLangInUse();
  void OnLangItem(toolkit::UIEvent& event);
  void LangSelect(toolkit::UIObject* clickedItem);

  void OnBtnReset();
  void OnResetOk();
  void OnResetReturn();

  int Stored(const char* name) const;
  void Store(const char* name, int value);

  SysSettingLink* settings_ = nullptr;
  std::vector<SliderBinding> sliders_;
};

}  // namespace koma::game
