// Keyboard focus: the spatial and ordered moves on rectangles alone, and the focus of a UI root
// over buttons made in code: it shows only once a key is used, starts on a sensible button,
// never lands on a hidden, greyed or covered one, presses with Return, goes with the pointer,
// keeps to a dialog over a panel, steps a slider sideways and scrolls a list to reach the
// items below its edge.
#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/core/focus_moves.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/widgets/ui_list.h"
#include "toolkit/widgets/ui_slider.h"

namespace koma::toolkit {
namespace {

using engine::Key;
using engine::Rect;

// A screen of buttons (x, y, width, height):
//   0 [Start]        3 [News]
//   1 [Config]
//   2 [Quit]         4 [Back]
// with 5 a wide button below all, nearer to 2 across than to 4.
const std::vector<Rect> kScreen = {
    {100, 100, 300, 60}, {100, 200, 300, 60}, {100, 300, 300, 60},
    {900, 80, 200, 60},  {900, 320, 200, 60}, {80, 600, 700, 60},
};

struct MoveCase {
  size_t from;
  FocusMove move;
  std::optional<size_t> to;
};

class FocusMoveTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FocusMoveTable, GoesToTheNearestButtonThatWay) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(NearestInDirection(kScreen[c.from], kScreen, c.move), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, FocusMoveTable,
    ::testing::Values(MoveCase{0, FocusMove::kDown, 1},  // the column in its order, not the nearer-across News
                      MoveCase{1, FocusMove::kDown, 2}, MoveCase{2, FocusMove::kUp, 1},
                      MoveCase{0, FocusMove::kUp, std::nullopt},  // nothing above: it stays
                      MoveCase{0, FocusMove::kRight, 3},          // overlapping across beats a nearer corner
                      MoveCase{2, FocusMove::kRight, 4}, MoveCase{3, FocusMove::kLeft, 0},
                      MoveCase{4, FocusMove::kLeft, 2},
                      MoveCase{4, FocusMove::kDown, 5},  // the wide button, though its centre is off to the left
                      MoveCase{3, FocusMove::kDown, 4},  // straight down, past the column's rows
                      MoveCase{5, FocusMove::kUp, 2},    // the row it overlaps most nearly
                      MoveCase{5, FocusMove::kDown, std::nullopt}));

TEST(FocusOrder, TabWrapsBothWaysAndStartsAtAnEnd) {
  EXPECT_EQ(NextInOrder(std::nullopt, 4, false), 0u);
  EXPECT_EQ(NextInOrder(std::nullopt, 4, true), 3u);
  EXPECT_EQ(NextInOrder(3, 4, false), 0u);
  EXPECT_EQ(NextInOrder(0, 4, true), 3u);
  EXPECT_EQ(NextInOrder(1, 4, false), 2u);
}

class KeyFocusTest : public testing::UITest {
 protected:
  // A button of `rect` with something drawn in it (an empty one is an invisible click area).
  UIButton* AddButton(UIObject& parent, const std::string& name, Rect rect) {
    auto button = std::make_shared<UIButton>();
    button->name = name;
    button->SetPosition({rect.x, rect.y});
    button->SetSize({rect.width, rect.height});
    auto face = std::make_shared<UIShape>();
    face->SetSize({rect.width, rect.height});
    face->SetTouchable(false);
    button->AddChild(face);
    button->onClick.Add(HandlerKey(static_cast<const void*>(this), std::string_view(name)),
                        [this, name](UIEvent&) { clicks.push_back(name); });
    auto* raw = button.get();
    parent.AddChild(std::move(button));
    return raw;
  }
  std::shared_ptr<UIComponent> AddPanel(int order) {
    auto panel = std::make_shared<UIComponent>();
    panel->SetSize({1920, 1080});
    panel->SetHitsOwnRect(false);
    root->AddPanel(panel, order);
    return panel;
  }
  void Press(Key key, bool shift = false) {
    Frame([&](engine::Input& in) {
      if (shift) in.KeyDown(Key::kLeftShift);
      in.KeyDown(key);
    });
    Frame([&](engine::Input& in) {
      in.KeyUp(key);
      if (shift) in.KeyUp(Key::kLeftShift);
    });
  }
  std::string Focused() const {
    const UIComponent* b = root->keyFocus().focused();
    return b ? b->name : "";
  }
  std::vector<std::string> clicks;
};

TEST_F(KeyFocusTest, ShowsAtTheFirstKeyMovesOverPressableButtonsAndPresses) {
  auto panel = AddPanel(0);
  AddButton(*panel, "BtnReturn", {1600, 40, 200, 60});  // the way back, first in the tree
  UIButton* start = AddButton(*panel, "Start", {100, 100, 300, 60});
  AddButton(*panel, "Greyed", {100, 200, 300, 60})->SetGreyed(true);
  AddButton(*panel, "Hidden", {100, 300, 300, 60})->SetVisible(false);
  AddButton(*panel, "Quit", {100, 400, 300, 60});
  auto area = std::make_shared<UIButton>();  // an invisible click area over the frame
  area->SetSize({1920, 1080});
  panel->AddChildAt(area, 0);

  Frame();
  EXPECT_EQ(Focused(), "") << "a mouse player sees no focus";
  Press(Key::kDown);
  EXPECT_EQ(Focused(), "Start") << "the first key shows focus, past the way back, without moving";
  EXPECT_TRUE(start->keyFocused());
  Press(Key::kDown);
  EXPECT_EQ(Focused(), "Quit") << "past the greyed and the hidden button";
  Press(Key::kReturn);
  EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});
  Press(Key::kTab);
  EXPECT_EQ(Focused(), "BtnReturn") << "Tab wraps to the first in tree order";
  Press(Key::kTab, true);
  EXPECT_EQ(Focused(), "Quit");

  Frame([&](engine::Input& in) { in.Pointer({10, 10}); });
  EXPECT_EQ(Focused(), "") << "the pointer takes over";
  EXPECT_FALSE(start->keyFocused());
  Press(Key::kReturn);
  EXPECT_EQ(clicks.size(), 1u) << "Return presses nothing without a shown focus";
}

