// ConfigMainUICtrl: start-up, the sliders, the two lists, the full-screen check box and the reset.
#include "game/ui/menus/config_main_ui_ctrl.h"

#include <array>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/characters/l2d_chara_define.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_language_define.h"
#include "game/data/player/sys_resolution_define.h"
#include "game/data/player/sys_setting_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/shell/lang_ctrl.h"
#include "game/shell/shell_peers.h"
#include "game/ui/menus/screen_mode.h"
#include "services/speech/speech_service.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/widgets/ui_list.h"
#include "toolkit/widgets/ui_slider.h"

namespace koma::game {
namespace {

constexpr const char* kVolTestClip = "Sound/UISE/UI_VolTest";
constexpr float kTextVeloMax = 100;

// A check box's look: its tick shown on "on".
void ShowCheck(toolkit::Controller* checkTipCtrl, bool on) {
  if (checkTipCtrl) checkTipCtrl->SetSelectedPage(on ? "on" : "off");
}

// A switch of the key-value store: missing or 0 is off.
bool SwitchOn(const engine::KeyValueStore& prefs, const char* key) { return prefs.GetInt(key, 0) != 0; }

// Turns the switch `key` over and shows it on its check box.
void FlipSwitch(engine::KeyValueStore& prefs, const char* key, toolkit::Controller* checkTipCtrl) {
  prefs.SetInt(key, SwitchOn(prefs, key) ? 0 : 1);
  ShowCheck(checkTipCtrl, SwitchOn(prefs, key));
}

engine::AudioSource* SourceOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}

template <class T>
T* ChildAs(toolkit::UIObject* parent, const char* path) {
  return parent ? dynamic_cast<T*>(parent->FindChild(path)) : nullptr;
}

// Slider values are stored as whole numbers, halves to the even neighbour.
int Rounded(float value) { return int(std::nearbyint(value)); }

// The list's items made again from its template, one per table entry, each named by its text
// and keeping it as its data: the panel shows exactly the texts the tables know.
template <size_t N>
void FillList(toolkit::UIList* list, const std::array<const char*, N>& entries) {
  if (!list) return;
  list->RemoveChildren();
  for (const char* entry : entries)
    if (auto item = list->AddItemFromTemplate()) {
      item->name = entry;  // each item is found by its text
      item->SetText(entry);
      item->data = entry;
    }
}

// The index of `text` in the table, or -1.
template <size_t N>
int IndexIn(const std::array<const char*, N>& entries, const std::string& text) {
  for (size_t i = 0; i < N; ++i)
    if (text == entries[i]) return int(i);
  return -1;
}

}  // namespace

void ConfigMainUICtrl::Reflect(engine::FieldVisitor& v) { v.Field("fullScreenEn", fullScreenEn); }

// The rollback and self-voicing switches are the key-value store's, not a field a scene file could set.
void ConfigMainUICtrl::ReportState(engine::FieldVisitor& v) {
  bool rollback = RollbackEn();
  v.Field("rollbackEn", rollback);
  bool skipUnread = SwitchOn(engine().prefs, pref_keys::kSkipUnreadEn);
  v.Field("skipUnreadEn", skipUnread);
  bool selfVoicing = SelfVoicingEn();
  v.Field("selfVoicingEn", selfVoicing);
}

void ConfigMainUICtrl::Start() {
  FindLinks();
  FindPanelElements();
  CreateResetPanel();
  InitSliders();
  InitResolutionList();
  InitFullScreenCheck();
  InitRollbackCheck();
  InitSkipUnreadCheck();
  InitLangList();
  InitSelfVoicingCheck();
  if (btnReset) btnReset->onClick.Add(this, &ConfigMainUICtrl::OnBtnReset);
  ApplyStoredScreenOncePerRun();
}

