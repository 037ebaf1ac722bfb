// DirectorCtrl's core loop: finding the links when the story scene starts, the restore of the
// stage at the cut handed over, the advance to the next cut with its markers (scene, pass, end,
// jump), the scroll-back of the text board, and the per-frame step that reads the skip keys,
// auto mode, passes, Return and the wheel, steps the sound fades and the movie, ends the story
// and passes a scene title board with its rewarded video.
//
// Jump markers are followed within one restore until a cut is reached a second time: that
// cut's line is then shown and the restore ends, so a cycle of jumps cannot hang the story.
// The ending's progress record, hand-over and scene request are made once, and once the end
// marker is reached nothing advances the story. Space advances as Return does (neither while
// the player has moved keyboard focus onto a button), a click on the stage outside the UI as a
// click on the board, and the bar's skip button skips as a held
// Control key does. While a rewarded video shows, the story's sound is paused. The wheel's
// thresholds apply to the engine's wheel delta of the frame, one notch being 1. F5 quick-saves
// and F9 quick-loads whenever the story could be read on; a scene marker reached in the story
// (not the one a restore starts on) writes the autosave and leaves the lines before it out of
// rollback's reach. Page Up and Page Down roll back and forward over the lines read since then
// (or since the story scene started), each a restore at the line's cut; with the rollback
// switch on, the wheel away rolls back in place of the board's scroll-back and the wheel
// towards rolls forward while there are lines ahead.
//
// Every line left by an advance or a rollback is noted read in the player's records. A held
// Control (or the lit skip button) shows lines already read whole and leaves them at 20 a
// second; at a line not read yet it types at speed when the "skip unread text" switch is on,
// and otherwise stops there (the button goes out) until Control is let go.
#include <algorithm>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/decode_ahead.h"
#include "game/characters/l2d_chara_define.h"
#include "game/characters/l2d_model_ctrl.h"
#include "game/data/player/cg_collection_recorder.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/data/story/db_rs_load_link.h"
#include "game/data/story/dialog_markers.h"
#include "game/director/director_ctrl.h"
#include "game/director/director_text_ctrl.h"
#include "game/director/loading_scene_switch.h"
#include "game/director/type_writer_effect.h"
#include "game/shell/ads/gg_ad_ctrl.h"
#include "game/ui/ingame/director_theme_ui_root.h"
#include "services/speech/speech_service.h"
#include "toolkit/core/ui_root.h"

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
C* ComponentOf(const engine::GameObject* object) {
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

void DirectorCtrl::Start() {
  const engine::Scene& s = scene();
  dataBase = s.FindWithTag("DataBase");
  dataLink = ComponentOf<DataLink>(dataBase);
  userIOLink = FindComponentAs<CGCollectionRecorder>(dataBase);
  userIOLinkForRecords = ComponentOf<UserIOLink>(dataBase);
  rsLink = ComponentOf<DBRsLoadLink>(dataBase);
  stage_.Link(s);
  UIPanel = s.Find("UIPanel");
  TextPanel = ComponentOf<DirectorTextCtrl>(UIPanel);
  DirectorThemeUI = ComponentOf<DirectorThemeUIRoot>(UIPanel);
  typeWriterCtrl = ComponentOf<TypeWriterEffect>(UIPanel);
  l2DM_Chara = L2DCharaRoots::Find(s, L2DCharaDefine::Of(engine()));
  ReportCharactersWithoutRoot();
  sound_.Link(s, dataBase, l2DM_Chara);
  selfVoicing_.Link(engine().service<services::speech::SpeechService>());
  gate_.Link(ComponentOf<GGAdCtrl>(s.FindWithTag("ExtraSystem")));
  driver_ = engine().service<StoryDriver>();

  reading_.isGameInit = true;
  DecodeRestorePicturesAhead();
  Invoke(
      [this] {
        sound_.ApplyVolumeSettings();
        GameInit();
        NoteLineRead();
        if (userIOLinkForRecords) userIOLinkForRecords->PrepareReadLines();
        engine::DecodeAhead::Process().Clear();  // what the restore did not need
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
    if (!reading_.isGoToCut) return;
    dataLink->SetCutNo(reading_.cutNoGoto);
    reading_.isGoToCut = false;
    reading_.isGameInit = false;
  }
}

void DirectorCtrl::RestoreCut(bool followJump) {
  const auto last = userIOLinkForRecords ? userIOLinkForRecords->GetLastAchievedInfo() : std::nullopt;
  reading_.lastCutNo = last ? last->AchievedCutNo : 0;
  reading_.cutNoNow = dataLink->GetCutNo();
  reading_.intoNewCut = reading_.cutNoNow > reading_.lastCutNo;
  const std::string name = dataLink->GetCharaName();
  const std::string text = dataLink->GetDialText();
  const DialogMarker marker = ParseDialogMarker(text);
  if (!std::holds_alternative<SceneMarker>(marker)) RestoreSceneOfCut(*dataLink);
  if (const auto* sceneMarker = std::get_if<SceneMarker>(&marker)) {
    EnterSceneMarker(sceneMarker->sceneNo, sceneMarker->sceneName, sceneMarker->picture, false);
  } else if (std::holds_alternative<PassMarker>(marker) || std::holds_alternative<EndMarker>(marker)) {
    // The end marker restores as a pass of no time, which then advances onto it again.
    const auto* pass = std::get_if<PassMarker>(&marker);
    reading_.StartPass(pass ? static_cast<float>(pass->passTime) : 0);
    TextDirector("", "");
    if (typeWriterCtrl) typeWriterCtrl->ForcedNonActive();
    reading_.isForcedNonActive = true;
    if (reading_.isGameInit && DirectorThemeUI) DirectorThemeUI->TextBoardInit();
  } else {
    ShowDialogueLine(name, text, followJump);
    if (reading_.isGameInit && DirectorThemeUI) DirectorThemeUI->TextBoardInit();
    reading_.isForcedNonActive = false;
  }
  RestoreCutElements();
}

void DirectorCtrl::EnterSceneMarker(int sceneNo, const std::string& sceneName, const std::string& picture,
                                    bool inside) {
  gate_.On(SceneBoardGate::Event::kBoardShown);
  dataLink->SetSceneInfo(sceneNo, sceneName);
  if (userIOLinkForRecords) userIOLinkForRecords->AddAchievedInfo(picture);
  if (DirectorThemeUI) {
    if (inside) DirectorThemeUI->SceneShowBoardOnInside(sceneName, picture);
    else DirectorThemeUI->SceneShowBoardOn(sceneName, picture);
  }
  TextDirector("", "");
  if (typeWriterCtrl) typeWriterCtrl->ForcedNonActive();
  reading_.isForcedNonActive = true;
  if (reading_.intoNewCut && userIOLinkForRecords) userIOLinkForRecords->UpdateLastAchievedInfo(reading_.cutNoNow);
  // The restore at the story's start is where a load put the player, not a scene reached.
  if (inside || !reading_.isGameInit) {
    autoSaveDue_ = true;
    trail_.Clear();
  }
  // A restore at the very start of the story (nothing read yet, or cut 0) asks for no video.
  if (inside || (reading_.lastCutNo > 0 && reading_.cutNoNow > 0)) gate_.AskForAd();
}

void DirectorCtrl::ShowDialogueLine(const std::string& name, const std::string& text, bool followJump) {
  std::string line = text;
  if (const auto jump = ParseDialogMarker(text); const auto* j = std::get_if<JumpMarker>(&jump)) {
    line = j->line;
    if (followJump) {
      reading_.cutNoGoto = j->targetCut;
      reading_.isGoToCut = true;
    }
  }
  TextDirector(name, line);
}

// ---- Advance ----

void DirectorCtrl::refreshDialog() {
  // The end marker is the story's last cut: nothing moves on from it into a later branch, and
  // the ending is recorded at its own cut.
  if (ending_.isTheEnd()) return;
  const bool busy = typeWriterCtrl && typeWriterCtrl->isEnable();
  reading_.FreshDialogEn = !busy;
  if (busy || isPlayingOP_ || reading_.textNoForRoll < reading_.currTextNo) {
    reading_.textNoRolling = 0;
    rollingDialog(false);
    return;
  }
  if (!dataLink) return;
  NoteLineLeft();
  sound_.StopVoicePlaying();
  const int c = dataLink->CutNoAdd(1);
  reading_.cutNoNow = c;
  if (c == reading_.cutNoPrev) return;  // the last cut
  reading_.cutNoPrev = c;
  engine().app.MarkProgress(c);
  reading_.textNoRolling = 0;
  reading_.intoNewCut = c > reading_.lastCutNo;
  if (reading_.intoNewCut) reading_.lastCutNo = c;

  const std::string name = dataLink->GetCharaName();
  const std::string text = dataLink->GetDialText();
  const DialogMarker marker = ParseDialogMarker(text);
  if (const auto* sceneMarker = std::get_if<SceneMarker>(&marker)) {
    EnterSceneMarker(sceneMarker->sceneNo, sceneMarker->sceneName, sceneMarker->picture, true);
  } else if (std::holds_alternative<EndMarker>(marker)) {
    ending_.Begin();  // the board keeps the previous line
  } else if (const auto* pass = std::get_if<PassMarker>(&marker)) {
    if (pass->clearText && TextPanel) TextPanel->DirectorTextClear();
    reading_.StartPass(static_cast<float>(pass->passTime));
    if (typeWriterCtrl) typeWriterCtrl->ForcedNonActive();
    reading_.isForcedNonActive = true;
  } else {
    ShowDialogueLine(name, text, true);
    reading_.isForcedNonActive = false;
  }
  DirectCutElements();
  if (reading_.isGoToCut) {
    dataLink->SetCutNo(reading_.cutNoGoto);
    reading_.isGoToCut = false;
    reading_.isGameInit = false;
    GameInit();
  }
  AutoSaveIfDue();
  NoteLineRead();
}

void DirectorCtrl::NoteLineLeft() {
  if (dataLink && userIOLinkForRecords && !reading_.isForcedNonActive)
    userIOLinkForRecords->NoteLineRead(dataLink->GetTextNo());
}

void DirectorCtrl::NoteLineRead() {
  if (dataLink && !reading_.isForcedNonActive && !ending_.isTheEnd()) trail_.Reached(dataLink->GetCutNo());
}

void DirectorCtrl::AutoSaveIfDue() {
  if (!autoSaveDue_) return;
  autoSaveDue_ = false;
  if (userIOLinkForRecords) userIOLinkForRecords->RewriteQuickSaveInfo(QuickSaveInfo::kAutoId);
}

void DirectorCtrl::TextDirector(const std::string& charaname, const std::string& dial) {
  if (TextPanel) TextPanel->DirectorTextInput(charaname, dial);
  selfVoicing_.LineShown(charaname, dial);
  std::string replay;
  // A line without a speaker name is never voiced.
  if (!charaname.empty() && !dial.empty() && dataLink) {
    const std::string speaker = dataLink->GetSpeakingL2DName(), voice = dataLink->GetSpeakingL2DVoiceFile();
    sound_.VoiceDirector(speaker, voice);
    replay = ReplayableVoice(charaname, dial, speaker, voice);
  }
  if (DirectorThemeUI) DirectorThemeUI->SetReplayVoiceInTextBoard(replay);
}

std::string DirectorCtrl::ReplayableVoice(const std::string& charaname, const std::string& dial,
                                          const std::string& l2dName, const std::string& voiceFile) const {
  const bool voiced = !charaname.empty() && !dial.empty() && sound_.CanPlayVoice(l2dName, voiceFile);
  return voiced ? voiceFile : std::string();
}

// ---- Scroll-back ----

void DirectorCtrl::rollingDialog(bool rollingDirectUp) {
  const bool busy = typeWriterCtrl && typeWriterCtrl->isEnable();
  reading_.FreshDialogEn = !busy;
  if (busy || isPlayingOP_ || !dataLink) return;
  reading_.ScrollBy(rollingDirectUp, dataLink->GetTextNo());
  const std::string name = dataLink->GetCharaNameByInputTextNo(reading_.textNoForRoll);
  const std::string dial = dataLink->GetDialTextByInputTextNo(reading_.textNoForRoll);
  std::string line = dial;
  if (reading_.textNoForRoll != reading_.currTextNo) line = kEarlierLineColor + line + kColorEnd;
  if (!(reading_.passMode && reading_.textNoForRoll == reading_.currTextNo) && TextPanel)
    TextPanel->DirectorTextInputImmediately(name, line);
  if (DirectorThemeUI)
    DirectorThemeUI->SetReplayVoiceInTextBoard(
        ReplayableVoice(name, dial, dataLink->GetSpeakingL2DNameByInputTextNo(reading_.textNoForRoll),
                        dataLink->GetSpeakingL2DVoiceFileByInputTextNo(reading_.textNoForRoll)));
}

// ---- Requests ----

void DirectorCtrl::onClickForRefresh() {
  if (reading_.passMode || reading_.autoMode || gate_.sceneInfoIn() || (Skipping() && !reading_.skipStoppedAtUnread))
    return;
  refreshDialog();
}

bool DirectorCtrl::Skipping() const {
  const engine::Input& in = engine().input;
  return reading_.skipMode || in.GetKey(engine::Key::kLeftCtrl) || in.GetKey(engine::Key::kRightCtrl);
}

// ---- What a driver may do ----

void DirectorCtrl::SwitchAutoMode(bool on) {
  if (typeWriterCtrl) typeWriterCtrl->SetAutoModeEn(on);
  reading_.autoMode = on;
}

void DirectorCtrl::SkipMovie() { FinishFullScreenMov(); }

void DirectorCtrl::AcceptAd() { gate_.AcceptAd(); }

// ---- Rollback ----

void DirectorCtrl::RollBack() {
  if (const auto cut = trail_.Back()) RestoreLineAt(*cut);
}

void DirectorCtrl::RollForward() {
  if (const auto cut = trail_.Forward()) RestoreLineAt(*cut);
}

void DirectorCtrl::RestoreLineAt(int cut) {
  if (!dataLink) return;
  // The restore takes the furthest cut from the records: a line read beyond them is recorded
  // first, or rolling back would forget it.
  NoteLineLeft();
  if (reading_.intoNewCut && userIOLinkForRecords) userIOLinkForRecords->UpdateLastAchievedInfo(reading_.lastCutNo);
  sound_.StopVoicePlaying();
  dataLink->SetCutNo(cut);
  HideCharactersOffStageAtCut();
  reading_.cutNoNow = reading_.cutNoPrev = cut;
  reading_.isGameInit = false;
  RestoreCut(false);
  reading_.textNoRolling = 0;
  reading_.currTextNo = reading_.textNoForRoll = dataLink->GetTextNo();
}

// The restore shows the characters on stage at the cut; one that comes on later (or has left
// by then) would stay from the line rolled back from, so it goes.
void DirectorCtrl::HideCharactersOffStageAtCut() {
  for (int i = 0; i < l2DM_Chara.chara.CHARA_NUM(); ++i) {
    const auto last = dataLink->GetLastL2DModel(l2DM_Chara.chara.CHARA[size_t(i)]);
    if (last && last->visible) continue;
    if (auto* chara = ComponentOf<L2DModelCtrl>(l2DM_Chara.RootOf(i))) chara->SetL2DVisible(false);
  }
}

void DirectorCtrl::ReportCharactersWithoutRoot() {
  for (int i = 0; i < l2DM_Chara.chara.CHARA_NUM(); ++i)
    if (!l2DM_Chara.RootOf(i))
      engine().log.Warn("character \"" + l2DM_Chara.chara.CHARA[size_t(i)] +
                        "\" of game.ini has no object tagged \"L2DM_" + l2DM_Chara.chara.CHARA[size_t(i)] +
                        "\" in this scene (scenes/parts/characters.xml): it is never shown");
}

bool DirectorCtrl::WheelRollsBack() const { return engine().prefs.GetInt(pref_keys::kRollbackEn, 0) != 0; }

// ---- Quick save and quick load ----

void DirectorCtrl::QuickSave() {
  if (ending_.isTheEnd() || !userIOLinkForRecords) return;
  userIOLinkForRecords->RewriteQuickSaveInfo(QuickSaveInfo::kQuickId);
}

void DirectorCtrl::QuickLoad() {
  if (ending_.isTheEnd() || !userIOLinkForRecords) return;
  if (const auto slot = userIOLinkForRecords->LoadQuickSaveInfo(QuickSaveInfo::kQuickId))
    OpenStoryAtSave(scene(), dataBase, *slot);
}

// ---- Per-frame step ----

void DirectorCtrl::Update() {
  sound_.HoldForVideo(gate_.videoShowing());
  selfVoicing_.Step(sound_.IsVoicePlaying());
  if (gate_.StepAdPause(DirectorThemeUI)) {
    if (gate_.OfferWhenReady(DirectorThemeUI) && driver_) driver_->AdOffered(*this);
    return;
  }
  const bool reading = !DirectorThemeUI || DirectorThemeUI->GetReadingStateEn();
  SkipKeyStep(reading);
  AutoModeStep();
  PassStep();
  InputStep(reading);
  sound_.AudioFadeStep();
  if (isPlayingOP_ && driver_) driver_->MoviePlaying(*this);
  if (isPlayingOP_) FullScreenMovStep();
  EndingStep();
  if (gate_.sceneInfoIn() && (!DirectorThemeUI || DirectorThemeUI->GetTextBoardAvalible())) {
    PassTimingForSceneBoard();
    ShowADsFunc();
  }
}

void DirectorCtrl::SkipKeyStep(bool reading) {
  if (!Skipping()) {
    reading_.skipStoppedAtUnread = false;
    return;
  }
  if (reading_.skipStoppedAtUnread || !SkipMayGoOn()) return;
  const bool fast = LineOnBoardRead();
  reading_.pressKeyCDtime += static_cast<float>(engine().time.deltaTime);
  if (reading_.passMode || gate_.sceneInfoIn() || isPlayingOP_ || !reading) reading_.pressKeyCDtime = 0;
  const bool due =
      fast ? reading_.pressKeyCDtime >= kFastSkipLineSeconds : reading_.pressKeyCDtime > reading_.pressEnterCD;
  if (due) {
    // The fast skip keeps the time over for the next line, so that lines go at their pace
    // whatever the frame rate (at most one a frame).
    reading_.pressKeyCDtime = fast ? std::min(reading_.pressKeyCDtime - kFastSkipLineSeconds, kFastSkipLineSeconds) : 0;
    refreshDialog();
    SkipMayGoOn();
  }
}

bool DirectorCtrl::SkipMayGoOn() {
  if (LineOnBoardRead()) {
    if (typeWriterCtrl && !reading_.isForcedNonActive) typeWriterCtrl->ShowWhole();
    return true;
  }
  if (SkipsUnreadText()) return true;
  reading_.skipStoppedAtUnread = true;
  reading_.skipMode = false;
  reading_.pressKeyCDtime = 0;
  return false;
}

bool DirectorCtrl::LineOnBoardRead() {
  if (reading_.isForcedNonActive || ending_.isTheEnd()) return true;
  return dataLink && userIOLinkForRecords && userIOLinkForRecords->IsLineRead(dataLink->GetTextNo());
}

bool DirectorCtrl::SkipsUnreadText() const { return engine().prefs.GetInt(pref_keys::kSkipUnreadEn, 0) != 0; }

void DirectorCtrl::AutoModeStep() {
  if (!reading_.autoMode) return;
  reading_.FreshDialogEn = !(typeWriterCtrl && typeWriterCtrl->isEnable());
  reading_.autoModeCDtime += static_cast<float>(engine().time.deltaTime);
  if (reading_.passMode || gate_.sceneInfoIn() || isPlayingOP_ || !reading_.FreshDialogEn || IsVoicePlaying() ||
      selfVoicing_.busy())
    reading_.autoModeCDtime = 0;
  if (reading_.autoModeCDtime > reading_.autoModeCD) {
    reading_.autoModeCDtime = 0;
    refreshDialog();
  }
}

void DirectorCtrl::PassStep() {
  if (!reading_.passMode) return;
  if (gate_.sceneInfoIn()) reading_.passModetime = 0;
  else reading_.passModetime += kPassTimeFactor * static_cast<float>(engine().time.deltaTime);
  if (reading_.passModetime > reading_.passModeCD) {
    reading_.passMode = false;
    reading_.passModetime = 0;
    refreshDialog();
  }
}

void DirectorCtrl::InputStep(bool reading) {
  const engine::Input& in = engine().input;
  // Space advances as Return does, and a click on the stage where no UI lies as a click on the
  // board does; not while the player has moved keyboard focus onto a button, which they press.
  // During a movie a key or click only skips it (the movie step).
  const bool advanceKey = (in.GetKeyDown(engine::Key::kReturn) || in.GetKeyDown(engine::Key::kKeypadEnter) ||
                           in.GetKeyDown(engine::Key::kSpace)) &&
                          !toolkit::UIRoot::KeysTakenByFocus(scene());
  if (advanceKey && !gate_.sceneInfoIn() && reading && !isPlayingOP_) onClickForRefresh();
  if (in.GetMouseButtonDown(engine::MouseButton::kLeft) && reading && !isPlayingOP_ && PointerOnStage())
    onClickForRefresh();
  if (reading && !isPlayingOP_) {
    if (in.GetKeyDown(engine::Key::kF5)) QuickSave();
    else if (in.GetKeyDown(engine::Key::kF9)) QuickLoad();
  }
  float y = in.wheelDelta();
  // A line of its own on the board, nothing timed or covering it: the story may roll.
  const bool rollable = reading && !isPlayingOP_ && !reading_.passMode && !reading_.isForcedNonActive &&
                        !gate_.sceneInfoIn() && !ending_.isTheEnd();
  if (rollable) {
    const bool wheel = WheelRollsBack();
    if (in.GetKeyDown(engine::Key::kPageUp) || (wheel && y > kWheelThreshold)) {
      RollBack();
      y = 0;
    } else if (in.GetKeyDown(engine::Key::kPageDown) || (wheel && y < -kWheelThreshold && !trail_.atLatest())) {
      RollForward();
      y = 0;
    }
  }
  // Each test reads the state as the one before left it: an advance may bring up a board.
  if (reading_.AtCurrentLine() && y < -kWheelThreshold && !reading_.isForcedNonActive && !gate_.sceneInfoIn() &&
      reading)
    onClickForRefresh();
  const auto scrollable = [&] {
    return !reading_.isForcedNonActive && !gate_.sceneInfoIn() && !isPlayingOP_ && !reading_.autoMode && reading;
  };
  if (y < -kWheelThreshold && !reading_.isForcedNonActive) {
    if (scrollable()) rollingDialog(false);
  } else if (y > kWheelThreshold && scrollable()) {
    rollingDialog(true);
  }
}

bool DirectorCtrl::PointerOnStage() const {
  toolkit::UIRoot* ui = toolkit::UIRoot::Of(scene());
  return !ui || !ui->HitTest(ui->InputToDesign(engine().input.pointer()));
}

void DirectorCtrl::EndingStep() {
  if (!ending_.isTheEnd()) return;
  if (DirectorThemeUI) DirectorThemeUI->SceneShowBoardOnEnd("", kEndBoardPicture);
  if (!ending_.Step(static_cast<float>(engine().time.deltaTime))) return;
  if (userIOLinkForRecords) userIOLinkForRecords->UpdateCurrAchievedInfoForEnding();
  if (auto* transfer = ComponentOf<DataTransfer>(dataBase)) transfer->SetLoadingSceneForTransfer(kTitleScene);
  SelectLoadingScene(scene(), dataBase);
  if (driver_) driver_->StoryEnded();
}

void DirectorCtrl::PassTimingForSceneBoard() {
  if (DirectorThemeUI) DirectorThemeUI->SceneShowBoardDisable();
  reading_.StartPass(0, 1);
  gate_.On(SceneBoardGate::Event::kBoardPassed);
}

void DirectorCtrl::ShowADsFunc() {
  if (gate_.OfferAd(reading_.intoNewCut, DirectorThemeUI) && driver_) driver_->AdOffered(*this);
}

}  // namespace koma::game
