// DirectorCtrl: the director of the story scene, on the object tagged "DirectorSystem". It moves
// the cut cursor and, for every cut, puts the dialogue on the text board and hands each element
// record to its step; once per frame it reads the player's keys and wheel and its own timers.
//
// Its state lies in owned parts, each with one job: StageLayers (the stage the element steps
// draw on), FadeTiming (their fade factors), CurrentRecords (the last record of each kind),
// ReadingCursor (cut and text numbers, skip, auto mode and pass timers), SceneBoardGate (the
// scene title board and its rewarded video, one phase), StoryEnding (the end board and the
// hand-over), DirectorSound (sources, fades, voice) and SelfVoicing (the line read aloud).
// Reflect reports every field of the data model under its own name, whichever part keeps it.
//
// Flags kept apart because they can hold at once: a timed pass (`passMode`) runs during the ad
// pause (the board's dismissal starts a pass that waits for the video) and alongside a movie
// (a pass cut may start one; the movie's end clears the pass); a movie (`isPlayingOP`) may play
// on the end marker's cut while the ending runs (`isTheEnd`); `isGoToCut` lives only within one
// advance or restore, whatever else holds.
//
// The element steps are called on the main thread, one per record of a cut, by the director's
// own advance and restore; they make no difference between the two (a restore passes records
// with their times or fade flags zeroed). Fades are stepped per frame by the layers'
// PictureFader.
//
// Failure handling: a picture, image asset or movie clip that cannot be found (or decoded)
// leaves its layer with the picture it had, or nothing when it had none, and the story goes
// on; a movie that cannot be played finishes at the next movie step, so the story never waits
// for it. Names from the story are looked up only through the engine's confined asset lookup
// and the resource database's bound queries. A scene without some layer or link loses only
// what would have been shown there.
//
// Lifetime of what the director finds when it starts: the links, the stage, the sources, the
// character roots, the UI panel's components and the ad component all belong to the story scene,
// which is destroyed whole, the director with it; nothing destroys them singly. The story driver
// is the engine's service and outlives every scene.
//
// The steps live in director_core_loop.cpp (start, restore, advance, scroll-back, per-frame
// step), director_cut_steps.cpp (a cut's records to their steps), director_element_steps.cpp
// and director_movie_step.cpp.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/characters/director_l2d_steps.h"
#include "game/data/story/story_records.h"
#include "game/director/current_records.h"
#include "game/director/director_sound.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/director/fade_timing.h"
#include "game/director/reading_cursor.h"
#include "game/director/rollback_trail.h"
#include "game/director/scene_board_gate.h"
#include "game/director/self_voicing.h"
#include "game/director/stage_layers.h"
#include "game/director/story_driver.h"
#include "game/director/story_ending.h"

namespace koma::engine {
class GameObject;
class PictureLayer;
class Texture;
}  // namespace koma::engine

namespace koma::game {

class CGCollectionRecorder;
class DataLink;
class DBRsLoadLink;
class DirectorTextCtrl;
class DirectorThemeUIRoot;
class TypeWriterEffect;
class UserIOLink;

class DirectorCtrl : public engine::Component, public DirectorRequests, private StoryControls {
  KOMA_COMPONENT(DirectorCtrl)

 public:
  static constexpr float kFullScreenMovFadeUp = 1;      // seconds: the movie's picture comes up from black
  static constexpr float kFullScreenMovStarted = 0.1f;  // playback seconds after which an idle player has ended
  // The plain rectangle a foreground shade without a picture shows, in design pixels.
  static constexpr int kFgShadePlainWidth = 1600, kFgShadePlainHeight = 900;
  // The fast skip over lines already read: each is shown whole for this long, 20 a second.
  static constexpr float kFastSkipLineSeconds = 0.05f;

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  // The parts, for the components and checks that read them.
  const StageLayers& stage() const { return stage_; }
  const CurrentRecords& records() const { return records_; }
  const ReadingCursor& reading() const { return reading_; }
  const SceneBoardGate& gate() const { return gate_; }
  const StoryEnding& ending() const { return ending_; }
  const DirectorSound& sound() const { return sound_; }
  // The fade factors are the data model's to tune (a scene file may set them).
  FadeTiming& timing() { return timing_; }
  bool isPlayingOP() const { return isPlayingOP_; }  // a full-screen movie is playing
  bool movCanBeSkiped() const { return movCanBeSkiped_; }
  bool isCGFin() const { return isCGFin_; }  // no CG is on screen

