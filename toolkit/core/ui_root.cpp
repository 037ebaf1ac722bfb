// UIRoot: fitting, pointer dispatch, animation, drawing and the headless locate hook.
#include "toolkit/core/ui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_draw.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/package/package_texts.h"
#include "toolkit/widgets/ui_input_field.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::toolkit {
namespace {

// Maps a point back through `m` by its determinant. A singular matrix, such as that of an element
// scaled to 0, has no inverse; the far negative point returned then fails the Inside test, so the
// element is not hit.
Vec2 Invert(const Affine2D& m, Vec2 p) {
  const float det = m.a * m.d - m.b * m.c;
  if (det == 0) return {-1e9f, -1e9f};
  const float x = p.x - m.tx, y = p.y - m.ty;
  return {(m.d * x - m.b * y) / det, (m.a * y - m.c * x) / det};
}

// The right and bottom edges are excluded, so two elements that share an edge are not both hit
// there, and one of zero width or height is never hit.
bool Inside(const UIObject& o, Vec2 local) {
  return local.x >= 0 && local.y >= 0 && local.x < o.width() && local.y < o.height();
}

// Walks the children from last to first, because later ones are drawn on top, and returns the
// first hit. Children may lie outside their parent, so a miss on the parent ends the search only
// when it clips them. The element itself is considered after its children, which makes the deepest
// one win.
UIObject* HitNode(UIObject& o, const Affine2D& parentToRoot, Vec2 p) {
  if (!o.shown() || !o.touchable()) return nullptr;
  const Affine2D m = parentToRoot * o.LocalTransform();
  const bool inside = Inside(o, Invert(m, p));
  if (o.clipsChildren() && !inside) return nullptr;
  const auto& children = o.children();
  for (size_t i = children.size(); i-- > 0;)
    if (UIObject* hit = HitNode(*children[i], m, p)) return hit;
  return inside && o.hitsOwnRect() ? &o : nullptr;
}

void DrawNode(UIObject& o, const Affine2D& parentToRoot, UIDrawContext& context) {
  if (!o.shown() || o.alpha() <= 0) return;
  const Affine2D m = parentToRoot * o.LocalTransform();
  // Children may lie outside their parent's rectangle; only leaves are culled by their own.
  if (o.children().empty() && !context.InsideClip(m, o.LocalRect())) return;
  const float alpha = context.alpha;
  const bool greyed = context.greyed;
  context.alpha *= o.alpha();
  context.greyed = greyed || o.greyed();
  o.Draw(context, m);
  if (o.clipsChildren()) context.PushClip(BoundsInRoot(m, o.LocalRect()));
  for (size_t i = 0; i < o.children().size(); ++i) DrawNode(*o.children()[i], m, context);
  if (o.clipsChildren()) context.PopClip();
  context.alpha = alpha;
  context.greyed = greyed;
}

// The element named `name` in `o`'s branch drawn last (the one the player sees on top) among
// those a pointer could press: shown, touchable and not greyed, as their ancestors, and not
// faded out. Branches that fail that hold none.
UIObject* TopmostPressable(UIObject& o, const std::string& name) {
  if (!o.shown() || !o.touchable() || o.greyed() || o.alpha() <= 0) return nullptr;
  const auto& children = o.children();
  for (size_t i = children.size(); i-- > 0;)
    if (UIObject* found = TopmostPressable(*children[i], name)) return found;
  // Tested after the children, so a match nested inside another element of the same name wins.
  return o.name == name ? &o : nullptr;
}

Vec2 CentreOfObject(const UIObject& o) { return o.LocalToRoot().Apply({o.width() / 2, o.height() / 2}); }

void MarkTexts(UIObject& o) {
  if (auto* text = dynamic_cast<UIText*>(&o)) text->FontsChanged();
  for (auto& child : o.children()) MarkTexts(*child);
}

// The topmost object is left out: a button "BtnReturn" in a panel "Main" gives "Main/BtnReturn",
// the form FindByPath takes.
std::string PathOf(const UIObject& o) {
  std::string path = o.name;
  for (const UIObject* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name + "/" + path;
  return path;
}

// Fields of the tree for state reports: each component's controller pages, shown flag and
// position, each text's text.
void ReportNode(UIObject& o, engine::FieldVisitor& v) {
  const std::string path = PathOf(o);
  if (auto* c = dynamic_cast<UIComponent*>(&o)) {
    // The visitor is handed local copies, so one that writes to its fields does not alter the
    // tree.
    bool shown = o.shownInHierarchy();
    Vec2 position = o.position();
    v.Field(path + ".shown", shown);
    v.Field(path + ".position", position);
    for (auto& controller : c->controllers()) {
      std::string page = controller->selectedPage();
      v.Field(path + "@" + controller->name(), page);
    }
  } else if (dynamic_cast<UIText*>(&o)) {
    std::string text = o.text();
    v.Field(path + ".text", text);
  }
  for (auto& child : o.children()) ReportNode(*child, v);
}

}  // namespace

// The root is a group, which is not hit by its own rectangle, so a pointer over empty space hits
// nothing rather than the root.
UIRoot::UIRoot() : root_(std::make_shared<UIObject>(ElementKind::kGroup)) {
  root_->name = "UIRoot";
  root_->SetSize({kDesignWidth, kDesignHeight});
}

UIRoot::~UIRoot() {
  // The toolkit must not keep a pointer to a dead root. The comparison leaves another root alone
  // if that one has become the active one since.
  if (toolkit_ && toolkit_->activeRoot() == this) toolkit_->SetActiveRoot(nullptr);
}

UIRoot* UIRoot::Of(const engine::Scene& scene) {
  UIRoot* found = nullptr;
  scene.ForEachObject([&](engine::GameObject& o) {
    if (!found)
      if (auto* r = o.GetComponent<UIRoot>()) found = r;
  });
  return found;
}

void UIRoot::Reflect(engine::FieldVisitor& v) {
  Renderable::Reflect(v);
  v.Field("cameraDepth", cameraDepth);
  v.Field("layer", layer);
  v.Field("windowSize", windowSize);
  v.Field("escapeButton", escapeButton);
}

void UIRoot::ReportState(engine::FieldVisitor& v) {
  // A report may come before the next layout or draw, so the texts are brought up to date first.
  RefreshTranslations();
  std::string keyFocus = keyFocus_.focusedPath();
  v.Field("keyFocus", keyFocus);
  ReportNode(*root_, v);
}

void UIRoot::Awake() {
  toolkit_ = &UIToolkit::Of(engine());
  root_->SetToolkit(toolkit_);
  // The root that wakes last becomes the active one, the one the locate hook below asks.
  toolkit_->SetActiveRoot(this);
  gameObject().SetLayer(layer);
  camera_ = gameObject().GetComponent<engine::Camera>();
  if (!camera_) camera_ = gameObject().AddComponent<engine::Camera>();
  // The orthographic size is half the height, 540, so one design unit is one world unit.
  camera_->orthographicSize = kDesignHeight / 2;
  camera_->depth = cameraDepth;
  camera_->layers = {layer};
  camera_->clearMode = "none";
  SyncCamera();
  UIToolkit* toolkit = toolkit_;
  // Captures the toolkit rather than this root: the active root is looked up at each call, so the
  // hook finds none once this one has withdrawn, instead of using a dead pointer.
  engine().locateUiObject = [toolkit](std::string_view path) -> std::optional<Vec2> {
    UIRoot* root = toolkit->activeRoot();
    return root ? root->Locate(path) : std::nullopt;
  };
}

void UIRoot::OnDestroy() {
  if (toolkit_ && toolkit_->activeRoot() == this) toolkit_->SetActiveRoot(nullptr);
}

// Inserts before the first panel of a higher order, so equal orders stack in the order they were
// added: with 0, 10, 10 present, a new 5 goes to index 1 and a new 10 to index 3. Children without
// a recorded order are passed over.
void UIRoot::AddPanel(std::shared_ptr<UIObject> panel, int order) {
  std::erase_if(panelOrder_, [](const auto& entry) { return entry.first.expired(); });
  size_t index = 0;
  const auto& children = root_->children();
  while (index < children.size()) {
    auto it = panelOrder_.find(children[index]);
    if (it != panelOrder_.end() && it->second > order) break;
    ++index;
  }
  panelOrder_[panel] = order;
  // RefreshTranslations acts only when the table's version changes, so a panel added between
  // changes has to be translated here.
  if (toolkit_) RetranslateTree(*panel, toolkit_->translations());
  root_->AddChildAt(std::move(panel), index);
}

// Asks the render device first, then the platform, and falls back to windowSize when there is
// neither.
engine::IntSize UIRoot::screenSize() const {
  if (engine::RenderDevice* device = engine().renderer()) return device->OutputSize();
  if (engine::Platform* platform = engine().platform()) return platform->screenSize();
  return {static_cast<int>(windowSize.x), static_cast<int>(windowSize.y)};
}

// The smaller of the two ratios fits the whole frame, and the rest is split into equal bars. A
// 1600 × 1200 window gives k = 0.833 and the area 0, 150, 1600, 900. Sizes are raised to at least
// 1 so that k stays above 0 and the area can be divided by.
Rect UIRoot::FittedArea() const {
  const engine::IntSize s = screenSize();
  const float w = float(std::max(1, s.width)), h = float(std::max(1, s.height));
  const float k = std::min(w / kDesignWidth, h / kDesignHeight);
  return {(w - kDesignWidth * k) / 2, (h - kDesignHeight * k) / 2, kDesignWidth * k, kDesignHeight * k};
}

// Goes through pixels, since the engine stretches its units over the whole window and the design
// frame covers only the fitted area. In a 1600 × 1200 window the input point 0,0 becomes 0,-180:
// points in the bars fall outside the frame.
Vec2 UIRoot::InputToDesign(Vec2 p) const {
  const engine::IntSize s = screenSize();
  const Rect area = FittedArea();
  const Vec2 pixel{p.x * s.width / kDesignWidth, p.y * s.height / kDesignHeight};
  return {(pixel.x - area.x) * kDesignWidth / area.width, (pixel.y - area.y) * kDesignHeight / area.height};
}

// The inverse of InputToDesign: in a 1600 × 1200 window the design point 0,0 is pixel 0,150 and so
// input 0,135.
Vec2 UIRoot::DesignToInput(Vec2 d) const {
  const engine::IntSize s = screenSize();
  const Rect area = FittedArea();
  const Vec2 pixel{area.x + d.x * area.width / kDesignWidth, area.y + d.y * area.height / kDesignHeight};
  return {pixel.x * kDesignWidth / std::max(1, s.width), pixel.y * kDesignHeight / std::max(1, s.height)};
}

// Texts and fonts are refreshed before the layout pass, so that it measures with the new ones.
void UIRoot::EnsureLayout() {
  RefreshTranslations();
  RefreshFonts();
  root_->EnsureLayout();
}

void UIRoot::RefreshFonts() {
  if (!toolkit_ || toolkit_->fonts().version() == fontsVersion_) return;
  fontsVersion_ = toolkit_->fonts().version();
  MarkTexts(*root_);
}

void UIRoot::RefreshTranslations() {
  if (!toolkit_ || toolkit_->translations().version() == translationsVersion_) return;
  translationsVersion_ = toolkit_->translations().version();
  RetranslateTree(*root_, toolkit_->translations());
}

UIObject* UIRoot::HitTest(Vec2 design) {
  EnsureLayout();
  return HitNode(*root_, Affine2D{}, design);
}

UIObject* UIRoot::FindByPath(std::string_view path) const {
  // A hidden match counts as no match, so the search goes on to the panels, the topmost first.
  auto shown = [](UIObject* o) { return o && o->shownInHierarchy() ? o : nullptr; };
  if (UIObject* direct = shown(root_->FindChild(path))) return direct;
  // Paths may start inside a panel: its component is then left out of the path.
  const auto& panels = root_->children();
  for (size_t i = panels.size(); i-- > 0;)
    if (UIObject* found = shown(panels[i]->FindChild(path))) return found;
  return nullptr;
}

std::optional<Vec2> UIRoot::Locate(std::string_view path) {
  EnsureLayout();
  UIObject* o = FindByPath(path);
  if (!o) return std::nullopt;
  return DesignToInput(CentreOfObject(*o));
}

UIInputField* UIRoot::focus() const { return dynamic_cast<UIInputField*>(focus_.lock().get()); }

// The old field is told before the new one takes over. Focus is held weakly, so a field that is
// destroyed simply stops being the focus.
void UIRoot::SetFocus(UIInputField* field) {
  if (UIInputField* old = focus(); old && old != field) old->SetFocused(false);
  focus_ = field ? std::weak_ptr<UIObject>(field->shared_from_this()) : std::weak_ptr<UIObject>();
  if (field) field->SetFocused(true);
}

// Lists the leaf first and the top of the tree last; a null leaf gives an empty chain. The links
// are weak because handlers may destroy elements while a chain is being walked.
UIRoot::Chain UIRoot::ChainOf(UIObject* leaf) {
  Chain chain;
  for (UIObject* o = leaf; o; o = o->parent()) chain.push_back(o->weak_from_this());
  return chain;
}

void UIRoot::Update() { Dispatch(static_cast<float>(engine().time.deltaTime)); }

// One hit test serves the whole frame. Hover comes first, then press, drag and release for each
// button, so a press and release within one frame still make a click. Animation advances last,
// after the handlers have run.
void UIRoot::Dispatch(float deltaTime) {
  const engine::Input& input = engine().input;
  pointer_ = InputToDesign(input.pointer());
  UIObject* hit = HitTest(pointer_);
  underPointer_ = hit ? hit->weak_from_this() : std::weak_ptr<UIObject>();
  UpdateHover(hit);
  for (bool right : {false, true}) {
    const auto button = right ? engine::MouseButton::kRight : engine::MouseButton::kLeft;
    if (input.GetMouseButtonDown(button)) Press(hit, right);
    // The release frame drags too: the pointer's last move counts.
    if (!right && (input.GetMouseButton(button) || input.GetMouseButtonUp(button)))
      for (auto& weak : pressed_[0])
        if (auto o = weak.lock()) o->OnPointerDrag(*this, o->RootToLocal(pointer_));
    if (input.GetMouseButtonUp(button)) Release(hit, right);
  }
  if (input.wheelDelta() != 0) Wheel(hit, input.wheelDelta());
  if (input.GetKeyDown(engine::Key::kEscape)) PressEscapeButton();
  if (UIInputField* field = focus()) {
    if (field->shownInHierarchy()) field->HandleInput(input, deltaTime);
    else SetFocus(nullptr);
  }
  // Focus is read again, so that when a hidden field was dropped just above, the keys move the
  // button focus in this same frame.
  if (!focus()) keyFocus_.Step(input);
  toolkit_->animator().Advance(deltaTime);
}

// Compares the old and new chains and tells only the elements that differ: moving from one item of
// a list to another rolls the first out and the second over, while the list hears nothing.
// Roll-out runs from the leaf up, roll-over from the top down.
void UIRoot::UpdateHover(UIObject* hit) {
  Chain now = ChainOf(hit);
  auto contains = [](const Chain& chain, const std::shared_ptr<UIObject>& o) {
    return std::any_of(chain.begin(), chain.end(), [&](auto& w) { return w.lock() == o; });
  };
  for (auto& weak : hovered_) {
    auto o = weak.lock();
    if (!o || contains(now, o)) continue;
    o->OnRollOut();
    UIEvent e{o.get(), o.get(), pointer_};
    o->onRollOut.Call(e);
  }
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    auto o = it->lock();
    if (!o || contains(hovered_, o)) continue;
    o->OnRollOver();
    UIEvent e{o.get(), hit, pointer_};
    o->onRollOver.Call(e);
  }
  // Replaced last, because both loops compare against the old chain.
  hovered_ = std::move(now);
}