void ConfigMainUICtrl::Update() {
  const engine::Input& input = engine().input;
  const bool alt = input.GetKey(engine::Key::kLeftAlt) || input.GetKey(engine::Key::kRightAlt);
  if (input.GetKeyDown(engine::Key::kF11) || (alt && input.GetKeyDown(engine::Key::kReturn)))
    SetFullScreen(!fullScreenEn);
  if (input.GetKeyDown(engine::Key::kV) && !TypingIntoField()) SetSelfVoicing(!SelfVoicingEn());
}

void ConfigMainUICtrl::LateUpdate() { StorePendingSliders(true); }

// A scene that ends in the frame of a drag (a restart) keeps the value all the same; its
// sources are going, so no test sound.
void ConfigMainUICtrl::OnDestroy() { StorePendingSliders(false); }

int ConfigMainUICtrl::Stored(const char* name) const { return settings_ ? settings_->GetSysInfoByName(name) : 0; }

void ConfigMainUICtrl::Store(const char* name, int value) {
  if (settings_) settings_->UpdateSysInfoByName(name, value);
}

// --- Start-up ---

void ConfigMainUICtrl::FindLinks() {
  engine::Scene& s = scene();
  dataBase = s.FindWithTag("DataBase");
  settings_ = dataBase ? dataBase->GetComponent<SysSettingLink>() : nullptr;
  BtnAudioSource = SourceOf(s.Find("Stage"));
  BGMAudioSource = SourceOf(s.FindWithTag("BGM"));
  SEAudioSource = SourceOf(s.FindWithTag("SE"));
  SE2AudioSource = SourceOf(s.FindWithTag("SE2"));
  CharaVoiceAudioSource = SourceOf(s.FindWithTag("CharaVoice"));
  ReplayVoiceAudioSource = SourceOf(s.FindWithTag("ReplayVoice"));
  L2DVoiceAudioSource.clear();
  for (const std::string& chara : L2DCharaDefine::Of(engine()).CHARA)
    L2DVoiceAudioSource.push_back(SourceOf(s.FindWithTag("L2DM_" + chara)));
  for (engine::AudioSource* source : {BGMAudioSource, SEAudioSource, BtnAudioSource, CharaVoiceAudioSource})
    if (source && !volTestClip) volTestClip = source->LoadClip(kVolTestClip);
}

void ConfigMainUICtrl::FindPanelElements() {
  toolkit::UIComponent* root = UIPanelRootOf(gameObject());
  panelOnDisp = ChildAs<toolkit::UIComponent>(root, "ConfigMainPanel");
  BGClickCheck = panelOnDisp ? panelOnDisp->GetChild("BGClickCheck") : nullptr;
  sliderBtnVol = ChildAs<toolkit::UISlider>(panelOnDisp, "SliderBtnVol");
  sliderBGMVol = ChildAs<toolkit::UISlider>(panelOnDisp, "SliderBGMVol");
  sliderSEVol = ChildAs<toolkit::UISlider>(panelOnDisp, "SliderSEVol");
  sliderVoiceVol = ChildAs<toolkit::UISlider>(panelOnDisp, "SliderVoiceVol");
  sliderTextVelo = ChildAs<toolkit::UISlider>(panelOnDisp, "SliderTextVelo");
  sliderAutoTextVelo = ChildAs<toolkit::UISlider>(panelOnDisp, "SliderAutoTextVelo");
  dropdown = ChildAs<toolkit::UIComponent>(panelOnDisp, "ResolutionDropdown");
  btnDropdown = ChildAs<toolkit::UIButton>(dropdown, "BtnDropArrow");
  dropdownCtrl = dropdown ? dropdown->GetController("button") : nullptr;
  resolutionList = ChildAs<toolkit::UIList>(dropdown, "ListDropdown/List");
  resolutionDisp = panelOnDisp ? panelOnDisp->FindChild("ResolutionDisp") : nullptr;
  checkTipFullScreen = ChildAs<toolkit::UIButton>(panelOnDisp, "CheckTipFullScreen");
  checkTipFullScreenCtrl = checkTipFullScreen ? checkTipFullScreen->GetController("CheckTipCtrl") : nullptr;
  checkTipRollback = ChildAs<toolkit::UIButton>(panelOnDisp, "CheckTipRollback");
  checkTipRollbackCtrl = checkTipRollback ? checkTipRollback->GetController("CheckTipCtrl") : nullptr;
  checkTipSkipUnread = ChildAs<toolkit::UIButton>(panelOnDisp, "CheckTipSkipUnread");
  checkTipSkipUnreadCtrl = checkTipSkipUnread ? checkTipSkipUnread->GetController("CheckTipCtrl") : nullptr;
  checkTipSelfVoicing = ChildAs<toolkit::UIButton>(panelOnDisp, "CheckTipSelfVoicing");
  checkTipSelfVoicingCtrl = checkTipSelfVoicing ? checkTipSelfVoicing->GetController("CheckTipCtrl") : nullptr;
  dropdownForLang = ChildAs<toolkit::UIComponent>(panelOnDisp, "LangDropdown");
  dropdownCtrlForLang = dropdownForLang ? dropdownForLang->GetController("button") : nullptr;
  langList = ChildAs<toolkit::UIList>(dropdownForLang, "ListDropdown/List");
  langDisp = panelOnDisp ? panelOnDisp->FindChild("LangDisp") : nullptr;
  btnReset = ChildAs<toolkit::UIButton>(panelOnDisp, "BtnReset");
}

