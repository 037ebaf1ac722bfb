// DirectorThemeUIRoot: the controller of the UI panel over the running story.
//
// It wires the button bar "BtnDirectorBtm" (save, backlog, return to title, quit, config,
// auto mode, hide and restore the interface, the drop-down menu with the quick save and quick
// load, voice replay), opens and closes the three full panels (save grid, backlog, config:
// pages "…In"/"…Out" of the main panel's "mainCtrl") and the three pop-ups created from the package "AVGUI" (return to
// title "HomePanelMain", quit "QuitPanelMain", rewarded-video offer "ADsPanelMain": added to "TopBlock", page "In" of
// their "PopCtrl", then "Out" and removed 0.2 s later), shows the scene title board with its picture, and answers a
// platform quit request with the quit confirmation instead of quitting. Confirming the return to the title or quitting
// writes the autosave first.
//
// It owns the reading flag ReadingStateEn, by which the director lets keys and the wheel move
// the story: it is false while a full panel, the hidden interface, the menu or a confirmation
// covers the story. Covering switches auto mode off (remembered in autoStateReg); uncovering
// enables reading at once and switches remembered auto mode back on 2 s later (a timer that a
// later request does not cancel).
//
// The auto button "BtnAutoText" is lit (its transition "AutoOn", unlit "AutoOff") while auto
// mode is on or is to come back after an interruption, whoever switched it: the button, the
// delayed resume, or the director for its story driver (an autoplay run). A cover thus keeps
// the lit look.
//
// It sits on the story scene's UI object with the UI panel, DirectorTextCtrl and
// TypeWriterEffect, and finds the director (DirectorRequests) by the tag "DirectorSystem", the
// links on the object tagged "DataBase" (player records UserIOLink, pictures DBRsLoadLink, the
// scene switch) and the replay voice source by the tag "ReplayVoice".
// The bar's "BtnRestoreUI" covers the frame exactly while the page "DirectorTextOut" is
// selected (the package's transitions cannot reach into the bar's own component).
//
// The skip button "BtnSkipText" beside the auto button switches the director's skip mode,
// lit (the bar button's "AutoOn" look) while it is on. Keys and buttons players expect:
// Escape opens the drop-down menu when nothing covers the story, closes the menu, or brings a
// hidden interface back (the toolkit's Escape closes an open panel or confirmation by its
// "BtnReturn"); a right click hides the interface when nothing covers the story (another
// brings it back through "BtnRestoreUI"). Neither acts during a full-screen movie, which
// hides the text board and the bar, nor while the story waits for a rewarded video. What
// covers the story is taken at the end of each frame, so that an Escape which the toolkit
// spends on closing a panel does not also open the menu.
//
// Per frame it reads Escape and the right button and compares the auto and skip states with
// their buttons' looks; main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace koma::engine {
class AudioSource;
class GameObject;
class Texture;
}  // namespace koma::engine
namespace koma::toolkit {
class Controller;
class UIButton;
class UIComponent;
class UIObject;
struct UIEvent;
}  // namespace koma::toolkit

namespace koma::game {

class DBRsLoadLink;
class DirectorRequests;
class TypeWriterEffect;
class UserIOLink;

class DirectorThemeUIRoot : public engine::Component {
  KOMA_COMPONENT(DirectorThemeUIRoot)

 public:
  engine::GameObject* dataBase = nullptr;
  engine::AudioSource* replayVoiceRes = nullptr;
  toolkit::UIComponent* mainPanel = nullptr;
  toolkit::Controller* mainCtrl = nullptr;
  toolkit::Controller* menuCtrl = nullptr;  // "MenuCtrl" of "BtnDirectorBtm"
  DirectorRequests* directorCtrl = nullptr;
  toolkit::UIObject* sceneShowBoard = nullptr;
  toolkit::UIButton *btnSave = nullptr, *btnReview = nullptr, *btnHome = nullptr, *btnExit = nullptr, *btnCfg = nullptr,
                    *btnAutoText = nullptr, *btnReplayInTextBoard = nullptr, *btnMenu = nullptr, *btnHideUI = nullptr,
                    *btnRestoreUI = nullptr, *btnSkipText = nullptr, *btnQuickSave = nullptr, *btnQuickLoad = nullptr;
  toolkit::UIButton *btnReturnInSaveMain = nullptr, *btnReturnInReviewMain = nullptr, *btnReturnInConfigMain = nullptr;
  toolkit::UIObject* topBlockForPopPanel = nullptr;
  std::shared_ptr<toolkit::UIComponent> popPanel;  // the pop-up in use
  toolkit::Controller* popPanelCtrl = nullptr;
  std::shared_ptr<toolkit::UIComponent> quitPopPanel;
  toolkit::Controller* quitPopPanelCtrl = nullptr;
  std::shared_ptr<toolkit::UIComponent> homePopPanel;
  toolkit::Controller* homePopPanelCtrl = nullptr;
  toolkit::UIButton *btnPopPanelOk = nullptr, *btnPopPanelReturn = nullptr;
  std::shared_ptr<toolkit::UIComponent> adsPopPanel;
  toolkit::Controller* adsPopPanelCtrl = nullptr;
  toolkit::UIObject* BGClickCheck = nullptr;
  bool autoStateReg = false;   // auto mode was on when the interruption began
  bool ReadingStateEn = true;  // nothing covers the story
  bool reallyQuit = false;     // the player confirmed quitting
  bool isMenuEn = false;       // the drop-down menu is shown
  DBRsLoadLink* rsLink = nullptr;
  std::shared_ptr<engine::Texture> ImgTexture;  // the scene board's picture

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::FieldVisitor& v) override;

