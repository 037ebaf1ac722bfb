// Pointer and keyboard input through the UI root: clicks at any window size, handlers that
// run once however often they are attached, roll-out, greyed and check buttons, lists that
// scroll, sliders, input fields, the locate hook of the headless input script, and buttons
// that outlive the components listening to them, and Escape pressing the return button on top.
#include "engine/core/game_object.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/widgets/ui_input_field.h"
#include "toolkit/widgets/ui_list.h"
#include "toolkit/widgets/ui_slider.h"

namespace koma::toolkit::testing {
namespace {

using engine::MouseButton;
using engine::Vec2;

// The tests feed pointer, wheel, key and text input into engine frames and check which handlers
// ran and what state the widgets took. Points are mostly given in design units of the 1920x1080
// frame and turned into the engine's input units by DesignToInput or a click helper. Handlers
// count their calls, in a Counter or in a local variable, so that a missing call and a doubled one
// both show. The fixtures build on each other: EventTest puts "Panel" on the root at order 0,
// ListTest fills its list, and EscapeTest lays two pop-ups over it.
struct Counter {
  int clicks = 0;
  void OnClick() { ++clicks; }
};

class EventTest : public UITest {
 protected:
  // The panel is made from the loaded package, so the load comes first. If Create fails, the
  // ASSERT ends the set-up before a null panel reaches the root.
  void SetUp() override {
    UITest::SetUp();
    LoadTestPackage();
    panel = Create("Panel");
    ASSERT_NE(panel, nullptr);
    root->AddPanel(panel, 0);
  }
  // Takes a path with slashes inside the panel and gives a plain pointer; the panel keeps the
  // element.
  UIObject* Child(std::string_view path) { return panel->FindChild(path); }
  std::shared_ptr<UIComponent> panel;
};

struct WindowCase {
  int width, height;
  Vec2 design;  // a point inside BtnB
  Vec2 pixel;   // where it lies in the window, worked out by hand
};

class ClickAtWindowSize : public EventTest, public ::testing::WithParamInterface<WindowCase> {};

// For 2560x1080, pixel 720 becomes input 720 * 1920 / 2560 = 540. The root has to take off the
// left bar of 320 pixels to arrive at design x 400. BtnA has a listener as well, so that a click
// landing on the wrong button shows.
TEST_P(ClickAtWindowSize, ReachesTheButtonUnderTheDesignPosition) {
  const WindowCase c = GetParam();
  root->windowSize = {float(c.width), float(c.height)};
  Counter a, b;
  Child("BtnA")->onClick.Add(&a, &Counter::OnClick);
  Child("BtnB")->onClick.Add(&b, &Counter::OnClick);
  // The engine's pointer is in design units over the whole window.
  const Vec2 input{c.pixel.x * 1920 / c.width, c.pixel.y * 1080 / c.height};
  ClickAtInput(input);
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(a.clicks, 0);
  EXPECT_NEAR(root->pointer().x, c.design.x, 0.01f);
  EXPECT_NEAR(root->pointer().y, c.design.y, 0.01f);
  // The headless script's locate hook gives a point that clicks the same button.
  auto located = engine->locateUiObject("BtnB");
  ASSERT_TRUE(located.has_value());
  // The located point goes in without conversion: the hook answers in the same input units that
  // ClickAtInput takes.
  ClickAtInput(*located);
  EXPECT_EQ(b.clicks, 2);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ClickAtWindowSize,
                         ::testing::Values(WindowCase{1920, 1080, {400, 170}, {400, 170}},
                                           WindowCase{1280, 720, {400, 170}, {400 * 2.0f / 3, 170 * 2.0f / 3}},
                                           // 21:9: the 16:9 frame is centred with 320 pixels each side.
                                           WindowCase{2560, 1080, {400, 170}, {720, 170}}));

TEST_F(EventTest, PointerOutsideTheFittedAreaHitsNothing) {
  root->windowSize = {2560, 1080};
  Counter a;
  Child("BtnA")->onClick.Add(&a, &Counter::OnClick);
  // The fitted area starts at pixel 320, so this point is 220 units left of the design frame, and
  // the root reports a negative x instead of clamping it to the edge.
  ClickAtInput({100.0f * 1920 / 2560, 170});  // pixel 100: the left bar
  EXPECT_EQ(a.clicks, 0);
  EXPECT_LT(root->pointer().x, 0);
}

TEST_F(EventTest, SameHandlerAttachedTwiceRunsOnce) {
  Counter counter, other;
  UIObject* button = Child("BtnA");
  button->onClick.Add(&counter, &Counter::OnClick);
  button->onClick.Add(&counter, &Counter::OnClick);
  int lambdaRuns = 0;
  // A lambda has no identity to compare, so the key of owner and name stands for it. Three adds
  // under one key leave one handler.
  for (int i = 0; i < 3; ++i) button->onClick.Add(HandlerKey(&counter, "lambda"), [&](UIEvent&) { ++lambdaRuns; });
  button->onClick.Add(&other, &Counter::OnClick);
  // Counter's method, Counter's "lambda" and the other counter's method: six adds, three different
  // handlers.
  EXPECT_EQ(button->onClick.size(), 3u);
  ClickAtDesign({180, 172});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(lambdaRuns, 1);
  EXPECT_EQ(other.clicks, 1) << "another owner's handler is a different handler";
  // Removal matches owner and method together, so the same method on the other counter stays
  // attached and reaches 2.
  button->onClick.Remove(&counter, &Counter::OnClick);
  ClickAtDesign({180, 172});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(other.clicks, 2);
}

// A scene component listening to a button, as the game's UI roots do; its clicks are counted
// outside it so that the count can be read after the component is gone.
class ClickListener : public engine::Component {
  KOMA_COMPONENT(ClickListener)

