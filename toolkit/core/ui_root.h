// UIRoot: the scene component that owns the UI display tree and runs it.
//
// The tree's root is 1920 × 1080 design units, fitted into the window as the largest
// centred 16:9 area. The engine's pointer is in design units over the whole window; the
// root converts it into its own units, hit-tests the tree (the deepest shown, touchable
// element under the pointer), and dispatches: roll-over and roll-out as the pointer moves,
// press, drag and release, click and right click (bubbling from the element pressed up to
// the root while the pointer is still on it), the wheel to the list under the pointer,
// typing to the focused input field. Then it advances the running gears and transitions by
// the frame time. It draws the tree as one renderable on the layer "UI" through its own
// camera (added to its object, drawn after the stage cameras by its depth), so cameras that
// do not list that layer leave the UI out. When the toolkit's translation table changes, or a
// panel is added, it translates the package texts of its tree again (package_texts.h), so a
// panel made before its language was loaded shows the same texts as one made after. It also installs the engine's
// locateUiObject hook: a path of names from the root (the first name may also be a child of a panel's component) gives
// the centre of a shown object in the engine's pointer units.
//
// Escape closes what is on top: on the frame Escape goes down, the root clicks the topmost
// element named escapeButton (the one drawn last) that is shown, touchable and not greyed, its
// ancestors too, as a pointer click on it would (its click hooks and onClick, bubbling up);
// nothing when none is shown.
//
// Keyboard and pad focus (key_focus.h) moves over the buttons with the arrows and Tab and
// presses them with Return, unless an input field has the typing focus; a state report gives
// the focused button's path as "keyFocus". KeysTakenByFocus tells the story whether Return and
// Space went to a focused button rather than to its lines.
//
// Scene-file fields: cameraDepth (100), layer ("UI"), windowSize ("1920 1080": the window
// assumed when the engine has no screen, as in unit tests), escapeButton ("BtnReturn"; empty
// turns Escape off), sortingOrder.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/renderable.h"
#include "toolkit/core/key_focus.h"
#include "toolkit/core/ui_object.h"

namespace koma::engine {
class Camera;
}

namespace koma::toolkit {

class UIInputField;
class UIToolkit;

class UIRoot : public engine::Renderable {
  KOMA_COMPONENT(UIRoot)

 public:
  static constexpr float kDesignWidth = 1920, kDesignHeight = 1080;

  float cameraDepth = 100;
  std::string layer = "UI";
  Vec2 windowSize{1920, 1080};
  std::string escapeButton = "BtnReturn";

  UIRoot();
  ~UIRoot() override;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::FieldVisitor& v) override;
  void ReportState(engine::FieldVisitor& v) override;
  void Draw(engine::DrawContext& context) override;

  // The first UI root of a scene, or null.
  static UIRoot* Of(const engine::Scene& scene);

  UIObject& root() { return *root_; }
  UIToolkit& toolkit() const { return *toolkit_; }
  // Adds a panel's component under the root, above panels of a lower order.
  void AddPanel(std::shared_ptr<UIObject> panel, int order);

  // The window in pixels, and the design frame's place in it.
  engine::IntSize screenSize() const;
  Rect FittedArea() const;
  Vec2 InputToDesign(Vec2 inputPointer) const;
  Vec2 DesignToInput(Vec2 design) const;

  Vec2 pointer() const { return pointer_; }  // design units, as of this frame's dispatch
  UIObject* objectUnderPointer() const { return underPointer_.lock().get(); }
  UIObject* HitTest(Vec2 design);
  UIObject* FindByPath(std::string_view path) const;
  std::optional<Vec2> Locate(std::string_view path);  // centre, in the engine's pointer units

  UIInputField* focus() const;
  void SetFocus(UIInputField* field);

  const KeyFocus& keyFocus() const { return keyFocus_; }
  // A click on `target` made by a key, as a pointer click on it would be (bubbling up).
  void ClickByKey(UIObject& target);
  // Whether the scene's UI shows keyboard focus on a button, so that Return and Space are its.
  static bool KeysTakenByFocus(const engine::Scene& scene);

  // Lays out what changed; hit tests and drawing call it first.
  void EnsureLayout();
  int lastDrawCount() const { return lastDraws_; }

  // One frame of input dispatch and animation (Update calls it with the engine's input).
  void Dispatch(float deltaTime);

 private:
  using Chain = std::vector<std::weak_ptr<UIObject>>;
  static Chain ChainOf(UIObject* leaf);
  void UpdateHover(UIObject* hit);
  void Press(UIObject* hit, bool right);
  void Release(UIObject* hit, bool right);
  // Runs a click up `chain` (the element first, then its ancestors), as a release on it does.
  void Click(const Chain& chain, bool right);
  void PressEscapeButton();
  void Wheel(UIObject* hit, float delta);
  void RefreshFonts();
  void RefreshTranslations();
  void SyncCamera();

  std::shared_ptr<UIObject> root_;
  UIToolkit* toolkit_ = nullptr;
  engine::Camera* camera_ = nullptr;
  // By owner, not address: a panel freed and a new object made at its address are different keys.
  std::map<std::weak_ptr<UIObject>, int, std::owner_less<>> panelOrder_;
  Vec2 pointer_{};
  std::weak_ptr<UIObject> underPointer_;
  Chain hovered_, pressed_[2];
  std::weak_ptr<UIObject> focus_;
  KeyFocus keyFocus_{*this};
  uint64_t fontsVersion_ = 0;
  uint64_t translationsVersion_ = 0;
  int lastDraws_ = 0;
};

}  // namespace koma::toolkit
