// DirectorThemeUIRoot: the reading flag while panels, the hidden interface, the menu and the
// confirmations cover the story; auto mode back 2 s after they close; the pop-ups' In/Out and
// their removal 0.2 s later; handlers attached at every opening running once; the platform's
// quit request answered with the confirmation; the scene title board and the voice replay;
// the skip button; Escape and the right button; the board and bar hidden during a movie.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio_source.h"
#include "tests/game/ui/ingame/ingame_test_support.h"

namespace koma::game::testing {
namespace {

// Adds shortcuts to the parts of the main panel that the tests look at. Most tests click by path,
// let time pass with Wait, and compare the controller page, the reading flag and what the
// typewriter, director and records hold.
class UIRootTest : public InGameUiTest {
 protected:
  toolkit::UIComponent* Bar() { return TextBoardBar(main); }
  toolkit::UIObject* TopBlock() { return main->GetChild("TopBlock"); }
  // A pop-up counts as up when its parent is TopBlock. Its page or alpha doesn't matter here, so
  // one that is fading out still counts until it is removed; a panel not yet created gives false.
  bool OnTop(const std::shared_ptr<toolkit::UIComponent>& panel) { return panel && panel->parent() == TopBlock(); }
  // A failed assertion in here leaves only this helper, and the calling test goes on.
  void AutoOn() {
    Click("BtnDirectorBtm/BtnAutoText");
    ASSERT_TRUE(typewriter->GetAutoModeState());
  }
  // The auto button's lit face.
  float AutoLook() { return Bar()->GetChild("BtnAutoText")->FindChild("onFill")->alpha(); }
  // Runs the board's click listeners as a click on it would.
  void ClickListenersOf(toolkit::UIObject* o) {
    // Calling the listeners directly skips the hit test, so it also reaches an object that is
    // hidden and could not be clicked.
    toolkit::UIEvent e{o, o, {}};
    o->onClick.Call(e);
  }
};

// Each way the story is covered, and the way it is uncovered again.
struct CoverCase {
  // Used as the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // Clicked in order: Home, for instance, needs the menu open before its button can be reached.
  std::vector<const char*> open, close;  // click paths
  const char* page;                      // of mainCtrl while covered ("" when it stays)
};

class Cover : public UIRootTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Cover, ReadingStopsWhileCoveredAndComesBackAtOnceWhenUncovered) {
  const CoverCase& c = GetParam();
  ASSERT_TRUE(uiRoot->GetReadingStateEn());
  for (const char* path : c.open) Click(path);
  // No time passes between the clicks and this check: the flag must change with the click, not at
  // the end of a fade.
  EXPECT_FALSE(uiRoot->GetReadingStateEn());
  if (*c.page) {
    EXPECT_EQ(MainPage(), c.page);
  }
  for (const char* path : c.close) Click(path);
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
}

// The last four cases have no page because the menu and the confirmations leave mainCtrl where it
// is. Home and Quit close only the confirmation; the menu beneath isn't clicked again, and reading
// has to come back all the same.
INSTANTIATE_TEST_SUITE_P(
    Panels, Cover,
    ::testing::Values(CoverCase{"Save", {"BtnDirectorBtm/BtnSave"}, {"SaveMainPanel/BtnReturn"}, "SaveMainIn"},
                      CoverCase{"Review", {"BtnDirectorBtm/BtnReview"}, {"ReviewMainPanel/BtnReturn"}, "ReviewMainIn"},
                      CoverCase{"Config", {"BtnDirectorBtm/BtnCfg"}, {"ConfigMainPanel/BtnReturn"}, "ConfigMainIn"},
                      CoverCase{
                          "Hide", {"BtnDirectorBtm/BtnHideUI"}, {"BtnDirectorBtm/BtnRestoreUI"}, "DirectorTextOut"},
                      CoverCase{"Menu", {"BtnDirectorBtm/BtnMenu"}, {"BtnDirectorBtm/BtnMenu"}, ""},
                      CoverCase{"MenuByBackground", {"BtnDirectorBtm/BtnMenu"}, {"BtnDirectorBtm/BGClickCheck"}, ""},
                      CoverCase{"Home",
                                {"BtnDirectorBtm/BtnMenu", "BtnDirectorBtm/BtnHome"},
                                {"TopBlock/HomePanelMain/PanelStruct/BtnReturn"},
                                ""},
                      CoverCase{"Quit",
                                {"BtnDirectorBtm/BtnMenu", "BtnDirectorBtm/BtnExit"},
                                {"TopBlock/QuitPanelMain/PanelStruct/BtnReturn"},
                                ""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(UIRootTest, TheFullPanelsOpenAndCloseByTheirPages) {
  // Each row holds the button, the panel and the stem of its pages: "SaveMain" gives "SaveMainIn"
  // on opening and "SaveMainOut" on closing.
  const char* panels[][3] = {{"BtnSave", "SaveMainPanel", "SaveMain"},
                             {"BtnReview", "ReviewMainPanel", "ReviewMain"},
                             {"BtnCfg", "ConfigMainPanel", "ConfigMain"}};
  for (auto& [button, panel, pages] : panels) {
    Click(std::string("BtnDirectorBtm/") + button);
    EXPECT_EQ(MainPage(), std::string(pages) + "In");
    // The page changes with the click, but the panel fades, so its alpha and visibility are read
    // only after 0.4 s.
    Wait(0.4);
    EXPECT_TRUE(main->GetChild(panel)->visible()) << panel;
    EXPECT_FLOAT_EQ(main->GetChild(panel)->alpha(), 1) << panel;
    Click(std::string(panel) + "/BtnReturn");
    EXPECT_EQ(MainPage(), std::string(pages) + "Out");
    Wait(0.4);
    EXPECT_FALSE(main->GetChild(panel)->visible()) << panel;
  }
}

TEST_F(UIRootTest, HidingTheInterfaceLeavesOneAreaThatBringsItBackOnAnyClick) {
  for (auto button : {engine::MouseButton::kLeft, engine::MouseButton::kRight}) {
    Click("BtnDirectorBtm/BtnHideUI");
    EXPECT_TRUE(Shown("BtnDirectorBtm/BtnRestoreUI"));
    // Once the bar has faded to alpha 0 its restore area must still take clicks, although it
    // belongs to the bar.
    Wait(0.4);
    EXPECT_FLOAT_EQ(Bar()->alpha(), 0);
    // The click lands on the restore area, whatever lies beneath.
    Click("BtnDirectorBtm/BtnSave", button);
    // Had the click reached the save button beneath, the page would be "SaveMainIn".
    EXPECT_EQ(MainPage(), "DirectorTextIn");
    EXPECT_FALSE(Shown("BtnDirectorBtm/BtnRestoreUI"));
    EXPECT_TRUE(uiRoot->GetReadingStateEn());
    Wait(0.4);
    EXPECT_FLOAT_EQ(Bar()->alpha(), 1);
  }
}

// Auto mode on or off when a panel opens; after it closes reading is back at once and auto
// mode, if it was on, 2 s later.
class AutoResume : public UIRootTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoResume, AutoModeComesBackTwoSecondsAfterThePanelClosesIfItWasOn) {
  const bool wasOn = GetParam();
  if (wasOn) AutoOn();
  Click("BtnDirectorBtm/BtnReview");
  EXPECT_FALSE(typewriter->GetAutoModeState());
  EXPECT_FALSE(director->autoMode);
  // autoStateReg remembers that auto mode was on when the story was covered. It is read by the
  // resume and cleared again after it.
  EXPECT_EQ(uiRoot->autoStateReg, wasOn);
  // Longer than the 2 s delay, which shows that the delay counts from the closing and not from the
  // opening.
  Wait(3);  // the panel stays open: nothing comes back
  EXPECT_FALSE(typewriter->GetAutoModeState());
  Click("ReviewMainPanel/BtnReturn");
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
  EXPECT_FALSE(typewriter->GetAutoModeState());
  // The two waits straddle the delay: at 1.9 s auto mode must still be off, at 2.1 s it must be
  // back.
  Wait(1.9);
  EXPECT_FALSE(typewriter->GetAutoModeState());
  Wait(0.2);
  EXPECT_EQ(typewriter->GetAutoModeState(), wasOn);
  EXPECT_EQ(director->autoMode, wasOn);
  EXPECT_FALSE(uiRoot->autoStateReg);
}

INSTANTIATE_TEST_SUITE_P(OnOrOff, AutoResume, ::testing::Bool(), [](const auto& paramInfo) {
  return paramInfo.param ? std::string("On") : std::string("Off");
});

TEST_F(UIRootTest, TheAutoButtonSwitchesAutoModeAndItsLookWhileCoveringKeepsTheLook) {
  EXPECT_FLOAT_EQ(AutoLook(), 0);
  AutoOn();
  EXPECT_TRUE(director->autoMode);
  Wait(0.3);
  EXPECT_FLOAT_EQ(AutoLook(), 1);
  Click("BtnDirectorBtm/BtnCfg");
  Wait(0.3);
  // Auto mode itself is off while the panel is open; the face stays lit because the mode is only
  // suspended and will return.
  EXPECT_FLOAT_EQ(AutoLook(), 1);
  Click("ConfigMainPanel/BtnReturn");
  Wait(2.1);
  EXPECT_FLOAT_EQ(AutoLook(), 1);
  // The resume has run by now, 2.1 s after closing, so this click switches auto mode off. Before
  // the resume it would have switched it on.
  Click("BtnDirectorBtm/BtnAutoText");
  EXPECT_FALSE(typewriter->GetAutoModeState());
  Wait(0.3);
  EXPECT_FLOAT_EQ(AutoLook(), 0);
}

TEST_F(UIRootTest, TheAutoButtonLightsWhenTheDirectorSwitchesAutoModeItself) {
  // As an autoplay run does: through the typewriter, without a click on the button.
  typewriter->SetAutoModeEn(true);
  Wait(0.3);
  EXPECT_FLOAT_EQ(AutoLook(), 1);
  // Off must reach the button by the same way as on, again with no click.
  typewriter->SetAutoModeEn(false);
  Wait(0.3);
  EXPECT_FLOAT_EQ(AutoLook(), 0);
}

TEST_F(UIRootTest, TheAutoButtonIsLitWhenTheResumeSwitchesAutoModeBackOn) {
  AutoOn();
  Click("BtnDirectorBtm/BtnReview");
  Click("ReviewMainPanel/BtnReturn");
  Wait(0.3);  // the backlog has faded out and no longer takes the clicks
  // Within the resume's 2 s the player switches auto mode on and off again; the resume, still
  // pending, switches it back on.
  Click("BtnDirectorBtm/BtnAutoText");
  ASSERT_TRUE(typewriter->GetAutoModeState());
  Click("BtnDirectorBtm/BtnAutoText");
  ASSERT_FALSE(typewriter->GetAutoModeState());
  // Switching by hand doesn't clear the remembered state, which is why the pending resume still
  // acts.
  ASSERT_TRUE(uiRoot->autoStateReg);
  // With the 0.3 s above this makes 2.1 s since the panel closed, just past the resume. The face
  // is then read without a further wait for it to light.
  Wait(1.8);
  ASSERT_TRUE(typewriter->GetAutoModeState());
  EXPECT_FLOAT_EQ(AutoLook(), 1);
}

TEST_F(UIRootTest, AFurtherCoverWhileAutoModeIsRememberedChangesNothing) {
  AutoOn();
  Click("BtnDirectorBtm/BtnMenu");
  Click("BtnDirectorBtm/BtnSave");  // the bar stays usable above the menu's background
  // The menu has already switched auto mode off when the save panel opens. Storing the current
  // state a second time would overwrite the remembered "on" with "off", and nothing would come
  // back at the end.
  EXPECT_TRUE(uiRoot->autoStateReg);
  Click("SaveMainPanel/BtnReturn");
  // The save panel's return uncovers the story although the menu is still open.
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
  EXPECT_TRUE(uiRoot->isMenuEn);
  EXPECT_EQ(Page(Bar(), "MenuCtrl"), "MenuIn");
  Wait(2.1);
  EXPECT_TRUE(typewriter->GetAutoModeState());
}

TEST_F(UIRootTest, TheMenuBackgroundDoesNothingWhileTheMenuIsClosed) {
  toolkit::UIObject* background = Bar()->GetChild("BGClickCheck");
  EXPECT_FALSE(Shown("BtnDirectorBtm/BGClickCheck"));
  // The hidden background can't be clicked, so its listeners are called directly. Its handler must
  // check that the menu is open; one that merely toggled would open it here.
  ClickListenersOf(background);
  EXPECT_FALSE(uiRoot->isMenuEn);
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
  EXPECT_EQ(Page(Bar(), "MenuCtrl"), "MenuOut");
}

TEST_F(UIRootTest, TheMenuShowsTitleAndQuitOnlyWhileOpen) {
  EXPECT_FALSE(Shown("BtnDirectorBtm/BtnHome"));
  Click("BtnDirectorBtm/BtnMenu");
  EXPECT_TRUE(Shown("BtnDirectorBtm/BtnHome"));
  EXPECT_TRUE(Shown("BtnDirectorBtm/BtnExit"));
  Click("BtnDirectorBtm/BGClickCheck");
  EXPECT_FALSE(Shown("BtnDirectorBtm/BtnHome"));
  EXPECT_FALSE(uiRoot->isMenuEn);
}

TEST_F(UIRootTest, APopUpGoesInAndIsRemovedTwoTenthsOfASecondAfterItsOut) {
  Click("BtnDirectorBtm/BtnMenu");
  Click("BtnDirectorBtm/BtnHome");
  ASSERT_TRUE(OnTop(uiRoot->homePopPanel));
  EXPECT_EQ(Page(uiRoot->homePopPanel.get(), "PopCtrl"), "In");
  Wait(0.3);
  EXPECT_FLOAT_EQ(uiRoot->homePopPanel->alpha(), 1);
  Click("TopBlock/HomePanelMain/PanelStruct/BtnReturn");
  EXPECT_EQ(Page(uiRoot->homePopPanel.get(), "PopCtrl"), "Out");
  // 0.15 s and 0.1 s lie on either side of the 0.2 s removal delay: the panel is still attached
  // after the first wait and gone after the second.
  Wait(0.15);
  EXPECT_TRUE(OnTop(uiRoot->homePopPanel));
  Wait(0.1);
  EXPECT_FALSE(OnTop(uiRoot->homePopPanel));
  EXPECT_EQ(uiRoot->homePopPanel->parent(), nullptr);  // kept for the next opening
}

TEST_F(UIRootTest, APopUpOpenedAgainWithinTheRemovalDelayStaysUp) {
  Click("BtnDirectorBtm/BtnMenu");
  Click("BtnDirectorBtm/BtnExit");
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnReturn");
  EXPECT_FALSE(engine->app.RequestQuit());  // the window closed again at once
  // Outlasts the removal that the return button scheduled. That removal must no longer apply once
  // the panel is open again, or the confirmation would vanish under the player.
  Wait(0.4);
  EXPECT_TRUE(OnTop(uiRoot->quitPopPanel));
  EXPECT_EQ(Page(uiRoot->quitPopPanel.get(), "PopCtrl"), "In");
}

TEST_F(UIRootTest, ClosingOneConfirmationLeavesAnotherOpenedMeanwhile) {
  Click("BtnDirectorBtm/BtnMenu");
  Click("BtnDirectorBtm/BtnHome");
  Click("TopBlock/HomePanelMain/PanelStruct/BtnReturn");
  EXPECT_FALSE(engine->app.RequestQuit());  // the quit confirmation opens within the 0.2 s
  // The removal due after 0.2 s must take the title confirmation that was closed, not whichever
  // pop-up was opened last.
  Wait(0.4);
  EXPECT_FALSE(OnTop(uiRoot->homePopPanel));
  EXPECT_TRUE(OnTop(uiRoot->quitPopPanel));
}

TEST_F(UIRootTest, ABackConfirmationsReturnClosesItEvenWhenAnotherIsInUse) {
  Click("BtnDirectorBtm/BtnMenu");
  Click("BtnDirectorBtm/BtnHome");
  // Both confirmations are now up together, the quit one in front, so it has to be closed first.
  EXPECT_FALSE(engine->app.RequestQuit());  // the quit confirmation over the title one
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnReturn");
  // Until the quit panel is removed, 0.2 s after its return, it could still take the click meant
  // for the panel behind it.
  Wait(0.3);
  ASSERT_FALSE(OnTop(uiRoot->quitPopPanel));
  Click("TopBlock/HomePanelMain/PanelStruct/BtnReturn");
  Wait(0.4);
  EXPECT_FALSE(OnTop(uiRoot->homePopPanel));
  EXPECT_FALSE(OnTop(uiRoot->quitPopPanel));
  // Reading is back only when looked at after both are closed; the menu opened at the start was
  // never clicked shut.
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
}

TEST_F(UIRootTest, HomeRecordsTheFurthestCutAndThePositionBeforeAsking) {
  // intoNewCut tells that the current cut has not been read before; only then is lastCut stored as
  // the furthest one. 42 is simply a number to find again in the record.
  director->intoNewCut = true;
  director->lastCut = 42;
  Click("BtnDirectorBtm/BtnMenu");
  Click("BtnDirectorBtm/BtnHome");
  ASSERT_TRUE(records->GetLastAchievedInfo().has_value());
  EXPECT_EQ(records->GetLastAchievedInfo()->AchievedCutNo, 42);
  EXPECT_TRUE(records->GetCurrAchievedInfo().has_value());
  Click("TopBlock/HomePanelMain/PanelStruct/BtnReturn");
  // The record is written on opening the confirmation, and cancelling it asks for no title.
  EXPECT_EQ(sceneSwitch->titleRequests, 0);
}

TEST_F(UIRootTest, NoFurthestCutIsRecordedOnACutReadBefore) {
  director->intoNewCut = false;
  director->lastCut = 42;
  Click("BtnDirectorBtm/BtnSave");
  const auto last = records->GetLastAchievedInfo();
  // The records may be empty or hold an earlier cut; either is right as long as 42 was not
  // written.
  EXPECT_TRUE(!last || last->AchievedCutNo != 42);
}

TEST_F(UIRootTest, TheTitleConfirmationsOkAsksForTheTitleOnceHoweverOftenItWasOpened) {
  // The first two rounds cancel and the third leaves the confirmation open for OK. If each opening
  // left another handler attached, OK would ask for the title three times.
  for (int i = 0; i < 3; ++i) {
    Click("BtnDirectorBtm/BtnMenu");
    Click("BtnDirectorBtm/BtnHome");
    if (i < 2) {
      Click("TopBlock/HomePanelMain/PanelStruct/BtnReturn");
      Wait(0.3);
      // Cancelling leaves the menu open. This click closes it, so that the one at the top of the
      // next round opens it instead of shutting it.
      Click("BtnDirectorBtm/BtnMenu");
    }
  }
  Click("TopBlock/HomePanelMain/PanelStruct/BtnOk");
  EXPECT_EQ(sceneSwitch->titleRequests, 1);
}

TEST_F(UIRootTest, AQuitRequestIsCancelledAndAnsweredWithTheConfirmation) {
  director->intoNewCut = true;
  director->lastCut = 7;
  // false means that the request was refused: the root cancels it and shows the confirmation
  // instead.
  EXPECT_FALSE(engine->app.RequestQuit());
  Frame();
  EXPECT_FALSE(engine->app.quitting());
  EXPECT_TRUE(OnTop(uiRoot->quitPopPanel));
  EXPECT_EQ(Page(uiRoot->quitPopPanel.get(), "PopCtrl"), "In");
  EXPECT_EQ(records->GetLastAchievedInfo()->AchievedCutNo, 7);
  EXPECT_FALSE(uiRoot->GetReadingStateEn()) << "reading stops under the confirmation, as for the Exit button";
  // OK sets reallyQuit before the application is asked again, which lets the second request pass
  // the handler that cancelled the first.
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnOk");
  EXPECT_TRUE(uiRoot->reallyQuit);
  EXPECT_TRUE(engine->app.quitting());
}

TEST_F(UIRootTest, AfterTheConfirmationsOkAQuitRequestGoesThrough) {
  Click("BtnDirectorBtm/BtnMenu");
  Click("BtnDirectorBtm/BtnExit");
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnOk");
  // With reallyQuit set, a later request from the platform is accepted too and opens no further
  // confirmation.
  EXPECT_TRUE(engine->app.RequestQuit());
}

TEST_F(UIRootTest, TheAdOfferAsksTheDirectorForTheVideoAndLeavesReadingAlone) {
  uiRoot->CallADsPopPanel();
  uiRoot->CallADsPopPanel();  // its OK handler is attached twice
  EXPECT_TRUE(OnTop(uiRoot->adsPopPanel));
  // The offer has no return button, so it goes only when CloseADsPopPanel() is called.
  EXPECT_EQ(uiRoot->adsPopPanel->FindChild("PanelStruct/BtnReturn"), nullptr);
  Wait(0.3);
  Click("TopBlock/ADsPanelMain/PanelStruct/BtnOk");
  // One click gives one request, even though the offer was opened twice.
  EXPECT_EQ(director->adsRequests, 1);
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
  uiRoot->CloseADsPopPanel();
  EXPECT_EQ(Page(uiRoot->adsPopPanel.get(), "PopCtrl"), "Out");
  // Just past the 0.2 s after which this pop-up is removed, like the others.
  Wait(0.25);
  EXPECT_FALSE(OnTop(uiRoot->adsPopPanel));
}

TEST_F(UIRootTest, TheSceneBoardShowsItsPictureAndIsAvailableWhenItsEntranceEnds) {
  uiRoot->SceneShowBoardOnInside("", "scene01");
  EXPECT_EQ(MainPage(), "SceneShowBoardOnInside");
  auto* loader = dynamic_cast<toolkit::UILoader*>(main->FindChild("SceneShowBoard/SceneImgLoader"));
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(loader->texture(), nullptr);
  // The size is that of the picture itself, which shows that the name was resolved and the picture
  // decoded.
  EXPECT_EQ(loader->texture()->width(), 320);
  EXPECT_EQ(loader->texture()->height(), 180);
  EXPECT_FALSE(uiRoot->GetTextBoardAvalible());
  const int frames = FramesUntil([&] { return uiRoot->GetTextBoardAvalible(); });
  const float entrance = main->GetTransition("SceneShowBoard_OnInside")->totalDuration();
  // The frames counted, times the length of a frame, must match the transition's own duration. One
  // frame of slack is allowed because the end can only be noticed on a frame boundary.
  EXPECT_NEAR(frames * frameTime(), entrance, frameTime() + 1e-4);
  uiRoot->SceneShowBoardDisable();
  EXPECT_EQ(MainPage(), "SceneShowBoardOut");
  Wait(1);
  EXPECT_FALSE(main->GetChild("SceneShowBoard")->visible());
}

TEST_F(UIRootTest, AHiddenSceneBoardHoldsItsPictureOnlyAsItsBytes) {
  uiRoot->SceneShowBoardOnInside("", "scene01");
  auto* loader = dynamic_cast<toolkit::UILoader*>(main->FindChild("SceneShowBoard/SceneImgLoader"));
  ASSERT_NE(loader, nullptr);
  // Keeping a reference lets the test look at the same texture while the board is hidden and
  // compare it with the loader's afterwards.
  const std::shared_ptr<engine::Texture> picture = loader->texture();
  ASSERT_NE(picture, nullptr);
  const std::vector<uint8_t> pixels = picture->GetPixels();
  // The version changes when a texture gets new contents, so an equal version later means that the
  // picture was not loaded anew.
  const uint64_t version = picture->version();
  Wait(1.5);
  // The picture has to be drawn before it can be expected to have a device copy, hence a captured
  // frame.
  CaptureNextFrame();
  Frame();
  ASSERT_NE(picture->device(), nullptr);

  // Leaving and shown again before it is hidden: nothing is let go.
  uiRoot->SceneShowBoardDisable();
  // 0.3 s is within the fade, which the checks further down place between 0.5 s and 1 s. Showing
  // the board again must call off the release, or the picture would lose its device copy while
  // visible.
  Wait(0.3);
  uiRoot->SceneShowBoardOnInside("", "scene01");
  Wait(1.5);
  EXPECT_NE(picture->device(), nullptr);

  uiRoot->SceneShowBoardDisable();
  Wait(0.5);
  EXPECT_NE(picture->device(), nullptr);  // still fading out
  Wait(0.5);
  ASSERT_FALSE(main->GetChild("SceneShowBoard")->visible());
  EXPECT_EQ(picture->device(), nullptr);
  // Both the device copy and the decoded pixels are gone; what remains must be enough to restore
  // the picture below.
  EXPECT_FALSE(picture->pixelsHeld());

  uiRoot->SceneShowBoardOnInside("", "scene01");
  Wait(1.5);
  CaptureNextFrame();
  Frame();
  EXPECT_NE(picture->device(), nullptr);
  // The same texture object is shown again and its pixels match those saved at the start, so the
  // release loses nothing.
  EXPECT_EQ(loader->texture(), picture);
  EXPECT_EQ(picture->version(), version);  // not read from the database again
  EXPECT_EQ(picture->GetPixels(), pixels);
}

TEST_F(UIRootTest, TheBoardAtTheStartCoversTheStageAtOnce) {
  uiRoot->SceneShowBoardOn("", "scene01");
  // A single frame is enough: this call has no entrance to wait for, unlike
  // SceneShowBoardOnInside().
  Frame();
  EXPECT_TRUE(main->GetChild("SceneShowBoard")->visible());
  EXPECT_FLOAT_EQ(main->GetChild("SceneShowBoard")->alpha(), 1);
  EXPECT_FALSE(uiRoot->GetTextBoardAvalible());
  // Passing the board brings the text board in, though the director never asked for its
  // first entrance (a story that starts on a scene marker).
  Wait(4);
  uiRoot->SceneShowBoardDisable();
  Wait(1);
  // The bar must be fully visible, or a story opening with a scene board would go on with its text
  // hidden.
  EXPECT_FLOAT_EQ(Bar()->alpha(), 1);
}

TEST_F(UIRootTest, AnUnknownPictureKeepsTheLastOneAndTheEndBoardDecodesItsPictureOnce) {
  uiRoot->SceneShowBoardOnInside("", "scene01");
  auto* loader = dynamic_cast<toolkit::UILoader*>(main->FindChild("SceneShowBoard/SceneImgLoader"));
  const uint64_t version = loader->texture()->version();
  uiRoot->SceneShowBoardOnInside("", "no-such-picture");
  // An unknown name must neither empty the loader nor fail; the 320 pixel wide picture stays.
  EXPECT_EQ(loader->texture()->width(), 320);
  Wait(3.1);
  for (int i = 0; i < 30; ++i) {
    // Asked for on every one of 30 frames, the picture must be recognised as the one already
    // shown. Decoding it each time would raise the version.
    uiRoot->SceneShowBoardOnEnd("", "scene01");
    Frame();
  }
  EXPECT_EQ(loader->texture()->version(), version);
  EXPECT_EQ(MainPage(), "SceneShowBoardOnEnd");
  EXPECT_TRUE(uiRoot->GetTextBoardAvalible());
}

TEST_F(UIRootTest, TheVoiceReplayButtonShowsForAVoicedLineAndReplaysIt) {
  // Half a second of silence as 8-bit mono WAV.
  std::vector<uint8_t> wav(44 + 4000, 128);
  // Copies the value in the machine's own byte order, which matches WAV's little-endian fields
  // only on a little-endian machine.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 44 + 4000 - 8 = 4036.
  put32(4, static_cast<uint32_t>(wav.size() - 8));
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  // A 16-byte format block: PCM, one channel, 8000 samples and so 8000 bytes a second, one byte
  // per sample, 8 bits.
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, 8000);
  put32(28, 8000);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(&wav[36], "data", 4);
  // 4000 bytes at 8000 a second last the half second, long enough to be still playing when
  // checked.
  put32(40, 4000);
  dir.Write("game/Sound/Voice/mori_001.wav", wav);

  uiRoot->SetReplayVoiceInTextBoard("");
  EXPECT_FALSE(Shown("BtnDirectorBtm/BtnReplayInTextBoard"));
  uiRoot->SetReplayVoiceInTextBoard("mori_001");
  EXPECT_TRUE(Shown("BtnDirectorBtm/BtnReplayInTextBoard"));
  Click("BtnDirectorBtm/BtnReplayInTextBoard");
  auto* replay = engine->scene()->FindWithTag("ReplayVoice")->GetComponent<engine::AudioSource>();
  // The clip is named by its path below the game folder and without the extension.
  EXPECT_EQ(replay->clip(), "Sound/Voice/mori_001");
  EXPECT_TRUE(replay->isPlaying());
  // A name without a sound plays nothing.
  replay->Stop();
  uiRoot->SetReplayVoiceInTextBoard("missing");
  Click("BtnDirectorBtm/BtnReplayInTextBoard");
  // Replay was stopped beforehand, so sound here could only come from the new click; the old clip
  // must not be played in place of the missing one.
  EXPECT_FALSE(replay->isPlaying());
}

TEST_F(UIRootTest, AQuitRequestStopsAutoModeAndItsCancelBringsReadingAndAutoModeBack) {
  AutoOn();
  EXPECT_FALSE(engine->app.RequestQuit());
  Frame();
  EXPECT_FALSE(typewriter->GetAutoModeState());
  EXPECT_FALSE(uiRoot->GetReadingStateEn());
  Click("TopBlock/QuitPanelMain/PanelStruct/BtnReturn");
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
  // The same 2 s resume applies as after a panel: cancelling restores reading at once and auto
  // mode only now.
  Wait(2.1);
  EXPECT_TRUE(typewriter->GetAutoModeState());
  EXPECT_FALSE(engine->app.quitting());
}

TEST_F(UIRootTest, TheSkipButtonSwitchesSkipModeAndIsLitWhileItIsOn) {
  const auto look = [&] { return Bar()->GetChild("BtnSkipText")->FindChild("onFill")->alpha(); };
  EXPECT_FLOAT_EQ(look(), 0);
  // The first click switches skip mode on, the second off again.
  for (const bool on : {true, false}) {
    Click("BtnDirectorBtm/BtnSkipText");
    EXPECT_EQ(director->skipMode, on);
    Wait(0.3);
    EXPECT_FLOAT_EQ(look(), on ? 1 : 0);
    EXPECT_TRUE(uiRoot->GetReadingStateEn()) << "the button covers nothing";
  }
  director->skipMode = true;  // as the director may be told otherwise
  Wait(0.3);
  // The face follows the director's own flag and not the clicks, so it lights here with no click
  // at all.
  EXPECT_FLOAT_EQ(look(), 1);
}

class PlayerKeysTest : public UIRootTest {
 protected:
  // Press and release come in separate frames, so that the key is seen going down before it comes
  // up.
  void Escape() {
    Frame([](Input& in) { in.KeyDown(Key::kEscape); });
    Frame([](Input& in) { in.KeyUp(Key::kEscape); });
  }
  // A right click on the stage, above the bar.
  void RightClickOnStage() {
    // A fixed spot away from the bar's buttons; the pointer is placed in both frames so that press
    // and release fall on the same point.
    const engine::Vec2 at{960, 300};
    Frame([&](Input& in) {
      in.Pointer(at);
      in.MouseDown(engine::MouseButton::kRight);
    });
    Frame([&](Input& in) {
      in.Pointer(at);
      in.MouseUp(engine::MouseButton::kRight);
    });
  }
};

TEST_F(PlayerKeysTest, EscapeOpensTheMenuAndClosesItAgain) {
  Escape();
  EXPECT_TRUE(uiRoot->isMenuEn);
  EXPECT_EQ(Page(Bar(), "MenuCtrl"), "MenuIn");
  EXPECT_FALSE(uiRoot->GetReadingStateEn());
  // The same key toggles: with nothing else open it closes the menu that it opened.
  Escape();
  EXPECT_FALSE(uiRoot->isMenuEn);
  EXPECT_EQ(Page(Bar(), "MenuCtrl"), "MenuOut");
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
}

TEST_F(PlayerKeysTest, EscapeClosesAnOpenPanelOrConfirmationWithoutOpeningTheMenu) {
  for (const char* open : {"BtnDirectorBtm/BtnCfg", "BtnDirectorBtm/BtnReview", "BtnDirectorBtm/BtnSave"}) {
    Click(open);
    Wait(0.4);
    Escape();
    EXPECT_TRUE(uiRoot->GetReadingStateEn()) << open;
    EXPECT_FALSE(uiRoot->isMenuEn) << open;
    // Lets the closed panel fade away, so that it doesn't take the click on the next bar button.
    Wait(0.4);
  }
  EXPECT_FALSE(engine->app.RequestQuit());
  Wait(0.3);
  Escape();
  // Escape acts as the confirmation's return: it starts the way out, and the request stays
  // refused.
  EXPECT_EQ(Page(uiRoot->quitPopPanel.get(), "PopCtrl"), "Out");
  EXPECT_FALSE(uiRoot->isMenuEn);
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
}

TEST_F(PlayerKeysTest, ARightClickHidesTheInterfaceAndAnotherOrEscapeBringsItBack) {
  RightClickOnStage();
  EXPECT_EQ(MainPage(), "DirectorTextOut");
  EXPECT_TRUE(Shown("BtnDirectorBtm/BtnRestoreUI"));
  EXPECT_FALSE(uiRoot->GetReadingStateEn());
  Wait(0.4);
  RightClickOnStage();
  EXPECT_EQ(MainPage(), "DirectorTextIn");
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
  Wait(0.4);
  // Hidden a second time, now to be brought back by Escape instead of the right button.
  RightClickOnStage();
  ASSERT_EQ(MainPage(), "DirectorTextOut");
  Escape();
  EXPECT_EQ(MainPage(), "DirectorTextIn");
  EXPECT_FALSE(uiRoot->isMenuEn) << "the Escape that restores opens nothing";
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
}

TEST_F(PlayerKeysTest, ARightClickWhileAPanelIsOpenHidesNothing) {
  Click("BtnDirectorBtm/BtnCfg");
  Wait(0.4);
  RightClickOnStage();
  // The right button neither hides the interface nor closes the panel, so the page is unchanged.
  EXPECT_EQ(MainPage(), "ConfigMainIn");
  EXPECT_FALSE(Shown("BtnDirectorBtm/BtnRestoreUI"));
}

TEST_F(PlayerKeysTest, AMovieHidesTheBoardAndBarAndTheKeysLeaveTheInterfaceAlone) {
  uiRoot->ShowTextBoardOverMovie(false);
  Frame();
  EXPECT_FALSE(Bar()->visible());
  EXPECT_FALSE(Shown("BtnDirectorBtm/DirectorText"));
  Escape();
  RightClickOnStage();
  EXPECT_FALSE(uiRoot->isMenuEn);
  EXPECT_NE(MainPage(), "DirectorTextOut");
  // A movie is not a cover: the keys are ignored, yet the reading flag stays on throughout.
  EXPECT_TRUE(uiRoot->GetReadingStateEn());
  uiRoot->ShowTextBoardOverMovie(true);
  Frame();
  EXPECT_TRUE(Bar()->visible());
  EXPECT_TRUE(Shown("BtnDirectorBtm/DirectorText"));
  Escape();
  EXPECT_TRUE(uiRoot->isMenuEn) << "after the movie Escape opens the menu again";
}

TEST_F(PlayerKeysTest, WhileTheStoryWaitsForAVideoTheKeysLeaveTheInterfaceAlone) {
  // The pause comes from the director and not from a call on the root; the frame gives the root a
  // chance to see it before the keys arrive.
  director->paused = true;
  Frame();
  Escape();
  RightClickOnStage();
  EXPECT_FALSE(uiRoot->isMenuEn);
  EXPECT_NE(MainPage(), "DirectorTextOut");
}

}  // namespace
}  // namespace koma::game::testing