 public:
  // Has to be set before the first click, since the handlers write through it unchecked. It points
  // at a variable of the test that outlives the component.
  int* clicks = nullptr;
  void OnClick() { ++*clicks; }
  void OnClickEvent(UIEvent&) { ++*clicks; }
};

// The two listeners sit on one object and use the two handler forms, with and without the event.
// After the three clicks the counts are 1 for the listener destroyed first, 2 for the one that
// goes with its object, and 3 for the plain counter.
TEST_F(EventTest, AButtonOutlivesTheComponentListeningToIt) {
  int componentClicks = 0, componentEvents = 0;
  engine::GameObject* holder = engine->scene()->CreateObject("Listener");
  auto* listener = holder->AddComponent<ClickListener>();
  listener->clicks = &componentClicks;
  auto* eventListener = holder->AddComponent<ClickListener>();
  eventListener->clicks = &componentEvents;
  Counter counter;
  UIObject* button = Child("BtnA");
  button->onClick.Add(listener, &ClickListener::OnClick);
  button->onClick.Add(eventListener, &ClickListener::OnClickEvent);
  button->onClick.Add(&counter, &Counter::OnClick);
  ClickAtDesign({180, 172});
  ASSERT_EQ(componentClicks, 1);
  ASSERT_EQ(componentEvents, 1);

  // Destroys this component alone; its neighbour on the same object goes on counting.
  listener->Destroy();
  ClickAtDesign({180, 172});  // marked for destruction: it gets no further calls
  EXPECT_EQ(componentClicks, 1);
  EXPECT_EQ(componentEvents, 2);
  holder->Destroy();
  engine->Frame(1.0 / 60);  // both listeners are freed; the button stays in the panel
  ClickAtDesign({180, 172});
  EXPECT_EQ(componentClicks, 1);
  EXPECT_EQ(componentEvents, 2);
  EXPECT_EQ(counter.clicks, 3) << "the other handlers of the button still run";
}

// The buttons of the mouse have separate events: a right click must not count as a click. Roll-out
// fires once when the pointer leaves, and the further move from (1000, 1000) to (1000, 1001) stays
// outside and adds nothing.
TEST_F(EventTest, RightClickAndRollOutReachTheirListeners) {
  UIObject* button = Child("BtnA");
  int left = 0, right = 0, out = 0;
  button->onClick.Add(HandlerKey(this, "l"), [&](UIEvent&) { ++left; });
  button->onRightClick.Add(HandlerKey(this, "r"), [&](UIEvent&) { ++right; });
  button->onRollOut.Add(HandlerKey(this, "o"), [&](UIEvent&) { ++out; });
  ClickAtDesign({180, 172}, MouseButton::kRight);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(root->objectUnderPointer(), button) << "the button's look elements are not touchable";
  EXPECT_EQ(out, 0);
  Frame([&](engine::Input& in) { in.Pointer(root->DesignToInput({1000, 1000})); });
  EXPECT_EQ(out, 1);
  Frame([&](engine::Input& in) { in.Pointer(root->DesignToInput({1000, 1001})); });
  EXPECT_EQ(out, 1);
}

// Press and release fall in separate frames, with the pointer carried down to y 400 in between,
// away from the button. A press alone must not make a click.
TEST_F(EventTest, ClickNeedsThePointerStillOnThePressedElement) {
  Counter a;
  Child("BtnA")->onClick.Add(&a, &Counter::OnClick);
  Frame([&](engine::Input& in) {
    in.Pointer(root->DesignToInput({180, 172}));
    in.MouseDown(MouseButton::kLeft);
  });
  Frame([&](engine::Input& in) {
    in.Pointer(root->DesignToInput({180, 400}));
    in.MouseUp(MouseButton::kLeft);
  });
  EXPECT_EQ(a.clicks, 0);
}

TEST_F(EventTest, GreyedButtonReportsNoClickAndCheckButtonToggles) {
  Counter a;
  UIObject* btnA = Child("BtnA");
  btnA->onClick.Add(&a, &Counter::OnClick);
  btnA->SetGreyed(true);
  ClickAtDesign({180, 172});
  EXPECT_EQ(a.clicks, 0);
  // Shows that greying does not detach the handler: the same listener counts again once the button
  // is restored.
  btnA->SetGreyed(false);
  ClickAtDesign({180, 172});
  EXPECT_EQ(a.clicks, 1);

  auto* check = dynamic_cast<UIButton*>(Child("BtnCheck"));
  ASSERT_NE(check, nullptr);
  ClickAtDesign({700, 172});
  EXPECT_TRUE(check->selected());
  // Moves the pointer off the button first, so that the page read is the resting look of a
  // selected button and not one caused by hovering.
  Frame([&](engine::Input& in) { in.Pointer({5, 1070}); });
  EXPECT_EQ(check->GetController("button")->selectedPage(), "selected");
  ClickAtDesign({700, 172});
  EXPECT_FALSE(check->selected());
}

TEST_F(EventTest, TouchableFalseAndHiddenElementsLetClicksThrough) {
  Counter a;
  UIObject* btnA = Child("BtnA");
  btnA->onClick.Add(&a, &Counter::OnClick);
  btnA->SetTouchable(false);
  ClickAtDesign({180, 172});
  // Touch is given back before hiding, so the second click tests visibility alone.
  btnA->SetTouchable(true);
  btnA->SetVisible(false);
  ClickAtDesign({180, 172});
  EXPECT_EQ(a.clicks, 0);
  EXPECT_FALSE(engine->locateUiObject("BtnA").has_value()) << "hidden objects cannot be clicked by path";
}

class ListTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    list = dynamic_cast<UIList*>(Child("CellList"));
    ASSERT_NE(list, nullptr);
    // Starts at 1 because the design already holds one item; eleven more make twelve. The number
    // in data tells the click tests which cell was hit.
    for (int i = 1; i < 12; ++i) {
      auto cell = list->AddItemFromTemplate();
      ASSERT_NE(cell, nullptr);
      cell->name = "Cell" + std::to_string(i);
      cell->data = std::to_string(i);
    }
    list->GetItem(0)->data = "0";
  }
  UIList* list = nullptr;
};