void ConfigMainUICtrl::CreateResetPanel() {
  popPanel = toolkit::UIToolkit::Of(engine()).packages().CreateObject("AVGUI", "ResetPanelMain");
  popPanelCtrl = popPanel ? popPanel->GetController("PopCtrl") : nullptr;
}

// --- Sliders ---

void ConfigMainUICtrl::InitSliders() {
  BindSlider(sliderBtnVol, BtnAudioSource, true);
  BindSlider(sliderBGMVol, BGMAudioSource, true);
  BindSlider(sliderSEVol, SEAudioSource, true);
  BindSlider(sliderVoiceVol, CharaVoiceAudioSource, true);
  BindSlider(sliderTextVelo, nullptr, false);
  BindSlider(sliderAutoTextVelo, nullptr, false);
}

void ConfigMainUICtrl::BindSlider(toolkit::UISlider* slider, engine::AudioSource* source, bool isVolume) {
  if (!slider) return;
  if (!isVolume) slider->SetMax(kTextVeloMax);
  slider->SetValue(float(Stored(slider->name.c_str())));
  SliderBinding binding{slider, source};
  if (isVolume) ApplyVolume(binding);
  ShowSliderValue(slider);
  sliders_.push_back(binding);
  slider->onChanged.Add(this, &ConfigMainUICtrl::OnSliderChanged);
}

void ConfigMainUICtrl::OnSliderChanged(toolkit::UIEvent& event) {
  for (SliderBinding& binding : sliders_) {
    if (binding.slider != event.sender) continue;
    sliderInCtrl = binding.slider;
    audioSourceInCtrl = binding.source;
    const bool isTextSpeed = binding.slider == sliderTextVelo || binding.slider == sliderAutoTextVelo;
    if (isTextSpeed && binding.slider->value() < 1) binding.slider->SetValue(1);
    if (!isTextSpeed) ApplyVolume(binding);
    ShowSliderValue(binding.slider);
    binding.pending = true;
  }
}

void ConfigMainUICtrl::ApplyVolume(const SliderBinding& binding) {
  if (binding.source) binding.source->SetVolume(binding.slider->value() / 100);
  FollowVolumes(binding);
}

// The second effects source follows the effects slider; the model and replay voices follow
// the character voice.
void ConfigMainUICtrl::FollowVolumes(const SliderBinding& binding) {
  auto follow = [](engine::AudioSource* leader, const std::vector<engine::AudioSource*>& followers) {
    if (!leader) return;
    for (engine::AudioSource* source : followers)
      if (source) source->SetVolume(leader->volume());
  };
  if (binding.slider == sliderSEVol) follow(SEAudioSource, {SE2AudioSource});
  if (binding.slider == sliderVoiceVol) {
    std::vector<engine::AudioSource*> voices = L2DVoiceAudioSource;
    voices.push_back(ReplayVoiceAudioSource);
    follow(CharaVoiceAudioSource, voices);
  }
}