// Keeps the chain for the later drag and release. A right press does no more than that; a left
// press also moves the typing focus, dropping it when no input field was pressed.
void UIRoot::Press(UIObject* hit, bool right) {
  pressed_[right] = ChainOf(hit);
  if (right) return;
  SetFocus(hit ? hit->Closest<UIInputField>() : nullptr);
  for (auto& weak : pressed_[0])
    if (auto o = weak.lock()) o->OnPointerDown(*this, o->RootToLocal(pointer_));
}

// The elements pressed get their pointer-up wherever the pointer is now. The stored chain is
// emptied before any hook runs, so the press is over by then.
void UIRoot::Release(UIObject* hit, bool right) {
  Chain chain = std::move(pressed_[right]);
  pressed_[right].clear();
  bool dragged = false;
  for (auto& weak : chain) {
    auto o = weak.lock();
    if (!o) continue;
    if (!right) o->OnPointerUp(*this, o->RootToLocal(pointer_));
    // Read after OnPointerUp, so a list must still report dragging at that point; otherwise the
    // end of a drag would count as a click on the item under it.
    if (auto* list = dynamic_cast<UIList*>(o.get()); list && list->dragging()) dragged = true;
  }
  if (chain.empty() || dragged) return;
  auto target = chain.front().lock();
  // A click needs the pointer still on the element pressed (or inside it).
  if (!target || !hit || (hit != target.get() && !target->IsAncestorOf(hit))) return;
  Click(chain, right);
}