// A row takes 88 units, 80 for the cell and 8 for the gap. Twelve cells with eleven gaps are 1048
// high, and the visible 400 leave 648 to scroll. The default step is one row.
TEST_F(ListTest, LaysItemsOutInAColumnAndScrollsByItsStep) {
  EXPECT_EQ(list->numItems(), 12u);
  EXPECT_EQ(list->GetItem(0)->text(), "First") << "the designed item's title";
  EXPECT_EQ(list->contentSize().y, 12 * 80 + 11 * 8);
  EXPECT_EQ(list->maxScroll(), 1048 - 400);
  EXPECT_EQ(list->GetItem(3)->position().y, 3 * 88);
  list->ScrollDown();
  // Item positions are brought up to date by layout. Scrolling moves the items themselves: the
  // fourth goes from y 264 to 176.
  root->EnsureLayout();
  EXPECT_EQ(list->scrollPosition(), 88);
  EXPECT_EQ(list->GetItem(3)->position().y, 2 * 88);
  list->scrollStep = 100;
  // Ten steps of 100 from 88 would reach 1088, past the end at 648.
  list->ScrollDown(10);
  EXPECT_EQ(list->scrollPosition(), 648) << "clamped at the end";
  list->ScrollUp();
  EXPECT_EQ(list->scrollPosition(), 548);
  list->ScrollToTop();
  EXPECT_EQ(list->scrollPosition(), 0);
  // Already at the top, so this must stay at 0 and not go negative.
  list->ScrollUp();
  EXPECT_EQ(list->scrollPosition(), 0);
}