// Once a frame for each slider moved in it: the test sound at the new volume, then the value.
void ConfigMainUICtrl::StorePendingSliders(bool withTestSound) {
  for (SliderBinding& binding : sliders_) {
    if (!binding.pending) continue;
    binding.pending = false;
    if (withTestSound && binding.source && volTestClip)
      binding.source->PlayOneShot(volTestClip, binding.source->volume());
    Store(binding.slider->name.c_str(), Rounded(binding.slider->value()));
  }
}

void ConfigMainUICtrl::ShowSliderValue(toolkit::UISlider* slider) {
  if (toolkit::UIObject* shown = slider->GetChild("value")) shown->SetText(std::to_string(Rounded(slider->value())));
}

// --- Resolution list ---

void ConfigMainUICtrl::InitResolutionList() {
  FillList(resolutionList, SysResolutionDefine::ResolutionDefine);
  if (resolutionDisp && settings_)
    resolutionDisp->SetText(settings_->GetSysInfoByNameForResolution(pref_keys::kResolutionIdx));
  ResolutionSelect(nullptr);
  if (btnDropdown) btnDropdown->onClick.Add(this, &ConfigMainUICtrl::OnBtnDropArrow);
  if (BGClickCheck) BGClickCheck->onClick.Add(this, &ConfigMainUICtrl::OnBGClickCheck);
  if (resolutionList) resolutionList->onClickItem.Add(this, &ConfigMainUICtrl::OnResolutionItem);
}

bool ConfigMainUICtrl::ResolutionListOpen() const { return dropdownCtrl && dropdownCtrl->selectedPage() == "In"; }

void ConfigMainUICtrl::OnBtnDropArrow() {
  if (dropdownCtrl) dropdownCtrl->SetSelectedPage(ResolutionListOpen() ? "Out" : "In");
}

void ConfigMainUICtrl::OnBGClickCheck() {
  if (dropdownCtrl) dropdownCtrl->SetSelectedPage("Out");
}

void ConfigMainUICtrl::OnResolutionItem(toolkit::UIEvent& event) { ResolutionSelect(event.target); }

// The item clicked in the open list, or else the text shown, becomes the stored resolution; a
// change is applied to the window at once.
void ConfigMainUICtrl::ResolutionSelect(toolkit::UIObject* clickedItem) {
  std::string chosen = resolutionDisp ? resolutionDisp->text() : "";
  if (ResolutionListOpen() && clickedItem) {
    chosen = clickedItem->data;
    if (resolutionDisp) resolutionDisp->SetText(chosen);
  }
  int index = IndexIn(SysResolutionDefine::ResolutionDefine, chosen);
  if (index < 0) {
    index = SysResolutionDefine::defaultResolutionIdx;
    fullScreenEn = false;
  } else {
    fullScreenEn = Stored(pref_keys::kFullScreenEn) != 0;
  }
  if (index != Stored(pref_keys::kResolutionIdx)) {
    Store(pref_keys::kResolutionIdx, index);
    ApplyScreenMode(engine().app, index, fullScreenEn);
  }
  if (dropdownCtrl) dropdownCtrl->SetSelectedPage("Out");
}

// --- Full screen ---

void ConfigMainUICtrl::InitFullScreenCheck() {
  fullScreenEn = Stored(pref_keys::kFullScreenEn) != 0;
  ShowFullScreenCheck();
  if (checkTipFullScreen) checkTipFullScreen->onClick.Add(this, &ConfigMainUICtrl::OnCheckTipFullScreen);
}

void ConfigMainUICtrl::OnCheckTipFullScreen() { SetFullScreen(!fullScreenEn); }