TEST_F(KeyFocusTest, ADialogKeepsFocusToItselfStartingOnItsSafeAnswerAndGivesItBackHidden) {
  auto panel = AddPanel(0);
  AddButton(*panel, "Start", {100, 100, 300, 60});
  UIButton* quit = AddButton(*panel, "Quit", {100, 400, 300, 60});
  Press(Key::kDown);
  Press(Key::kDown);
  ASSERT_EQ(Focused(), "Quit");

  // What Quit brings up: a shade over the frame and a question on it.
  auto dialog = AddPanel(1);
  auto shade = std::make_shared<UIShape>();
  shade->SetSize({1920, 1080});
  dialog->AddChild(shade);
  auto question = std::make_shared<UIObject>(ElementKind::kGroup);
  question->SetPosition({560, 320});
  question->SetSize({800, 440});
  AddButton(*question, "BtnOk", {120, 318, 260, 70});
  AddButton(*question, "BtnReturn", {420, 318, 260, 70});
  dialog->AddChild(question);
  quit->onClick.Add(HandlerKey(static_cast<const void*>(this), std::string_view("open")),
                    [&](UIEvent&) { dialog->SetVisible(true); });
  dialog->SetVisible(false);

  Press(Key::kReturn);
  Frame();
  EXPECT_EQ(Focused(), "BtnReturn") << "focus follows the press onto the dialog's safe answer";
  for (Key k : {Key::kDown, Key::kTab, Key::kTab, Key::kTab}) Press(k);
  EXPECT_TRUE(Focused() == "BtnOk" || Focused() == "BtnReturn") << "nothing under the shade: " << Focused();
  Press(Key::kLeft);
  EXPECT_EQ(Focused(), "BtnOk");

  dialog->SetVisible(false);  // closed by Escape or the pointer, not by a key press on it
  Frame();
  EXPECT_EQ(Focused(), "") << "focus goes hidden rather than jumping under the player's keys";
  Press(Key::kUp);
  EXPECT_EQ(Focused(), "Start");
}