// One notch scrolls by one step, 88. The later frames send no pointer position, as the pointer
// stays where the first one put it.
TEST_F(ListTest, WheelOverTheListScrollsIt) {
  Frame([&](engine::Input& in) {
    in.Pointer(root->DesignToInput({300, 500}));
    in.Wheel(-1);  // towards the player: down
  });
  EXPECT_EQ(list->scrollPosition(), 88);
  Frame([&](engine::Input& in) { in.Wheel(1); });
  EXPECT_EQ(list->scrollPosition(), 0);
  list->wheelScroll = false;
  Frame([&](engine::Input& in) { in.Wheel(-1); });
  EXPECT_EQ(list->scrollPosition(), 0) << "a list the game scrolls itself";
}

TEST_F(ListTest, ClicksReachTheScrolledCellAndNotWhatIsClippedAway) {
  std::vector<std::string> clicked;
  // The same key serves for all the buttons: each button has its own onClick, and a key need be
  // unique only within one event.
  for (size_t i = 0; i < list->numItems(); ++i)
    list->GetItem(i)->FindChild("BtnCell")->onClick.Add(
        HandlerKey(this, "cell"), [&](UIEvent& e) { clicked.push_back(e.sender->parent()->data); });
  std::vector<std::string> items;
  // The list's own event names the cell as its target, while the button handler goes from the
  // sender up to its parent to reach the same cell.
  list->onClickItem.Add(HandlerKey(this, "item"), [&](UIEvent& e) { items.push_back(e.target->data); });
  list->ScrollDown();
  ClickAtDesign({520, 300});  // the top row of the list: cell 1 now
  ASSERT_EQ(clicked, std::vector<std::string>{"1"});
  EXPECT_EQ(items, std::vector<std::string>{"1"});
  // Scrolled by 88, cell 0 covers y 172 to 252 while the list begins at 260. The point is inside
  // the cell but outside the clip, so nothing new may be recorded.
  ClickAtDesign({520, 200});  // where cell 0's button lies, above the list's clip
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ListTest, DraggingScrollsAndCancelsTheClick) {
  int clicks = 0;
  list->GetItem(2)->FindChild("BtnCell")->onClick.Add(HandlerKey(this, "c"), [&](UIEvent&) { ++clicks; });
  // The list's top at 260, two rows of 88 and half a cell: y 476, the middle of cell 2.
  const Vec2 start{520, 260 + 2 * 88 + 40};
  Frame([&](engine::Input& in) {
    in.Pointer(root->DesignToInput(start));
    in.MouseDown(MouseButton::kLeft);
  });
  Frame([&](engine::Input& in) { in.Pointer(root->DesignToInput({start.x, start.y - 60})); });
  Frame([&](engine::Input& in) {
    in.Pointer(root->DesignToInput({start.x, start.y - 120}));
    in.MouseUp(MouseButton::kLeft);
  });
  // At the release the pointer is at 356, which is 216 in the scrolled content and so still cell
  // 2. The click is therefore dropped because of the drag, not because the pointer left the cell.
  EXPECT_EQ(list->scrollPosition(), 120);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventTest, SliderFollowsPressAndDragAndReportsPlayerChanges) {
  auto* slider = dynamic_cast<UISlider*>(Child("Volume"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value(), 30);
  root->EnsureLayout();
  // The bar is 400 wide at full value, so 30 of 100 gives 120.
  EXPECT_FLOAT_EQ(slider->GetChild("bar")->width(), 120);
  std::vector<float> changes;
  slider->onChanged.Add(HandlerKey(this, "s"), [&](UIEvent&) { changes.push_back(slider->value()); });
  Frame([&](engine::Input& in) {
    // 200 of the 400 units along the slider is the value 50. The press alone sets it, before any
    // drag.
    in.Pointer(root->DesignToInput({760 + 200, 320}));
    in.MouseDown(MouseButton::kLeft);
  });
  EXPECT_FLOAT_EQ(slider->value(), 50);
  // 500 is past the end at 400, so the value stops at 100. The release that follows changes
  // nothing and reports nothing.
  Frame([&](engine::Input& in) { in.Pointer(root->DesignToInput({760 + 500, 320})); });
  Frame([&](engine::Input& in) { in.MouseUp(MouseButton::kLeft); });
  EXPECT_FLOAT_EQ(slider->value(), 100);
  EXPECT_EQ(changes, (std::vector<float>{50, 100}));
  slider->SetValue(10);
  EXPECT_EQ(changes.size(), 2u) << "values set by code are not reported";
  root->EnsureLayout();
  EXPECT_FLOAT_EQ(slider->GetChild("bar")->width(), 40);
  // At value 10 the end of the bar is at 40; the grip starts 16 to the left of it.
  EXPECT_FLOAT_EQ(slider->GetChild("grip")->position().x, 40 - 16);
}

TEST_F(EventTest, InputFieldTakesTypedTextWhileFocused) {
  auto* field = dynamic_cast<UIInputField*>(Child("PageInput"));
  ASSERT_NE(field, nullptr);
  std::vector<std::string> changes;
  field->onChanged.Add(HandlerKey(this, "i"), [&](UIEvent&) { changes.push_back(field->text()); });
  // Typed before any click on the field, so the text is dropped and not kept for later.
  Frame([&](engine::Input& in) { in.Text("9"); });
  EXPECT_EQ(field->text(), "") << "not focused";
  ClickAtDesign({900, 424});
  EXPECT_TRUE(field->focused());
  Frame([&](engine::Input& in) { in.Text("12"); });
  // Two of the three characters fit: "12" and "345" become "1234", reported as one change.
  Frame([&](engine::Input& in) { in.Text("345"); });
  EXPECT_EQ(field->text(), "1234") << "at most 4 characters";
  Frame([&](engine::Input& in) { in.KeyDown(engine::Key::kBackspace); });
  Frame([&](engine::Input& in) {
    in.KeyUp(engine::Key::kBackspace);
    // Home takes the caret to the front and is no change of text, so it adds no report. The next
    // character then goes in before "123".
    in.KeyDown(engine::Key::kHome);
  });
  Frame([&](engine::Input& in) { in.Text("页"); });
  // The limit counts characters and not bytes: the first one takes three bytes in UTF-8, yet the
  // text is four characters long.
  EXPECT_EQ(field->text(), "页123");
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "1234", "123", "页123"}));
  ClickAtDesign({1000, 1000});
  EXPECT_FALSE(field->focused());
  Frame([&](engine::Input& in) { in.Text("x"); });
  EXPECT_EQ(field->text(), "页123");
  // Set by code and not typed, so the number of reported changes stays at 4.
  field->SetText("");
  EXPECT_EQ(changes.size(), 4u);
}

