// DirectorCtrl: the director of the story scene, on the object tagged "DirectorSystem". This
// header holds its stage: the stage layers, their picture layers and reusable textures, the
// music source the movie's sound goes to, the movie surface and cameras, the fade timing and
// the playback state, and the element steps that change the stage for one record of a cut
// (background, scrolling part, shades, decorative object, CG, full-screen movie, particles,
// camera, shake) with the per-frame step of a playing movie.
//
// The steps are called on the main thread, one per record of a cut, by the director's own
// advance and restore; they make no difference between the two (a restore passes records with
// their times or fade flags zeroed). Fades are stepped per frame by the layers' PictureFader.
//
// Failure handling: a picture, image asset or movie clip that cannot be found (or decoded)
// leaves its layer with the picture it had, or nothing when it had none, and the story goes
// on; a movie that cannot be played finishes at the next movie step, so the story never waits
// for it. Names from the story are looked up only through the engine's confined asset lookup
// and the resource database's bound queries. A scene without some layer or link loses only
// what would have been shown there.
//
// Field names follow the director's data model. The core loop's half (the cut cursor, the
// text board, auto mode, skipping, passes, scene boards, ads, the ending, sound and voice) is
// declared in the second part of the class and lives in director_core_loop.cpp,
// director_cut_steps.cpp and director_sound_steps.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/characters/director_l2d_steps.h"
#include "game/data/story/story_records.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/director/story_driver.h"

namespace koma::engine {
class AudioSource;
class Camera;
class GameObject;
class PictureLayer;
class Texture;
class VideoPlayer;
}  // namespace koma::engine

namespace koma::game {

class CGCollectionRecorder;
class DataLink;
class DBRsLoadLink;
class DirectorTextCtrl;
class DirectorThemeUIRoot;
class GGAdCtrl;
class SysSettingLink;
class TypeWriterEffect;
class UserIOLink;

class DirectorCtrl : public engine::Component, public DirectorRequests, private StoryControls {
  KOMA_COMPONENT(DirectorCtrl)

 public:
  static constexpr float kFullScreenMovFadeUp = 1;      // seconds: the movie's picture comes up from black
  static constexpr float kFullScreenMovStarted = 0.1f;  // playback seconds after which an idle player has ended
  // The plain rectangle a foreground shade without a picture shows, in design pixels.
  static constexpr int kFgShadePlainWidth = 1600, kFgShadePlainHeight = 900;

  // Links, found when the director starts.
  engine::GameObject* dataBase = nullptr;
  CGCollectionRecorder* userIOLink = nullptr;  // the CG unlock of the player's records
  DBRsLoadLink* rsLink = nullptr;

  // Stage layers (objects), their picture layers (…Res) and reusable textures (…Tex).
  engine::GameObject* effDust = nullptr;
  engine::GameObject* effRain = nullptr;
  engine::GameObject* effSDObj = nullptr;
  engine::PictureLayer* effSDObjRes = nullptr;
  std::shared_ptr<engine::Texture> effSDObjTex;
  engine::GameObject* effMainViewShade = nullptr;
  engine::GameObject* effFgShade = nullptr;
  engine::GameObject* effFgMoveShade = nullptr;
  engine::GameObject* effFgMoveShadeColor = nullptr;
  engine::PictureLayer* effMainViewShadeRes = nullptr;
  engine::PictureLayer* effFgShadeRes = nullptr;
  engine::PictureLayer* effFgMoveShadeRes = nullptr;
  engine::PictureLayer* effFgMoveShadeColorRes = nullptr;
  std::shared_ptr<engine::Texture> effMainViewShadeTex;
  std::shared_ptr<engine::Texture> effFgShadeTex;
  std::shared_ptr<engine::Texture> effFgMoveShadeTex;
  std::shared_ptr<engine::Texture> effFgMoveShadeColorTex;  // stays none
  engine::GameObject* effCG = nullptr;
  engine::GameObject* effCGForFade = nullptr;
  engine::PictureLayer* effCGRes = nullptr;
  engine::PictureLayer* effCGForFadeRes = nullptr;
  std::shared_ptr<engine::Texture> effCGTex;
  std::shared_ptr<engine::Texture> effCGForFadeTex;
  engine::GameObject* backGround = nullptr;
  engine::GameObject* bgForFade = nullptr;
  engine::GameObject* bgMovePart = nullptr;
  engine::GameObject* bgShade = nullptr;
  engine::PictureLayer* backGroundRes = nullptr;
  engine::PictureLayer* bgForFadeRes = nullptr;
  engine::PictureLayer* bgMovePartRes = nullptr;
  engine::PictureLayer* bgShadeRes = nullptr;
  std::shared_ptr<engine::Texture> backGroundTex;
  std::shared_ptr<engine::Texture> bgForFadeTex;
  std::shared_ptr<engine::Texture> bgMovePartTex;
  std::shared_ptr<engine::Texture> bgShadeTex;