  // The element steps.
  void BackGroundDirector(const directorBackGround& backGroundInfo);
  void EffBGMovePartDirector(bool isEnable, const directorEffBGMovePart& bgMovePartInfo);
  void EffBGShadeDirector(bool isEnable, const directorEffBGShade& bgShadeInfo);
  void EffFGShadeDirector(bool isEnable, const directorEffFGShade& effFGShadeInfo);
  void EffFGMoveShadeDirector(bool isEnable, const directorEffFGMoveShade& effFGMoveShadeInfo);
  void EffMainViewShadeDirector(bool isEnable, const directorEffMainViewShade& effMainViewShadeInfo);
  void EffSDObjDirector(bool isEnable, const directorEffSDObj& effSDObjInfo);
  void EffCGDirector(bool isEnable, const directorEffCG& effCGInfo);
  void FullScreenMovDirector(bool isEnable, const directorFullScreenMov& fullScreenMovInfo);
  void EffParticleDirector(bool isEnable, const std::string& particleType);
  void CameraDirector(bool isEnable, const directorCamera& cameraInfo);
  void ShakeDirector(bool isEnable, const directorShake& shakeInfo);
  // Frame animations and in-stage movies are fetched with every cut but change nothing.
  void EffAnimeDirector(bool isEnable, const directorEffAnime& effAnimeInfo);
  void EffMovDirector(bool isEnable, const directorEffMov& effMovInfo);
  // Fades the moving shade's colour layer out over fadeOutTime seconds.
  void EffFGMoveShadeColorFadeOut();

  // The sound steps (DirectorSound's).
  void SEBGMDirector(bool isEnable, const directorSEBGM& sebgmInfo) { sound_.SEBGMDirector(isEnable, sebgmInfo); }
  void SEEffDirector(bool isEnable, const directorSEEff& effseInfo) { sound_.SEEffDirector(isEnable, effseInfo); }
  void SE2EffDirector(bool isEnable, const directorSE2Eff& effse2Info) { sound_.SE2EffDirector(isEnable, effse2Info); }
  void VoiceDirector(const std::string& l2dName, const std::string& voiceFile) {
    sound_.VoiceDirector(l2dName, voiceFile);
  }
  bool IsVoicePlaying() const { return sound_.IsVoicePlaying(); }
  void StopVoicePlaying() { sound_.StopVoicePlaying(); }

  // The movie step, once per frame while a movie plays: a key or button skips the movie from
  // the frame after the first one on which the player plays; the picture comes up from black
  // while it plays; the end of the clip (or a clip that cannot play) finishes it.
  void FullScreenMovStep();

  // The advance to the next cut, which a finished movie calls.
  virtual void refreshDialog();

  // What the text board, the typewriter and the in-game UI root ask of the director.
  void onClickForRefresh() override;
  void SetAutoMode(bool autoModeEn) override { reading_.autoMode = autoModeEn; }
  void ToShowAds() override { gate_.AcceptAd(); }
  bool isIntoNewCut() const override { return reading_.intoNewCut; }
  int GetLastCut() const override { return reading_.lastCutNo; }
  void SetSkipMode(bool skipModeEn) override { reading_.skipMode = skipModeEn; }
  bool GetSkipMode() const override { return reading_.skipMode; }
  bool SkipStoppedAtUnread() const override { return reading_.skipStoppedAtUnread; }
  // From the board's passing, when the video becomes due, until the story may go on.
  bool isStoryPaused() const override { return gate_.isADon() && !gate_.sceneInfoIn(); }
  // F5 and F9, and the in-game menu's buttons. A quick save is written as a slot is; the quick
  // load opens the story at it as loading a slot does. Neither acts once the ending has begun.
  void QuickSave() override;
  void QuickLoad() override;
  // Page Up and Page Down (and the wheel, when the player's setting asks for it): the line
  // before (or after, over lines already read) the one on the board, with the stage restored as
  // it was there. Nothing happens at either end of the lines read since the story's current
  // scene began (or the story scene started, if later).
  void RollBack();
  void RollForward();

  // The restore of the stage at the cursor's cut, following jump markers.
  void GameInit();

 protected:
  // A director that stands in its own advance for the core loop (a check's recorder) sets the
  // cursor's state up itself.
  ReadingCursor& readingToSetUp() { return reading_; }

 private:
  void FinishFullScreenMov();
  // What a movie took over comes back: the music on its source, the text board and bar.
  void MovieOver();
  // The story's picture `name` of `table` decoded into `texture`; false when there is no such
  // row or it does not decode (the texture then keeps its picture).
  bool DecodeBG(const std::shared_ptr<engine::Texture>& texture, const std::string& name);
  bool DecodeCG(const std::shared_ptr<engine::Texture>& texture, const std::string& name);
  // The cross-fade of a picture layer: its copy layer shows the old picture at full alpha,
  // the layer the new one `name` (decoded by `decode`); false when the new one is missing.
  template <class Decode>
  bool CrossFadePicture(engine::PictureLayer* layer, std::shared_ptr<engine::Texture>& texture,
                        engine::PictureLayer* copyLayer, std::shared_ptr<engine::Texture>& copyTexture,
                        const std::string& name, Decode decode);
  // A gliding object's picture, fade and move (the moving shade and the decorative object).
  template <class Record>
  void GlidingObjectDirector(engine::GameObject* object, engine::PictureLayer* layer, bool isEnable,
                             const Record& info);
  // A fading shade picked from "image/FrontShade/" (the main-view shade).
  template <class Record>
  void FrontShadeDirector(engine::PictureLayer* layer, bool isEnable, const Record& info);