// A path may start at the root with the panel's name or inside the panel, and both give the same
// point, the button's centre. An unknown path and a hidden object give an empty result instead of
// a point.
TEST_F(EventTest, LocateFindsObjectsByPathFromTheRootOrInsideAPanel) {
  auto direct = engine->locateUiObject("Panel/BtnA");
  auto inside = engine->locateUiObject("BtnA");
  ASSERT_TRUE(direct && inside);
  EXPECT_EQ(*direct, *inside);
  EXPECT_NEAR(direct->x, 180, 0.01f);
  EXPECT_NEAR(direct->y, 172, 0.01f);
  EXPECT_TRUE(engine->locateUiObject("CellList/Cell0/BtnCell").has_value());
  EXPECT_FALSE(engine->locateUiObject("NoSuch/Thing").has_value());
  EXPECT_FALSE(engine->locateUiObject("Board").has_value()) << "hidden by its display gear";
}

// A panel under a confirmation, both pop-ups whose "BtnReturn" hides them, over the full panel.
class EscapeTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // Goes over the addresses of the two members so that the loop can fill them. Orders 1 and 2
    // put both above the panel at 0, with upper on top.
    for (auto* pop : {&lower, &upper}) {
      *pop = Create("PopPanel");
      root->AddPanel(*pop, pop == &lower ? 1 : 2);
      UIComponent* owner = pop->get();
      // Captures a plain pointer: the handler lives in the pop-up's own button, and a shared_ptr
      // in it would keep the pop-up alive through itself.
      ReturnOf(*owner)->onClick.Add(HandlerKey(owner, "close"), [owner](UIEvent&) { owner->SetVisible(false); });
    }
  }
  static UIObject* ReturnOf(UIComponent& pop) { return pop.FindChild("PanelStruct/BtnReturn"); }
  // The release gets a frame of its own, so that the next call is a new press and not a key still
  // held.
  void PressEscape() {
    Frame([](engine::Input& in) { in.KeyDown(engine::Key::kEscape); });
    Frame([](engine::Input& in) { in.KeyUp(engine::Key::kEscape); });
  }
  std::shared_ptr<UIComponent> lower, upper;
};