  // The music source, which also plays a movie's sound.
  engine::GameObject* soundBGM = nullptr;
  engine::AudioSource* soundBGMRes = nullptr;

  // Movie and cameras.
  engine::GameObject* fullScreenMov = nullptr;  // the movie surface, with its video player
  engine::GameObject* mainCamera = nullptr;     // the main camera's object
  engine::Camera* movCamera = nullptr;          // the camera that shows the movie

  // Play state used by the element steps.
  bool passMode = false;
  bool movCanBeSkiped = false;
  float timeScaleFactorForFade = 1;
  float timeScaleFactorForBGFixFade = 0.75f;
  float timeScaleFactorForNonBGFixFade = 0.5f;
  float timeFactor = 1;
  float fadeOutTime = 0;
  bool bgmFadeOut = false;
  bool bgmFadeIn = false;
  bool isPlayingOP = false;
  bool isCGFin = true;

  void Start() override;
  void Reflect(engine::FieldVisitor& v) override;

  // Finds the links and the stage by their tags and names, creates the reusable textures and
  // switches the movie camera off.
  void LinkStage();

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

  // The movie step, once per frame while isPlayingOP: a key or button skips the movie from
  // the frame after the first one on which the player plays; the picture comes up from black
  // while it plays; the end of the clip (or a clip that cannot play) finishes it.
  void FullScreenMovStep();

  // The advance to the next cut, which a finished movie calls.
  virtual void refreshDialog();

  // ---- The core loop: cursor, text board, timers, scene boards, ads, ending, sound. ----

  // Links of the core loop, found when the director starts.
  DataLink* dataLink = nullptr;
  UserIOLink* userIOLinkForRecords = nullptr;  // progress and scenes reached
  engine::GameObject* UIPanel = nullptr;
  DirectorTextCtrl* TextPanel = nullptr;
  DirectorThemeUIRoot* DirectorThemeUI = nullptr;
  TypeWriterEffect* typeWriterCtrl = nullptr;
  GGAdCtrl* ADSystem = nullptr;

  // Sound sources besides the music (soundBGM above).
  engine::GameObject* soundSE = nullptr;
  engine::GameObject* soundSE2 = nullptr;
  engine::GameObject* soundCharaVoice = nullptr;
  engine::AudioSource* soundSERes = nullptr;
  engine::AudioSource* soundSE2Res = nullptr;
  engine::AudioSource* soundCharaVoiceRes = nullptr;
  engine::AudioSource* replayVoiceRes = nullptr;  // "ReplayVoice", only its volume is set here

  L2DCharaRoots l2DM_Chara{};