// The box, F11 and Alt+Return: stored, applied and shown at once, so the box always shows the
// mode the player chose and the next start comes up in it.
void ConfigMainUICtrl::SetFullScreen(bool on) {
  fullScreenEn = on;
  Store(pref_keys::kFullScreenEn, on ? 1 : 0);
  ApplyScreenMode(engine().app, Stored(pref_keys::kResolutionIdx), on);
  ShowFullScreenCheck();
}

void ConfigMainUICtrl::ShowFullScreenCheck() { ShowCheck(checkTipFullScreenCtrl, fullScreenEn); }

// --- Rollback ---

void ConfigMainUICtrl::InitRollbackCheck() {
  ShowCheck(checkTipRollbackCtrl, RollbackEn());
  if (checkTipRollback) checkTipRollback->onClick.Add(this, &ConfigMainUICtrl::OnCheckTipRollback);
}

void ConfigMainUICtrl::OnCheckTipRollback() {
  engine().prefs.SetInt(pref_keys::kRollbackEn, RollbackEn() ? 0 : 1);
  ShowCheck(checkTipRollbackCtrl, RollbackEn());
}

bool ConfigMainUICtrl::RollbackEn() const { return engine().prefs.GetInt(pref_keys::kRollbackEn, 0) != 0; }

// --- Skip unread text ---

void ConfigMainUICtrl::InitSkipUnreadCheck() {
  ShowCheck(checkTipSkipUnreadCtrl, SwitchOn(engine().prefs, pref_keys::kSkipUnreadEn));
  if (checkTipSkipUnread) checkTipSkipUnread->onClick.Add(this, &ConfigMainUICtrl::OnCheckTipSkipUnread);
}

void ConfigMainUICtrl::OnCheckTipSkipUnread() {
  FlipSwitch(engine().prefs, pref_keys::kSkipUnreadEn, checkTipSkipUnreadCtrl);
}

// --- Self-voicing ---

// The speech service speaks in the language of the UI, which a language choice changes by
// restarting the scene, so each start hands both over.
void ConfigMainUICtrl::InitSelfVoicingCheck() {
  if (auto* speech = engine().service<services::speech::SpeechService>()) {
    const int lang = Stored(pref_keys::kLangIdx);
    const bool known = lang >= 0 && lang < int(SysLanguageDefine::LangCode.size());
    speech->SetLanguage(SysLanguageDefine::LangCode[size_t(known ? lang : 2)]);
    speech->SetVoicing(SelfVoicingEn());
  }
  ShowCheck(checkTipSelfVoicingCtrl, SelfVoicingEn());
  if (checkTipSelfVoicing) checkTipSelfVoicing->onClick.Add(this, &ConfigMainUICtrl::OnCheckTipSelfVoicing);
}

void ConfigMainUICtrl::OnCheckTipSelfVoicing() { SetSelfVoicing(!SelfVoicingEn()); }

// A V typed into a text field (a page number) is a letter, not the switch.
bool ConfigMainUICtrl::TypingIntoField() const {
  const toolkit::UIRoot* ui = toolkit::UIRoot::Of(scene());
  return ui && ui->focus();
}

void ConfigMainUICtrl::SetSelfVoicing(bool on) {
  engine().prefs.SetInt(pref_keys::kSelfVoicingEn, on ? 1 : 0);
  if (auto* speech = engine().service<services::speech::SpeechService>()) speech->SetVoicing(on);
  ShowCheck(checkTipSelfVoicingCtrl, on);
}

bool ConfigMainUICtrl::SelfVoicingEn() const { return engine().prefs.GetInt(pref_keys::kSelfVoicingEn, 0) != 0; }

// The play command leaves the run setting when no window size or mode was asked of it.
void ConfigMainUICtrl::ApplyStoredScreenOncePerRun() {
  auto& settings = engine().settings;
  const auto found = settings.find(pref_keys::kRunStoredScreen);
  if (found == settings.end()) return;
  const bool modeOnly = found->second == pref_keys::kRunStoredScreenModeOnly;
  settings.erase(found);
  if (!modeOnly || fullScreenEn) ApplyScreenMode(engine().app, Stored(pref_keys::kResolutionIdx), fullScreenEn);
}