  // The core loop.
  void TextDirector(const std::string& charaname, const std::string& dial);
  // The voice the replay button offers for a line: its file when the line is voiced and the
  // voice can be played, else "" (no button).
  std::string ReplayableVoice(const std::string& charaname, const std::string& dial, const std::string& l2dName,
                              const std::string& voiceFile) const;
  void rollingDialog(bool rollingDirectUp);
  void PassTimingForSceneBoard();
  void ShowADsFunc();
  // One restore pass at the cursor's cut; `followJump` false shows a jump marker's line
  // without following it.
  void RestoreCut(bool followJump);
  // The dialogue of a scene marker, for a restore (`inside` false) or an advance.
  void EnterSceneMarker(int sceneNo, const std::string& sceneName, const std::string& picture, bool inside);
  // A jump marker's target noted and its line put on the board.
  void ShowDialogueLine(const std::string& name, const std::string& text, bool followJump);
  // The elements of the cursor's cut: its own records (advance) or the last at or before it,
  // changed to appear without animation (restore).
  void DirectCutElements();
  void RestoreCutElements();
  // Starts decoding, on worker threads, the pictures RestoreCutElements will decode at the
  // current cut, so that the restore that follows the start finds them decoded.
  void DecodeRestorePicturesAhead();
  // A Control key held or the skip button lit.
  bool Skipping() const;
  // No UI element lies under the pointer.
  bool PointerOnStage() const;
  // Skipping while Control is held or the skip button lit: a line already read is shown whole
  // and left after kFastSkipLineSeconds (the fast skip); an unread one is typed at speed and
  // left once typed (the typed skip) when the "skip unread text" switch is on, and stops the
  // skip when it is off.
  void SkipKeyStep(bool reading);
  // What the skip does with the line on the board: false when it stopped there.
  bool SkipMayGoOn();
  // The line on the board was read before (a marker or the end, showing no line of its own,
  // counts as read); without the player's records nothing is.
  bool LineOnBoardRead();
  // The line on the board is left by an advance: it is read from now on.
  void NoteLineLeft();
  bool SkipsUnreadText() const;
  void AutoModeStep();
  void PassStep();
  void InputStep(bool reading);
  void EndingStep();
  // The autosave noted by a scene marker reached in the story, written once the cut's elements
  // are on the stage, so that its picture shows the scene it starts.
  void AutoSaveIfDue();
  // The line at `cut`, of the lines read, with its stage: a restore at that cut that takes up
  // no jump, the board's scroll-back view brought to it.
  void RestoreLineAt(int cut);
  void HideCharactersOffStageAtCut();
  // A character of the roster whose root the story scene lacks is never shown and its voice
  // never heard: the log says which, once, when the scene starts.
  void ReportCharactersWithoutRoot();
  // The line the cursor stands on is added to the lines read (none on a marker or the end).
  void NoteLineRead();
  // The rollback switch of the config panel: the wheel rolls back and forward too.
  bool WheelRollsBack() const;

  // What the installed driver may do (StoryControls).
  void SwitchAutoMode(bool on) override;
  void SkipMovie() override;
  void AcceptAd() override;

  // Links, found when the director starts.
  engine::GameObject* dataBase = nullptr;
  DataLink* dataLink = nullptr;
  CGCollectionRecorder* userIOLink = nullptr;  // the CG unlock of the player's records
  UserIOLink* userIOLinkForRecords = nullptr;  // progress and scenes reached
  DBRsLoadLink* rsLink = nullptr;
  engine::GameObject* UIPanel = nullptr;
  DirectorTextCtrl* TextPanel = nullptr;
  DirectorThemeUIRoot* DirectorThemeUI = nullptr;
  TypeWriterEffect* typeWriterCtrl = nullptr;
  L2DCharaRoots l2DM_Chara{};
  StoryDriver* driver_ = nullptr;  // none: the player plays

  StageLayers stage_;
  FadeTiming timing_;
  CurrentRecords records_;
  ReadingCursor reading_;
  RollbackTrail trail_;
  SceneBoardGate gate_;
  StoryEnding ending_;
  DirectorSound sound_;
  SelfVoicing selfVoicing_;
  bool isPlayingOP_ = false;
  bool movCanBeSkiped_ = false;
  bool isCGFin_ = true;
  bool autoSaveDue_ = false;
  float sceneInfoWaitingTimeInit_ = 5;  // kept for the data model; nothing reads them
  float sceneInfoWaitingTime_ = 6;
};

}  // namespace koma::game