  // The last record handed to each element step; none at first.
  std::optional<directorBackGround> bgInfo;
  std::optional<directorEffBGMovePart> bgmoveInfo;
  std::optional<directorEffBGShade> bgsInfo;
  std::optional<directorEffFGShade> fgsInfo;
  std::optional<directorEffFGMoveShade> fgmsInfo;
  std::optional<directorEffMainViewShade> mvsInfo;
  std::optional<directorEffAnime> aniInfo;
  std::optional<directorEffSDObj> sdoInfo;
  std::optional<directorEffCG> cgInfo;
  std::optional<directorEffMov> efvInfo;
  std::optional<directorFullScreenMov> fsmInfo;
  std::optional<directorEffParticle> parInfo;
  std::optional<directorSEBGM> bgmInfo;
  std::optional<directorSEEff> seInfo;
  std::optional<directorSE2Eff> se2Info;
  std::optional<directorCamera> camInfo;
  std::optional<directorShake> shkInfo;

  // Play state of the core loop.
  bool isAllSysPause = false;
  float pressKeyCDtime = 0;
  float pressEnterCD = 0;
  bool autoMode = false;
  float autoModeCDtime = 0;
  float autoModeCD = 0.8f;
  float passModetime = 0;
  float passModeCD = 0;
  bool FreshDialogEn = false;
  bool sceneInfoIn = false;
  bool isForcedNonActive = false;
  float sceneInfoWaitingTimeInit = 5;  // kept for the data model; nothing reads them
  float sceneInfoWaitingTime = 6;
  float bgmFadeInc = 0.05f;
  bool seFadeOut = false;
  float seFadeInc = 0.05f;
  bool isTheEnd = false;
  float endingTime = 0;
  float endingCD = 9;
  bool isEndingHandedOver = false;  // the ending's records and scene request are made once
  bool intoNewCut = false;
  int lastCutNo = 0;
  int cutNoNow = 0;
  int cutNoPrev = 0;
  int textNoRolling = 0;
  int currTextNo = 0;
  int textNoForRoll = 0;
  bool isGoToCut = false;
  bool isGameInit = false;
  int cutNoGoto = 0;
  bool isADon = false;
  bool isADCanBeSkiped = false;

  void Update() override;

  // What the text board, the typewriter and the in-game UI root ask of the director.
  void onClickForRefresh() override;
  void SetAutoMode(bool autoModeEn) override { autoMode = autoModeEn; }
  void ToShowAds() override;
  bool isIntoNewCut() const override { return intoNewCut; }
  int GetLastCut() const override { return lastCutNo; }

  // Sound and voice.
  void SEBGMDirector(bool isEnable, const directorSEBGM& sebgmInfo);
  void SEEffDirector(bool isEnable, const directorSEEff& effseInfo);
  void SE2EffDirector(bool isEnable, const directorSE2Eff& effse2Info);
  void VoiceDirector(const std::string& l2dName, const std::string& voiceFile);
  bool IsVoicePlaying() const;
  void StopVoicePlaying();
  // The music and effect fades, one step per frame (not per second).
  void AudioFadeStep();

  // The restore of the stage at the cursor's cut, following jump markers.
  void GameInit();

 private:
  engine::PictureLayer* MovieSurface() const;
  engine::VideoPlayer* MoviePlayer() const;
  void FinishFullScreenMov();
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
  float FixedCrossFadeTime() const;
  float FixedElementFadeTime() const;
  float ShadeFadeTime(float fintime) const;

  // Core loop.
  void LinkCoreLoop();
  void ReflectCoreLoop(engine::FieldVisitor& v);
  void TextDirector(const std::string& charaname, const std::string& dial);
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
  void SkipKeyStep(bool reading);
  void AutoModeStep();
  void PassStep();
  void InputStep(bool reading);
  void EndingStep();
  void ApplyVolumeSettings();
  void ReadFadeSettings();  // the music and effect volume settings the fades step by
  int Setting(const char* name) const;
  engine::AudioSource* CharaVoiceSource(int chara) const;

  // What the installed driver may do (StoryControls).
  void SwitchAutoMode(bool on) override;
  void SkipMovie() override;
  void AcceptAd() override;

  StoryDriver* driver_ = nullptr;  // the engine's service, which outlives every scene; none: the player
  int bgmVolumeSetting_ = 100;  // "SliderBGMVol" as last read
  int seVolumeSetting_ = 100;   // "SliderSEVol" as last read
};

}  // namespace koma::game