// --- Language list ---

void ConfigMainUICtrl::InitLangList() {
  FillList(langList, SysLanguageDefine::LangDefine);
  if (langDisp && settings_) langDisp->SetText(settings_->GetSysInfoByNameForLang(pref_keys::kLangIdx));
  LangSelect(nullptr);
  ShowLangInUse();
  if (dropdownCtrlForLang) dropdownCtrlForLang->SetSelectedPage("In");
  if (langList) langList->onClickItem.Add(this, &ConfigMainUICtrl::OnLangItem);
}

// The item of the language shown is lit; a choice restarts the scene, which lights the next.
void ConfigMainUICtrl::ShowLangInUse() {
  if (!langList || !langDisp) return;
  for (const auto& item : langList->children())
    if (auto* button = dynamic_cast<toolkit::UIButton*>(item.get()))
      button->SetSelected(item->data == langDisp->text());
}

void ConfigMainUICtrl::OnLangItem(toolkit::UIEvent& event) { LangSelect(event.target); }

// The language clicked (or, before the list is open, the one shown) is stored; another than
// the stored one is applied by LangCtrl, which restarts the scene.
void ConfigMainUICtrl::LangSelect(toolkit::UIObject* clickedItem) {
  std::string chosen = langDisp ? langDisp->text() : "";
  const bool open = dropdownCtrlForLang && dropdownCtrlForLang->selectedPage() == "In";
  if (open && clickedItem) {
    chosen = clickedItem->data;
    if (langDisp) langDisp->SetText(chosen);
  }
  int index = IndexIn(SysLanguageDefine::LangDefine, chosen);
  if (index < 0) index = SysLanguageDefine::GetDefaultLangIdx(engine().app.systemLanguage());
  if (index == Stored(pref_keys::kLangIdx)) return;
  Store(pref_keys::kLangIdx, index);
  if (auto* lang = dataBase ? dataBase->GetComponent<LangCtrl>() : nullptr) lang->SetLang(index);
}

// --- Reset ---

void ConfigMainUICtrl::OnBtnReset() {
  if (!popPanel || !panelOnDisp) return;
  panelOnDisp->AddChild(popPanel);
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("In");
  btnPopPanelOk = ChildAs<toolkit::UIButton>(popPanel.get(), "PanelStruct/BtnOk");
  btnPopPanelReturn = ChildAs<toolkit::UIButton>(popPanel.get(), "PanelStruct/BtnReturn");
  if (btnPopPanelOk) btnPopPanelOk->onClick.Add(this, &ConfigMainUICtrl::OnResetOk);
  if (btnPopPanelReturn) btnPopPanelReturn->onClick.Add(this, &ConfigMainUICtrl::OnResetReturn);
}

// Every setting back to its default, the default window applied, and the scene restarted,
// which applies the default language.
void ConfigMainUICtrl::OnResetOk() {
  for (SliderBinding& binding : sliders_) binding.pending = false;
  if (settings_) settings_->ResetSysDB();
  engine().prefs.DeleteKey(pref_keys::kRollbackEn);
  engine().prefs.DeleteKey(pref_keys::kSkipUnreadEn);
  engine().prefs.DeleteKey(pref_keys::kSelfVoicingEn);
  fullScreenEn = Stored(pref_keys::kFullScreenEn) != 0;
  ApplyScreenMode(engine().app, Stored(pref_keys::kResolutionIdx), fullScreenEn);
  if (auto* restart = dataBase ? dataBase->GetComponent<SceneRestart>() : nullptr) restart->RestartScene();
}

void ConfigMainUICtrl::OnResetReturn() {
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("Out");
  std::weak_ptr<toolkit::UIComponent> panel = popPanel;
  Invoke(
      [panel] {
        if (auto shown = panel.lock(); shown && shown->parent()) shown->parent()->RemoveChild(shown.get());
      },
      kPopPanelCloseDelay);
}

}  // namespace koma::game
