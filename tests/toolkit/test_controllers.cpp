// Controllers, gears and transitions: pages drive gears, a page change starts a transition
// that plays until its last tween ends, selecting the selected page changes nothing.
#include <map>

#include "engine/core/fields.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/core/ui_component.h"

namespace koma::toolkit::testing {
namespace {

// These tests change controller pages, play transitions or send pointer input, and then read the
// state of the elements. The fixture builds "Panel" from the test package afresh for a test and
// puts it on the root, and most tests reach the gears and the transition "Board_On" through its
// mainCtrl. Time moves when a test calls Frame(), by a fixed 1/60 s, so tweened values are checked
// at counted frames. Page changes and display gears take effect at once, without a frame. Two
// tests step outside this pattern: one builds a gear by hand, and the last reads the state report
// through a field visitor.
class ControllerTest : public UITest {
 protected:
  // The base set-up runs first because the lines after it use the root. A failed ASSERT here ends
  // SetUp, and GoogleTest then leaves out the test body, so the tests use panel and mainCtrl
  // without checking them again.
  void SetUp() override {
    UITest::SetUp();
    LoadTestPackage();
    panel = Create("Panel");
    ASSERT_NE(panel, nullptr);
    root->AddPanel(panel, 0);
    mainCtrl = panel->GetController("mainCtrl");
    ASSERT_NE(mainCtrl, nullptr);
  }
  std::shared_ptr<UIComponent> panel;
  // A plain pointer into the panel; the fixture holds panel beside it and does not delete the
  // controller.
  Controller* mainCtrl = nullptr;
};

// No page is selected and no frame runs before the checks, so the gears must already have been
// applied when the panel was made and added.
TEST_F(ControllerTest, StartsOnItsDesignedPageWithGearsApplied) {
  EXPECT_EQ(mainCtrl->selectedPage(), "Idle");
  UIObject* board = panel->GetChild("Board");
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->shown()) << "the display gear shows the board only on BoardOn";
  EXPECT_TRUE(board->visible()) << "the gear leaves the element's own flag alone";
}

// Selecting by name and by index move the same state: BoardOn is index 1, which previousIndex()
// reports once index 2, BoardOut, is selected. The display gear answers at once in both
// directions.
TEST_F(ControllerTest, PagesDriveDisplayGears) {
  UIObject* board = panel->GetChild("Board");
  EXPECT_TRUE(mainCtrl->SetSelectedPage("BoardOn"));
  EXPECT_TRUE(board->shown());
  EXPECT_TRUE(mainCtrl->SetSelectedIndex(2));
  EXPECT_EQ(mainCtrl->selectedPage(), "BoardOut");
  EXPECT_EQ(mainCtrl->previousIndex(), 1);
  EXPECT_FALSE(board->shown());
}

TEST_F(ControllerTest, SelectingTheSelectedPageOrAnUnknownOneChangesNothing) {
  int changes = 0;
  mainCtrl->onChanged.Add(HandlerKey(this, "count"), [&](UIEvent&) { ++changes; });
  EXPECT_TRUE(mainCtrl->SetSelectedPage("BoardOn"));
  Transition* t = panel->GetTransition("Board_On");
  // Ten frames put the board's 30-frame alpha tween a third of the way, far from both ends, so a
  // restart would show as a different alpha. No frame runs between reading alphaMidway and
  // comparing it.
  for (int i = 0; i < 10; ++i) Frame();
  const float alphaMidway = panel->GetChild("Board")->alpha();
  EXPECT_FALSE(mainCtrl->SetSelectedPage("BoardOn"));
  EXPECT_FALSE(mainCtrl->SetSelectedPage("NoSuchPage"));
  // An index past the last page is refused with false, as an unknown name is; neither raises
  // onChanged, so changes stays at 1.
  EXPECT_FALSE(mainCtrl->SetSelectedIndex(7));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(t->isPlaying());
  EXPECT_FLOAT_EQ(panel->GetChild("Board")->alpha(), alphaMidway) << "the transition was not restarted";
}

TEST_F(ControllerTest, TransitionStartedByPageChangePlaysUntilItsLastTweenEnds) {
  Transition* t = panel->GetTransition("Board_On");
  ASSERT_NE(t, nullptr);
  // The alpha tween covers 0 to 0.5 s, and the text tween starts at 0.25 s and lasts 0.5 s, so the
  // later end gives 0.75 s.
  EXPECT_FLOAT_EQ(t->totalDuration(), 0.75f);
  EXPECT_FALSE(t->isPlaying());
  mainCtrl->SetSelectedPage("BoardOn");
  EXPECT_TRUE(t->isPlaying());
  // 0.75 s at a fixed 1/60 s: 45 frames. Playing through frame 44, ended on frame 45.
  int frames = 0;
  // The limit of 100 keeps a transition that does not end from hanging the run; it would then fail
  // the comparison with 45.
  while (t->isPlaying() && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 45);
  UIObject* text = panel->FindDescendant("BoardText");
  EXPECT_EQ(text->position(), (engine::Vec2{20, 20}));
  EXPECT_FLOAT_EQ(panel->GetChild("Board")->alpha(), 1.0f);
}

TEST_F(ControllerTest, TransitionTweensFollowTheirEasingAndStartTimes) {
  mainCtrl->SetSelectedPage("BoardOn");
  UIObject* board = panel->GetChild("Board");
  UIObject* text = panel->FindDescendant("BoardText");
  // 14 frames are 0.233 s, one frame short of the text tween's start at 0.25 s. Until then the
  // text stays at its resting place (20, 20) and not at the tween's starting x of 60.
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_NEAR(board->alpha(), 14.0f / 30, 1e-3f) << "linear over 0.5 s";
  EXPECT_EQ(text->position(), (engine::Vec2{20, 20})) << "the second tween has not begun";
  Frame();  // 0.25 s: the second tween begins at its 'from' value
  EXPECT_NEAR(board->alpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(text->position().x, 60, 1e-3f);
  Frame();
  // One frame into a tween of 30 frames. quadOut gives t * (2 - t) = 0.0656, so x has gone 2.62 of
  // the 40 units from 60 to 20 and stands near 57.38.
  const float t = 1.0f / 30;
  EXPECT_NEAR(text->position().x, 60 - 40 * t * (2 - t), 1e-2f) << "quadOut";
}

// After one frame the alpha would be about 0.03 and the text tween would not have begun. Stop()
// still leaves both at their end values, and the empty animator shows that no tween is left to
// overwrite them later.
TEST_F(ControllerTest, StopEndsATransitionAtItsEndValues) {
  Transition* t = panel->GetTransition("Board_On");
  t->Play();
  Frame();
  t->Stop();
  EXPECT_FALSE(t->isPlaying());
  EXPECT_FLOAT_EQ(panel->GetChild("Board")->alpha(), 1.0f);
  EXPECT_EQ(panel->FindDescendant("BoardText")->position(), (engine::Vec2{20, 20}));
  EXPECT_EQ(toolkit->animator().count(), 0u);
}

// The text is removed at frame 1, before its own tween starts at 0.25 s. The 60 frames, 1 s, run
// well past the 0.75 s end, so the transition must finish and the board's alpha must still arrive.
TEST_F(ControllerTest, TransitionSkipsAnElementDestroyedWhileItPlays) {
  mainCtrl->SetSelectedPage("BoardOn");
  Frame();
  panel->GetChild("Board")->RemoveChildren();  // BoardText is gone
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(panel->GetTransition("Board_On")->isPlaying());
  EXPECT_FLOAT_EQ(panel->GetChild("Board")->alpha(), 1.0f);
}

TEST_F(ControllerTest, PopupPagesPlayTheirTransitionsAndShowTheShade) {
  auto pop = Create("PopPanel");
  Controller* popCtrl = pop->GetController("PopCtrl");
  UIObject* shade = pop->GetChild("shade");
  UIObject* panelStruct = pop->GetChild("PanelStruct");
  EXPECT_FALSE(shade->shown());
  panel->GetChild("TopBlock")->AddChild(pop);
  popCtrl->SetSelectedPage("In");
  EXPECT_TRUE(shade->shown());
  EXPECT_TRUE(pop->GetTransition("PopIn")->isPlaying());
  // No frame has run since the page changed: starting PopIn already puts its first value, alpha 0,
  // on the element.
  EXPECT_FLOAT_EQ(panelStruct->alpha(), 0.0f);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_FALSE(pop->GetTransition("PopIn")->isPlaying());
  EXPECT_FLOAT_EQ(panelStruct->alpha(), 1.0f);
  popCtrl->SetSelectedPage("Out");
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_FALSE(panelStruct->visible()) << "the set at 0.2 s hid it";
  EXPECT_FALSE(pop->GetTransition("PopOut")->isPlaying());
}

TEST_F(ControllerTest, ButtonLookFollowsThePointerThroughItsController) {
  auto* button = dynamic_cast<UIButton*>(panel->GetChild("BtnA"));
  ASSERT_NE(button, nullptr);
  Controller* look = button->GetController("button");
  UIObject* bg = button->GetChild("bg");
  const engine::Color up = bg->color();
  // The sum is (180, 172), the button's centre in design units; DesignToInput turns it into the
  // units the engine's pointer takes.
  const engine::Vec2 centre = root->DesignToInput({60 + 120, 140 + 32});
  Frame([&](engine::Input& in) { in.Pointer(centre); });
  EXPECT_EQ(look->selectedPage(), "over");
  EXPECT_NE(bg->color(), up) << "the colour gear follows the page";
  Frame([&](engine::Input& in) { in.MouseDown(engine::MouseButton::kLeft); });
  EXPECT_EQ(look->selectedPage(), "down");
  // The release and the move away share one frame, so the look goes from "down" straight to "up"
  // without resting on "over".
  Frame([&](engine::Input& in) {
    in.MouseUp(engine::MouseButton::kLeft);
    in.Pointer({5, 1000});
  });
  EXPECT_EQ(look->selectedPage(), "up");
  EXPECT_EQ(bg->color(), up);
}

// The component is not added to the root. Its tween still runs, because the toolkit given to both
// objects holds the animator that the frames advance.
TEST_F(ControllerTest, TweenedGearMovesOverItsDuration) {
  auto c = std::make_shared<UIComponent>();
  c->SetToolkit(toolkit);
  Controller* ctrl = c->AddController("c", {"a", "b"});
  auto child = std::make_shared<UIObject>(ElementKind::kGroup);
  child->SetToolkit(toolkit);
  c->AddChild(child);
  auto gear = std::make_unique<Gear>(child.get(), ctrl, GearKind::kXY);
  PropValue left, right;
  right.vec = {100, 0};
  // One value for a page, in page order: "a" keeps the default position and "b" is 100 to the
  // right.
  gear->values = {left, right};
  gear->tween = true;
  gear->duration = 0.5f;
  gear->ease = Ease::kLinear;
  // The gear goes into the list of the child it points at, before the page change that it has to
  // answer.
  child->gears().push_back(std::move(gear));
  ctrl->SetSelectedPage("b");
  // A gear with a tween does not jump: x is still 0 after the switch, 50 after 15 of 30 frames and
  // 100 after the rest.
  EXPECT_EQ(child->position().x, 0);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(child->position().x, 50, 0.01f);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(child->position().x, 100, 0.01f);
  EXPECT_EQ(toolkit->animator().count(), 0u);
}

// Records the text fields a state report would write.
class TextFields : public engine::FieldVisitor {
 public:
  std::map<std::string, std::string> texts;
  std::map<std::string, bool> flags;
  // The name is copied into the key, as a string_view need not outlive the call. A second field of
  // the same name replaces the first.
  void Field(std::string_view n, bool& v) override { flags[std::string(n)] = v; }
  void Field(std::string_view, int&) override {}
  void Field(std::string_view, float&) override {}
  void Field(std::string_view, double&) override {}
  void Field(std::string_view n, std::string& v) override { texts[std::string(n)] = v; }
  void Field(std::string_view, engine::Vec2&) override {}
  void Field(std::string_view, engine::Vec3&) override {}
  void Field(std::string_view, engine::Color&) override {}
  void Field(std::string_view, engine::Rect&) override {}
  void Field(std::string_view, std::vector<int>&) override {}
  void Field(std::string_view, std::vector<float>&) override {}
  void Field(std::string_view, std::vector<std::string>&) override {}
};

// Keys are built from the element's path: "@" leads to a controller's page and "." to a property.
// A key missing from the report reads as an empty string or false, so it fails the check.
TEST_F(ControllerTest, StateReportGivesPagesVisibilityAndTexts) {
  mainCtrl->SetSelectedPage("BoardOn");
  TextFields report;
  root->ReportState(report);
  EXPECT_EQ(report.texts["Panel@mainCtrl"], "BoardOn");
  EXPECT_EQ(report.texts["Panel/BtnA@button"], "up");
  EXPECT_EQ(report.texts["Panel/Board/BoardText.text"], "Scene");
  EXPECT_TRUE(report.flags["Panel.shown"]);
}

}  // namespace
}  // namespace koma::toolkit::testing