// Whoever reads focus out is told the text of each control focus lands on, once per landing.
TEST_F(KeyFocusTest, TheListenerHearsTheTextOfEachControlFocusLandsOn) {
  std::vector<std::string> heard;
  engine->SetService(std::make_shared<KeyFocusListener>(
      KeyFocusListener{[&heard](const std::string& text) { heard.push_back(text); }}));
  auto panel = AddPanel(0);
  for (const char* name : {"Start", "Quit"}) {
    UIButton* button = AddButton(*panel, name, {100, name[0] == 'S' ? 100.0f : 300.0f, 300, 60});
    auto title = std::make_shared<UIText>();
    title->name = "title";
    title->SetText(std::string(name) + " the game");
    button->AddChild(title);
  }
  Frame();
  Press(Key::kDown);
  Press(Key::kDown);
  Press(Key::kDown);  // nothing further down: focus stays, and nothing is told again
  EXPECT_EQ(heard, (std::vector<std::string>{"Start the game", "Quit the game"}));
}

TEST_F(KeyFocusTest, ASliderStepsSidewaysAndAListScrollsToItsHiddenItems) {
  auto panel = AddPanel(0);
  auto slider = std::make_shared<UISlider>();
  slider->name = "Volume";
  slider->SetPosition({100, 100});
  slider->SetSize({400, 40});
  slider->wholeNumbers = true;
  slider->SetValue(50);
  int changes = 0;
  slider->onChanged.Add(HandlerKey(static_cast<const void*>(this), std::string_view("volume")),
                        [&](UIEvent&) { ++changes; });
  panel->AddChild(slider);
  auto list = std::make_shared<UIList>();
  list->SetPosition({100, 300});
  list->SetSize({400, 200});  // shows two rows of 100
  list->scrollStep = 100;
  panel->AddChild(list);
  for (int i = 0; i < 5; ++i) AddButton(*list, "Row" + std::to_string(i), {0, 0, 400, 90});

  Press(Key::kDown);
  ASSERT_EQ(Focused(), "Volume");
  Press(Key::kRight);
  EXPECT_EQ(slider->value(), 55) << "a twentieth of the range";
  Press(Key::kLeft);
  Press(Key::kLeft);
  EXPECT_EQ(slider->value(), 45);
  EXPECT_EQ(changes, 3) << "as the player's own changes";
  EXPECT_EQ(Focused(), "Volume") << "sideways on a slider moves its value, not the focus";

  for (int i = 0; i < 5; ++i) Press(Key::kDown);
  EXPECT_EQ(Focused(), "Row4") << "the list scrolled to show its last rows";
  EXPECT_GT(list->scrollPosition(), 0);
  Press(Key::kDown);
  EXPECT_EQ(Focused(), "Row4") << "at the end it stays";
}

TEST(PadInput, APadButtonHoldsItsKeyTogetherWithTheKeyboard) {
  engine::Input in;
  in.PadDown(engine::PadButton::kA);
  EXPECT_TRUE(in.GetKeyDown(Key::kReturn));
  EXPECT_TRUE(in.GetPadButtonDown(engine::PadButton::kA));
  in.BeginFrame();
  in.KeyDown(Key::kReturn);
  EXPECT_FALSE(in.GetKeyDown(Key::kReturn)) << "already held by the pad: no second press";
  in.PadUp(engine::PadButton::kA);
  EXPECT_TRUE(in.GetKey(Key::kReturn)) << "the keyboard still holds it";
  in.KeyUp(Key::kReturn);
  EXPECT_TRUE(in.GetKeyUp(Key::kReturn));
  // Two pad buttons on one key: held until both are up.
  in.BeginFrame();
  in.PadDown(engine::PadButton::kB);
  in.PadDown(engine::PadButton::kStart);
  in.PadUp(engine::PadButton::kB);
  EXPECT_TRUE(in.GetKey(Key::kEscape));
  in.ReleaseAll();
  EXPECT_FALSE(in.GetKey(Key::kEscape));
  EXPECT_FALSE(in.GetPadButton(engine::PadButton::kStart));
}

}  // namespace
}  // namespace koma::toolkit