// The target stays the element clicked while the sender changes at each step. An element's own
// hook runs before its listeners and can stop the event for them too. Elements destroyed on the
// way are skipped and the climb continues.
void UIRoot::Click(const Chain& chain, bool right) {
  auto target = chain.empty() ? nullptr : chain.front().lock();
  if (!target) return;
  UIEvent event{target.get(), target.get(), pointer_};
  for (auto& weak : chain) {
    auto o = weak.lock();
    if (!o) continue;
    event.sender = o.get();
    if (!right) o->OnClickInternal(event);
    if (event.stopped) break;
    (right ? o->onRightClick : o->onClick).Call(event);
    if (event.stopped) break;
  }
}

void UIRoot::ClickByKey(UIObject& target) {
  // Listeners read the pointer from the event, so it is placed on the target; the next Dispatch
  // sets it from the input again.
  pointer_ = CentreOfObject(target);
  Click(ChainOf(&target), false);
}

bool UIRoot::KeysTakenByFocus(const engine::Scene& scene) {
  const UIRoot* root = Of(scene);
  return root && root->keyFocus_.focused();
}

void UIRoot::PressEscapeButton() {
  // Elements have an empty name by default, so an empty escapeButton would otherwise match unnamed
  // ones.
  if (escapeButton.empty()) return;
  UIObject* topmost = TopmostPressable(*root_, escapeButton);
  if (topmost) Click(ChainOf(topmost), false);
}