  // The text board's pages.
  void TextBoardInit();
  void TextBoardFadeIn();
  void TextBoardFadeOut();
  // The scene title board with the picture `sceneImg` of the resource database; the name is
  // not shown (the picture carries it).
  void SceneShowBoardOn(const std::string& sceneName, const std::string& sceneImg);
  void SceneShowBoardOnInside(const std::string& sceneName, const std::string& sceneImg);
  void SceneShowBoardOnEnd(const std::string& sceneName, const std::string& sceneImg);
  void SceneShowBoardDisable();
  bool GetReadingStateEn() const { return ReadingStateEn; }
  // False while the board's entry transition plays.
  bool GetTextBoardAvalible() const;
  // Shows the voice replay button for `l2dVoice`, or hides it for an empty name.
  void SetReplayVoiceInTextBoard(const std::string& l2dVoice);
  void CallADsPopPanel();
  void CloseADsPopPanel();
  // Hides the text board and the bar while a full-screen movie plays (`shown` false), and
  // shows them again after it.
  void ShowTextBoardOverMovie(bool shown);

 private:
  void FindLinks();
  void CreatePopPanels();
  void MainBtnFunc();
  toolkit::UIButton* BarButton(const char* name) const;

  // The interruption protocol.
  void Stop();
  void Resume();
  void StopAutoModeWhenInterrupt();
  void StopReadingWhenInterrupt() { ReadingStateEn = false; }
  void ResumeAutoModeWhenInterrupt();
  void ResumeReadingWhenInterrupt() { ReadingStateEn = true; }
  void RecordFurthestCutIfNew();
  void SelectMainPage(const char* page);
  void OnMainPageChanged();

  // Handlers of the bar and the full panels.
  void OnBtnSave();
  void OnSaveMainReturn();
  void OnBtnReview();
  void OnReviewMainReturn();
  void OnBtnCfg();
  void OnConfigMainReturn();
  void OnBtnHome();
  void OnBtnExit();
  void OnBtnAutoText();
  void OnBtnSkipText();
  // Plays the auto and skip buttons' lit or unlit look where it no longer matches the state.
  void ShowToggleLooks();
  // What Escape and the right button do this frame, from what covered the story at the end of
  // the last one.
  void PlayerKeysStep();
  bool PanelOrPopUpShown() const;
  bool InterfaceHidden() const;
  void OnBtnHideUI();
  void OnBtnRestoreUI();
  void OnBtnMenu();
  // The menu's quick save and quick load: the menu closes and the director does the rest.
  void OnBtnQuickSave();
  void OnBtnQuickLoad();
  void OnBGClickCheck();
  void ReplayVoiceInTextBoard();

  // Pop-ups.
  void UsePopPanel(const std::shared_ptr<toolkit::UIComponent>& panel);
  void HomePopPanelFunc();
  void QuitPopPanelFunc();
  void OpenConfirmation();
  void ADsPopPanelFunc();
  void ClosePopPanel(const std::shared_ptr<toolkit::UIComponent>& panel);
  void ClosePopPanelFunc(const std::shared_ptr<toolkit::UIComponent>& panel);
  void OnHomePopOk();
  void OnQuitPopOk();
  void AutoSave();
  void OnPopReturn(toolkit::UIEvent& event);
  void OnADsPopOk();
  bool OnQuitRequest();

  void ShowSceneBoard(const std::string& sceneImg, const char* page);

  TypeWriterEffect* typeWriter_ = nullptr;
  UserIOLink* userIOLink_ = nullptr;
  int quitHandler_ = 0;
  std::string boardImage_;    // the picture name ImgTexture holds
  bool autoLookLit_ = false;  // the auto button's look, as its last transition left it
  bool skipLookLit_ = false;  // the skip button's
  bool movieOnScreen_ = false;
  // At the end of the last frame: nothing covered the story (Escape opens the menu, a right
  // click hides the interface), the menu was open, the interface was hidden.
  bool uncovered_ = false, menuOpen_ = false, hidden_ = false;
};

}  // namespace koma::game
