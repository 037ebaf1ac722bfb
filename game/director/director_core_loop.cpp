// DirectorCtrl's core loop: finding the links when the story scene starts, the restore of the
// stage at the cut handed over, the advance to the next cut with its markers (scene, pass, end,
// jump), the scroll-back of the text board, and the per-frame step that reads the skip keys,
// auto mode, passes, Return and the wheel, steps the sound fades and the movie, ends the story
// and passes a scene title board with its rewarded video.
//
// Jump markers are followed within one restore until a cut is reached a second time: that
// cut's line is then shown and the restore ends, so a cycle of jumps cannot hang the story.
// The ending's progress record, hand-over and scene request are made once. The wheel's
// thresholds apply to the engine's wheel delta of the frame, one notch being 1.
#include <algorithm>
#include <variant>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/characters/l2d_chara_define.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/data/story/dialog_markers.h"
#include "game/director/director_ctrl.h"
#include "game/director/director_text_ctrl.h"
#include "game/director/loading_scene_switch.h"
#include "game/director/type_writer_effect.h"
#include "game/shell/ads/gg_ad_ctrl.h"
#include "game/ui/ingame/director_theme_ui_root.h"

namespace koma::game {
namespace {

constexpr double kGameInitDelay = 0.1;  // lets the links of the shared data object open first
constexpr float kWheelThreshold = 0.1f;
constexpr float kPassTimeFactor = 2;  // a pass of time T lasts T / 2 seconds
constexpr const char* kEarlierLineColor = "[color=#F7CD83]";
constexpr const char* kColorEnd = "[/color]";
constexpr const char* kEndBoardPicture = "fin";
constexpr const char* kTitleScene = "opentheme";

template <class C>
C* ComponentOf(engine::GameObject* object) {
  return object ? object->GetComponent<C>() : nullptr;
}

// The cursor's scene becomes the one its cut lies in, from the last scene marker at or before
// the cut (none before the first marker): a restore in the middle of a scene, after a hand-over
// or a jump, shows and records that scene as a read-through would have.
void RestoreSceneOfCut(DataLink& link) {
  DataService* ds = link.dataService();
  const auto row = ds ? ds->GetSceneNoByCutNo(link.GetCutNo()) : std::nullopt;
  if (!row) return link.SetSceneInfo(0, "");
  if (const auto marker = ParseDialogMarker(row->GetDialog()); const auto* s = std::get_if<SceneMarker>(&marker))
    link.SetSceneInfo(s->sceneNo, s->sceneName);
}

}  // namespace

void DirectorCtrl::ReflectCoreLoop(engine::FieldVisitor& v) {
  v.Field("isAllSysPause", isAllSysPause);
  v.Field("pressKeyCDtime", pressKeyCDtime);
  v.Field("pressEnterCD", pressEnterCD);
  v.Field("autoMode", autoMode);
  v.Field("autoModeCDtime", autoModeCDtime);
  v.Field("autoModeCD", autoModeCD);
  v.Field("passModetime", passModetime);
  v.Field("passModeCD", passModeCD);
  v.Field("FreshDialogEn", FreshDialogEn);
  v.Field("sceneInfoIn", sceneInfoIn);
  v.Field("isForcedNonActive", isForcedNonActive);
  v.Field("sceneInfoWaitingTimeInit", sceneInfoWaitingTimeInit);
  v.Field("sceneInfoWaitingTime", sceneInfoWaitingTime);
  v.Field("bgmFadeInc", bgmFadeInc);
  v.Field("seFadeOut", seFadeOut);
  v.Field("seFadeInc", seFadeInc);
  v.Field("isTheEnd", isTheEnd);
  v.Field("endingTime", endingTime);
  v.Field("endingCD", endingCD);
  v.Field("intoNewCut", intoNewCut);
  v.Field("lastCutNo", lastCutNo);
  v.Field("cutNoNow", cutNoNow);
  v.Field("cutNoPrev", cutNoPrev);
  v.Field("textNoRolling", textNoRolling);
  v.Field("currTextNo", currTextNo);
  v.Field("textNoForRoll", textNoForRoll);
  v.Field("isGoToCut", isGoToCut);
  v.Field("isGameInit", isGameInit);
  v.Field("cutNoGoto", cutNoGoto);
  v.Field("isADon", isADon);
  v.Field("isADCanBeSkiped", isADCanBeSkiped);
}

void DirectorCtrl::LinkCoreLoop() {
  const engine::Scene& s = scene();
  dataLink = ComponentOf<DataLink>(dataBase);
  userIOLinkForRecords = ComponentOf<UserIOLink>(dataBase);
  UIPanel = s.Find("UIPanel");
  TextPanel = ComponentOf<DirectorTextCtrl>(UIPanel);
  DirectorThemeUI = ComponentOf<DirectorThemeUIRoot>(UIPanel);
  typeWriterCtrl = ComponentOf<TypeWriterEffect>(UIPanel);

  struct Source {
    const char* tag;
    engine::GameObject** object;
    engine::AudioSource** source;
  };
  engine::GameObject* replayVoice = nullptr;
  for (const Source& a : {Source{"SE", &soundSE, &soundSERes}, Source{"SE2", &soundSE2, &soundSE2Res},
                          Source{"CharaVoice", &soundCharaVoice, &soundCharaVoiceRes},
                          Source{"ReplayVoice", &replayVoice, &replayVoiceRes}}) {
    *a.object = s.FindWithTag(a.tag);
    *a.source = ComponentOf<engine::AudioSource>(*a.object);
  }
  for (int i = 0; i < L2DCharaDefine::CHARA_NUM; ++i)
    l2DM_Chara[size_t(i)] = s.FindWithTag("L2DM_" + std::string(L2DCharaDefine::CHARA[size_t(i)]));
  ADSystem = ComponentOf<GGAdCtrl>(s.FindWithTag("ExtraSystem"));
  driver_ = engine().service<StoryDriver>();

  isGameInit = true;
  Invoke(
      [this] {
        ApplyVolumeSettings();
        GameInit();
        if (driver_) driver_->StoryStarted(*this);
      },
      kGameInitDelay);
}

// ---- Restore ----

void DirectorCtrl::GameInit() {
  if (!dataLink) return;
  std::vector<int> visited;
  for (;;) {
    const int cut = dataLink->GetCutNo();
    const bool secondVisit = std::find(visited.begin(), visited.end(), cut) != visited.end();
    visited.push_back(cut);
    RestoreCut(!secondVisit);
    if (!isGoToCut) return;
    dataLink->SetCutNo(cutNoGoto);
    isGoToCut = false;
    isGameInit = false;
  }
}

void DirectorCtrl::RestoreCut(bool followJump) {
  const auto last = userIOLinkForRecords ? userIOLinkForRecords->GetLastAchievedInfo() : std::nullopt;
  lastCutNo = last ? last->AchievedCutNo : 0;
  cutNoNow = dataLink->GetCutNo();
  intoNewCut = cutNoNow > lastCutNo;
  const std::string name = dataLink->GetCharaName();
  const std::string text = dataLink->GetDialText();
  const DialogMarker marker = ParseDialogMarker(text);
  if (!std::holds_alternative<SceneMarker>(marker)) RestoreSceneOfCut(*dataLink);
  if (const auto* sceneMarker = std::get_if<SceneMarker>(&marker)) {
    EnterSceneMarker(sceneMarker->sceneNo, sceneMarker->sceneName, sceneMarker->picture, false);
  } else if (std::holds_alternative<PassMarker>(marker) || std::holds_alternative<EndMarker>(marker)) {
    // The end marker restores as a pass of no time, which then advances onto it again.
    const auto* pass = std::get_if<PassMarker>(&marker);
    passMode = true;
    passModetime = 0;
    passModeCD = pass ? static_cast<float>(pass->passTime) : 0;
    TextDirector("", "");
    if (typeWriterCtrl) typeWriterCtrl->ForcedNonActive();
    isForcedNonActive = true;
    if (isGameInit && DirectorThemeUI) DirectorThemeUI->TextBoardInit();
  } else {
    ShowDialogueLine(name, text, followJump);
    if (isGameInit && DirectorThemeUI) DirectorThemeUI->TextBoardInit();
    isForcedNonActive = false;
  }
  RestoreCutElements();
}

void DirectorCtrl::EnterSceneMarker(int sceneNo, const std::string& sceneName, const std::string& picture,
                                    bool inside) {
  sceneInfoIn = true;
  dataLink->SetSceneInfo(sceneNo, sceneName);
  if (userIOLinkForRecords) userIOLinkForRecords->AddAchievedInfo(picture);
  if (DirectorThemeUI) {
    if (inside) DirectorThemeUI->SceneShowBoardOnInside(sceneName, picture);
    else DirectorThemeUI->SceneShowBoardOn(sceneName, picture);
  }
  TextDirector("", "");
  if (typeWriterCtrl) typeWriterCtrl->ForcedNonActive();
  isForcedNonActive = true;
  if (intoNewCut && userIOLinkForRecords) userIOLinkForRecords->UpdateLastAchievedInfo(cutNoNow);
  // A restore at the very start of the story (nothing read yet, or cut 0) asks for no video.
  if (ADSystem && (inside || (lastCutNo > 0 && cutNoNow > 0))) {
    isADon = true;
    ADSystem->PrepareAds();
  }
}

void DirectorCtrl::ShowDialogueLine(const std::string& name, const std::string& text, bool followJump) {
  std::string line = text;
  if (const auto jump = ParseDialogMarker(text); const auto* j = std::get_if<JumpMarker>(&jump)) {
    line = j->line;
    if (followJump) {
      cutNoGoto = j->targetCut;
      isGoToCut = true;
    }
  }
  TextDirector(name, line);
}

// ---- Advance ----

void DirectorCtrl::refreshDialog() {
  const bool busy = typeWriterCtrl && typeWriterCtrl->isEnable();
  FreshDialogEn = !busy;
  if (busy || isPlayingOP || textNoForRoll < currTextNo) {
    textNoRolling = 0;
    rollingDialog(false);
    return;
  }
  if (!dataLink) return;
  StopVoicePlaying();
  const int c = dataLink->CutNoAdd(1);
  cutNoNow = c;
  if (c == cutNoPrev) return;  // the last cut
  cutNoPrev = c;
  engine().app.MarkProgress();
  textNoRolling = 0;
  intoNewCut = c > lastCutNo;
  if (intoNewCut) lastCutNo = c;

  const std::string name = dataLink->GetCharaName();
  const std::string text = dataLink->GetDialText();
  const DialogMarker marker = ParseDialogMarker(text);
  if (const auto* sceneMarker = std::get_if<SceneMarker>(&marker)) {
    EnterSceneMarker(sceneMarker->sceneNo, sceneMarker->sceneName, sceneMarker->picture, true);
  } else if (std::holds_alternative<EndMarker>(marker)) {
    isTheEnd = true;  // the board keeps the previous line
  } else if (const auto* pass = std::get_if<PassMarker>(&marker)) {
    if (pass->clearText && TextPanel) TextPanel->DirectorTextClear();
    passMode = true;
    passModeCD = static_cast<float>(pass->passTime);
    passModetime = 0;
    if (typeWriterCtrl) typeWriterCtrl->ForcedNonActive();
    isForcedNonActive = true;
  } else {
    ShowDialogueLine(name, text, true);
    isForcedNonActive = false;
  }
  DirectCutElements();
  if (isGoToCut) {
    dataLink->SetCutNo(cutNoGoto);
    isGoToCut = false;
    isGameInit = false;
    GameInit();
  }
}

void DirectorCtrl::TextDirector(const std::string& charaname, const std::string& dial) {
  if (TextPanel) TextPanel->DirectorTextInput(charaname, dial);
  std::string voice;
  // A line without a speaker name is never voiced.
  if (!charaname.empty() && !dial.empty()) {
    voice = dataLink ? dataLink->GetSpeakingL2DVoiceFile() : std::string();
    VoiceDirector(dataLink ? dataLink->GetSpeakingL2DName() : std::string(), voice);
  }
  if (DirectorThemeUI) DirectorThemeUI->SetReplayVoiceInTextBoard(voice);
}

// ---- Scroll-back ----

void DirectorCtrl::rollingDialog(bool rollingDirectUp) {
  const bool busy = typeWriterCtrl && typeWriterCtrl->isEnable();
  FreshDialogEn = !busy;
  if (busy || isPlayingOP || !dataLink) return;
  currTextNo = dataLink->GetTextNo();
  textNoRolling += rollingDirectUp ? -1 : 1;
  textNoForRoll = currTextNo + textNoRolling;
  if (textNoForRoll < 0) {
    textNoForRoll = 0;
    ++textNoRolling;
  }
  if (textNoForRoll > currTextNo) {
    textNoForRoll = currTextNo;
    --textNoRolling;
  }
  const std::string name = dataLink->GetCharaNameByInputTextNo(textNoForRoll);
  std::string line = dataLink->GetDialTextByInputTextNo(textNoForRoll);
  if (textNoForRoll != currTextNo) line = kEarlierLineColor + line + kColorEnd;
  if (!(passMode && textNoForRoll == currTextNo) && TextPanel) TextPanel->DirectorTextInputImmediately(name, line);
  if (DirectorThemeUI) DirectorThemeUI->SetReplayVoiceInTextBoard(dataLink->GetSpeakingL2DVoiceFileByInputTextNo(textNoForRoll));
}

// ---- Requests ----

void DirectorCtrl::onClickForRefresh() {
  const engine::Input& in = engine().input;
  if (passMode || autoMode || sceneInfoIn || in.GetKey(engine::Key::kLeftCtrl) || in.GetKey(engine::Key::kRightCtrl))
    return;
  refreshDialog();
}

void DirectorCtrl::ToShowAds() {
  if (!ADSystem) return;
  if (ADSystem->CheckAdsPrepared()) ADSystem->ShowAds();
  else ADSystem->RePrepareAds();
}

// ---- What a driver may do ----

void DirectorCtrl::SwitchAutoMode(bool on) {
  if (typeWriterCtrl) typeWriterCtrl->SetAutoModeEn(on);
  autoMode = on;
}

void DirectorCtrl::SkipMovie() { FinishFullScreenMov(); }

void DirectorCtrl::AcceptAd() { ToShowAds(); }

// ---- Per-frame step ----

void DirectorCtrl::Update() {
  if (isADon && !sceneInfoIn) {
    isAllSysPause = true;
    if (!isADCanBeSkiped) isADCanBeSkiped = !ADSystem || ADSystem->CheckAdsRewarded();
    if (!(ADSystem && ADSystem->CheckAdsShowed()) && isADCanBeSkiped) {
      isAllSysPause = false;
      isADon = false;
      if (DirectorThemeUI) DirectorThemeUI->CloseADsPopPanel();
    }
  }
  if (isAllSysPause) return;
  const bool reading = !DirectorThemeUI || DirectorThemeUI->GetReadingStateEn();
  SkipKeyStep(reading);
  AutoModeStep();
  PassStep();
  InputStep(reading);
  AudioFadeStep();
  if (isPlayingOP && driver_) driver_->MoviePlaying(*this);
  if (isPlayingOP) FullScreenMovStep();
  EndingStep();
  if (sceneInfoIn && (!DirectorThemeUI || DirectorThemeUI->GetTextBoardAvalible())) {
    PassTimingForSceneBoard();
    ShowADsFunc();
  }
}

void DirectorCtrl::SkipKeyStep(bool reading) {
  const engine::Input& in = engine().input;
  if (!in.GetKey(engine::Key::kLeftCtrl) && !in.GetKey(engine::Key::kRightCtrl)) return;
  pressKeyCDtime += static_cast<float>(engine().time.deltaTime);
  if (passMode || sceneInfoIn || isPlayingOP || !reading) pressKeyCDtime = 0;
  if (pressKeyCDtime > pressEnterCD) {
    pressKeyCDtime = 0;
    refreshDialog();
  }
}

void DirectorCtrl::AutoModeStep() {
  if (!autoMode) return;
  FreshDialogEn = !(typeWriterCtrl && typeWriterCtrl->isEnable());
  autoModeCDtime += static_cast<float>(engine().time.deltaTime);
  if (passMode || sceneInfoIn || isPlayingOP || !FreshDialogEn || IsVoicePlaying()) autoModeCDtime = 0;
  if (autoModeCDtime > autoModeCD) {
    autoModeCDtime = 0;
    refreshDialog();
  }
}

void DirectorCtrl::PassStep() {
  if (!passMode) return;
  if (sceneInfoIn) passModetime = 0;
  else passModetime += kPassTimeFactor * static_cast<float>(engine().time.deltaTime);
  if (passModetime > passModeCD) {
    passMode = false;
    passModetime = 0;
    refreshDialog();
  }
}

void DirectorCtrl::InputStep(bool reading) {
  const engine::Input& in = engine().input;
  if ((in.GetKeyDown(engine::Key::kReturn) || in.GetKeyDown(engine::Key::kKeypadEnter)) && !sceneInfoIn && reading)
    onClickForRefresh();
  const float y = in.wheelDelta();
  // Each test reads the state as the one before left it: an advance may bring up a board.
  if (textNoForRoll >= currTextNo && y < -kWheelThreshold && !isForcedNonActive && !sceneInfoIn && reading)
    onClickForRefresh();
  const auto scrollable = [&] { return !isForcedNonActive && !sceneInfoIn && !isPlayingOP && !autoMode && reading; };
  if (y < -kWheelThreshold && !isForcedNonActive) {
    if (scrollable()) rollingDialog(false);
  } else if (y > kWheelThreshold && scrollable()) {
    rollingDialog(true);
  }
}

void DirectorCtrl::EndingStep() {
  if (!isTheEnd) return;
  if (DirectorThemeUI) DirectorThemeUI->SceneShowBoardOnEnd("", kEndBoardPicture);
  endingTime += static_cast<float>(engine().time.deltaTime);
  if (endingTime <= endingCD || isEndingHandedOver) return;
  isEndingHandedOver = true;
  if (userIOLinkForRecords) userIOLinkForRecords->UpdateCurrAchievedInfoForEnding();
  if (auto* transfer = ComponentOf<DataTransfer>(dataBase)) transfer->SetLoadingSceneForTransfer(kTitleScene);
  SelectLoadingScene(scene(), dataBase);
  if (driver_) driver_->StoryEnded();
}

void DirectorCtrl::PassTimingForSceneBoard() {
  if (DirectorThemeUI) DirectorThemeUI->SceneShowBoardDisable();
  passMode = true;
  passModetime = 1;
  passModeCD = 0;
  sceneInfoIn = false;
}

void DirectorCtrl::ShowADsFunc() {
  if (!isADon || !ADSystem || ADSystem->CheckAdsShowed()) return;
  if (intoNewCut) {
    if (DirectorThemeUI) DirectorThemeUI->CallADsPopPanel();
    isADCanBeSkiped = false;
    if (driver_) driver_->AdOffered(*this);
  } else {
    ADSystem->ShowAds();
    isADCanBeSkiped = true;
  }
}

}  // namespace koma::game