// One press closes one pop-up: the lower one is still visible after the first and goes with the
// second. The third finds no shown return button and must not fall through to another button such
// as BtnA.
TEST_F(EscapeTest, ClosesTheConfirmationFirstThenThePanelThenNothing) {
  // The click bubbles as a pointer's does: the pop-up hears it with the button as its target.
  std::vector<UIObject*> heardByUpper;
  upper->onClick.Add(HandlerKey(this, "heard"), [&](UIEvent& e) { heardByUpper.push_back(e.target); });
  PressEscape();
  EXPECT_FALSE(upper->visible());
  EXPECT_TRUE(lower->visible());
  EXPECT_EQ(heardByUpper, std::vector<UIObject*>{ReturnOf(*upper)});
  PressEscape();
  EXPECT_FALSE(lower->visible());
  Counter others;
  Child("BtnA")->onClick.Add(&others, &Counter::OnClick);
  PressEscape();  // none shown: nothing is pressed
  EXPECT_EQ(heardByUpper.size(), 1u);
  EXPECT_EQ(others.clicks, 0);
}

// In the first five cases the upper return button cannot be pressed, and Escape has to pass on to
// the lower pop-up instead of stopping there. In the last two the name looked for is empty or
// different, so neither pop-up closes.
TEST_F(EscapeTest, PressesOnlyAButtonThePlayerCouldPress) {
  struct Case {
    const char* name;
    std::function<void()> change;  // to the confirmation on top, or to the root
    bool upperCloses, lowerCloses;
  };
  const Case cases[] = {
      {"hidden confirmation", [this] { upper->SetVisible(false); }, false, true},
      {"hidden group", [this] { upper->FindChild("PanelStruct")->SetVisible(false); }, false, true},
      {"faded out", [this] { upper->FindChild("PanelStruct")->SetAlpha(0); }, false, true},
      {"greyed button", [this] { ReturnOf(*upper)->SetGreyed(true); }, false, true},
      {"untouchable group", [this] { upper->FindChild("PanelStruct")->SetTouchable(false); }, false, true},
      {"turned off", [this] { root->escapeButton.clear(); }, false, false},
      {"another name", [this] { root->escapeButton = "BtnOk"; }, false, false},
  };
  // The cases share the two pop-ups, so what an earlier case changed or closed is put back before
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* pop : {&lower, &upper}) {
      (*pop)->SetVisible(true);
      (*pop)->FindChild("PanelStruct")->SetVisible(true);
      (*pop)->FindChild("PanelStruct")->SetAlpha(1);
      (*pop)->FindChild("PanelStruct")->SetTouchable(true);
      ReturnOf(**pop)->SetGreyed(false);
    }
    // Reset before the change is applied, because the last two cases set this name themselves.
    root->escapeButton = "BtnReturn";
    // Applies the change and then notes whether the upper pop-up is still visible. The first case
    // hides it itself, and without this note that would look like Escape having closed it.
    const bool upperShown = [&] {
      c.change();
      return upper->visible();
    }();
    PressEscape();
    EXPECT_EQ(upper->visible(), upperShown && !c.upperCloses);
    EXPECT_EQ(lower->visible(), !c.lowerCloses);
  }
}