// Climbs from the element hit to the nearest list that takes the wheel, passing over lists that do
// not.
void UIRoot::Wheel(UIObject* hit, float delta) {
  UIList* list = nullptr;
  for (UIObject* o = hit; o && !list; o = o->parent())
    if (auto* l = dynamic_cast<UIList*>(o); l && l->wheelScroll) list = l;
  if (!list) return;
  // At least one step, so a small turn is not lost: 0.3 gives 1, 2.6 gives 3.
  const int steps = std::max(1, static_cast<int>(std::lround(std::fabs(delta))));
  // Turned away from the player: towards the top.
  delta > 0 ? list->ScrollUp(steps) : list->ScrollDown(steps);
}

void UIRoot::LateUpdate() { SyncCamera(); }

// The viewport is given in fractions of the window: 1600 × 1200 yields 0, 0.125, 1, 0.75. It is
// set again each frame, which follows a resized window.
void UIRoot::SyncCamera() {
  if (!camera_) return;
  const engine::IntSize s = screenSize();
  const Rect area = FittedArea();
  camera_->viewport = {area.x / std::max(1, s.width), area.y / std::max(1, s.height), area.width / std::max(1, s.width),
                       area.height / std::max(1, s.height)};
}

void UIRoot::Draw(engine::DrawContext& context) {
  EnsureLayout();
  // Design units (y down, origin top left) to world units around this object, where the
  // camera on it looks.
  const Affine2D designToWorld =
      gameObject().LocalToWorld() * Affine2D{1, 0, -kDesignWidth / 2, 0, -1, kDesignHeight / 2};
  UIDrawContext ui(context, designToWorld);
  const int before = context.drawCount();
  DrawNode(*root_, Affine2D{}, ui);
  // Drawn after the tree so that the focus mark lies on top. The flush must come before the count
  // is read, or the draws it issues would be missed.
  keyFocus_.Draw(ui);
  ui.Flush();
  lastDraws_ = context.drawCount() - before;
}

}  // namespace koma::toolkit