TEST_F(UITest, PanelsStackByTheirOrderAndAFreedPanelLeavesNoOrderBehind) {
  auto group = [] { return std::make_shared<UIObject>(ElementKind::kGroup); };
  auto names = [this] {
    std::vector<std::string> now;
    for (const auto& child : root->root().children()) now.push_back(child->name);
    return now;
  };
  // Returns a plain pointer and lets its own shared_ptr go, so the root is left as the owner and
  // removing the panel frees it.
  auto add = [&](const std::string& name, int order) {
    auto panel = group();
    panel->name = name;
    root->AddPanel(panel, order);
    return panel.get();
  };
  add("middle", 5);
  add("top", 9);
  add("bottom", 1);
  // Added as 5, 9, 1 and listed by order: the place follows the number, not the time of adding.
  EXPECT_EQ(names(), (std::vector<std::string>{"bottom", "middle", "top"}));
  // A panel removed and freed; the next object of its size usually takes its address. Added
  // without an order it stays above the panels it was put over, whatever that address had.
  root->root().RemoveChild(root->root().GetChild("top"));
  auto plain = group();
  plain->name = "plain";
  root->root().AddChild(plain);
  // Order 7 goes above "middle" at 5 and above "plain", which has no order. Had "plain" inherited
  // the 9 of the freed panel, "high" would be placed below it.
  add("high", 7);
  EXPECT_EQ(names(), (std::vector<std::string>{"bottom", "middle", "plain", "high"}));
}

}  // namespace
}  // namespace koma::toolkit::testing
