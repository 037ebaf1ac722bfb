// The component factory.
#include "toolkit/package/ui_factory.h"

#include "toolkit/core/ui_toolkit.h"
#include "toolkit/package/package_texts.h"
#include "toolkit/widgets/ui_input_field.h"
#include "toolkit/widgets/ui_slider.h"

namespace koma::toolkit {
namespace {

// Builds a live object tree from a parsed component description. CreateComponent starts one
// Factory, whose Make resolves a name to a description and passes it to MakeComponent; that makes
// each element through MakeElement and MakeKind, and elements that are themselves components, or
// list items, come back to Make. All these calls share the error text, the nesting depth and the
// list of gears. A null result at any level abandons the whole tree. Gears are only collected on
// the way and applied once the tree is finished.
constexpr int kMaxNesting = 32;  // components inside components, as a guard

class Factory {
 public:
  Factory(UIToolkit& toolkit, std::string& error) : toolkit_(toolkit), error_(error) {}

  std::shared_ptr<UIComponent> Make(UIPackage& package, std::string_view name, std::optional<ElementKind> as) {
    std::string_view packageName = package.name();
    UIPackage* home = &package;
    // "Main/Button" looks for Button in package Main; a name without a slash stays in the package
    // of the component that refers to it.
    if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
      packageName = name.substr(0, slash);
      name = name.substr(slash + 1);
      home = toolkit_.packages().GetPackage(packageName);
      if (!home) return Fail("no UI package \"" + std::string(packageName) + "\" is loaded");
    }
    const ComponentDesc* desc = home->Find(name);
    if (!desc)
      return Fail("no component \"" + std::string(name) + "\" in UI package \"" + std::string(packageName) + "\"");
    if (!desc->error.empty())
      return Fail("component \"" + desc->name + "\" of UI package \"" + home->name() +
                  "\" is malformed: " + desc->error);
    // The outermost component counts as depth 1, so a chain of 32 passes and the 33rd fails. This
    // also ends cycles that run through references of the form "Package/Component", which loading
    // does not follow. The depth is given back below, so siblings do not add up.
    if (++depth_ > kMaxNesting) return Fail("components nested deeper than " + std::to_string(kMaxNesting));
    auto made = MakeComponent(*home, *desc, as.value_or(desc->extension));
    --depth_;
    return made;
  }

  // Sets every gear to its controller's page, once the whole component exists.
  void ApplyGears() {
    // One Factory builds all nested components, so this covers their gears too, an inner
    // component's before those of the instance that holds it. The pointers stay good because the
    // objects of the finished tree own the gears.
    for (Gear* g : gears_) g->Apply(false);
  }

 private:
  std::nullptr_t Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return nullptr;
  }

  // The order matters: controllers come before the elements, whose gears look them up by name, and
  // transitions come after, because they search the finished children for their targets.
  std::shared_ptr<UIComponent> MakeComponent(UIPackage& package, const ComponentDesc& d, ElementKind kind) {
    std::shared_ptr<UIComponent> c;
    if (kind == ElementKind::kButton) {
      auto b = std::make_shared<UIButton>();
      b->mode = d.mode;
      c = b;
    } else if (kind == ElementKind::kSlider) {
      c = std::make_shared<UISlider>();
    } else {
      c = std::make_shared<UIComponent>();
    }
    c->SetToolkit(&toolkit_);
    c->packageName = package.name();
    c->componentName = d.name;
    c->name = d.name;
    c->SetSize(d.size);
    c->SetHitsOwnRect(d.hitArea);
    for (const ControllerDesc& cd : d.controllers) {
      Controller* controller = c->AddController(cd.name, cd.pages);
      controller->SetInitialIndex(cd.selected);
      for (const auto& action : cd.actions) controller->AddAction(action);
    }
    for (const ElementDesc& e : d.elements) {
      auto child = MakeElement(package, d, *c, e);
      if (!child) return nullptr;
      c->AddChild(std::move(child));
    }
    for (const TransitionDesc& td : d.transitions) AddTransition(*c, td);
    // Tests the object made, not the description's extension, because the element that places the
    // component can ask for a slider by its own kind.
    if (auto* slider = dynamic_cast<UISlider*>(c.get())) {
      slider->SetMin(d.sliderMin);
      slider->SetMax(d.sliderMax);
      slider->SetValue(d.sliderValue);
    }
    return c;
  }

  static void AddTransition(UIComponent& c, const TransitionDesc& td) {
    Transition* t = c.AddTransition(td.name);
    for (const TransitionItemDesc& item : td.items) {
      UIObject* target = &c;
      if (!item.target.empty()) {
        target = c.FindChild(item.target);
        // A path such as "box/label" is reduced to its last part, "label", and looked up as a
        // descendant. Without a slash rfind gives npos, npos + 1 wraps to 0, and the whole name is
        // used.
        if (!target) target = c.FindDescendant(item.target.substr(item.target.rfind('/') + 1));
        if (!target) continue;  // checked when the package was read
      }
      Transition::Item i;
      i.tween = {target, item.prop, item.from.value_or(PropValue{}), item.to, item.duration, item.ease};
      i.start = item.start;
      i.hasFrom = item.from.has_value();
      t->AddItem(std::move(i));
    }
  }

  // Only named elements are translated: the table finds a text by its element's name.
  void ApplyText(UIObject& o, const ComponentDesc& owner, const ElementDesc& e, const std::string& design) {
    if (e.name.empty()) o.SetText(design);
    else ApplyPackageText(o, owner.name, e.name, design, toolkit_.translations());
  }

  std::shared_ptr<UIObject> MakeElement(UIPackage& package, const ComponentDesc& owner, UIComponent& component,
                                        const ElementDesc& e) {
    std::shared_ptr<UIObject> o = MakeKind(package, owner, component, e);
    if (!o) return nullptr;
    o->SetToolkit(&toolkit_);
    if (!e.name.empty()) o->name = e.name;
    o->SetPosition(e.position);
    if (e.hasSize) o->SetSize(e.size);
    o->SetPivot(e.pivot);
    o->SetScale(e.scale);
    o->SetRotation(e.rotation);
    o->SetAlpha(e.alpha);
    o->SetVisible(e.visible);
    o->SetTouchable(e.touchable);
    o->SetGreyed(e.greyed);
    o->data = e.data;
    // Gears come last: AddGear reads the object's present properties as the default, so position,
    // size and the rest must already be set.
    for (const GearDesc& gd : e.gears) AddGear(*o, component, gd);
    return o;
  }

  void AddGear(UIObject& o, UIComponent& component, const GearDesc& gd) {
    Controller* controller = component.GetController(gd.controller);
    auto gear = std::make_unique<Gear>(&o, controller, gd.kind);
    gear->shownPages = gd.shownPages;
    gear->tween = gd.tween;
    gear->duration = gd.duration;
    gear->ease = gd.ease;
    if (gd.kind != GearKind::kDisplay) {
      gear->defaultValue = GetProp(o, GearProp(gd.kind));  // pages without a value keep the design
      gear->values.resize(controller ? controller->pages().size() : 0);
      for (auto& [page, value] : gd.values)
        if (page < static_cast<int>(gear->values.size())) gear->values[page] = value;
    }
    // Taken before the move: the Gear itself stays at its address when the unique_ptr changes
    // hands.
    gears_.push_back(gear.get());
    o.gears().push_back(std::move(gear));
  }

  std::shared_ptr<UIObject> MakeKind(UIPackage& package, const ComponentDesc& owner, UIComponent& component,
                                     const ElementDesc& e) {
    switch (e.kind) {
      case ElementKind::kGroup: {
        auto g = std::make_shared<UIObject>(ElementKind::kGroup);
        // Members of a group keep the enclosing component as owner, so their gears use its
        // controllers and their texts its translations.
        for (const ElementDesc& child : e.children) {
          auto made = MakeElement(package, owner, component, child);
          if (!made) return nullptr;
          g->AddChild(std::move(made));
        }
        return g;
      }
      case ElementKind::kImage: {
        auto image = std::make_shared<UIImage>();
        // Picture gives null for a picture it cannot find or decode; the image is made all the
        // same and the component does not fail.
        image->SetTexture(package.Picture(e.src));
        image->scale9Grid = e.scale9;
        if (e.color) image->SetColor(*e.color);
        return image;
      }
      case ElementKind::kShape: {
        auto shape = std::make_shared<UIShape>();
        shape->type = e.shape;
        if (e.color) shape->fillColor = *e.color;
        shape->lineColor = e.lineColor;
        shape->lineSize = e.lineSize;
        shape->cornerRadius = e.radius;
        return shape;
      }
      case ElementKind::kText:
      case ElementKind::kRichText:
      case ElementKind::kInput: return MakeText(owner, e);
      case ElementKind::kLoader: {
        auto loader = std::make_shared<UILoader>();
        loader->SetToolkit(&toolkit_);
        loader->SetIcon(e.url);
        loader->SetFill(e.fill);
        loader->SetAutoSize(e.loaderAutoSize);
        if (e.loaderAlign) loader->align = *e.loaderAlign;
        if (e.loaderVerticalAlign) loader->verticalAlign = *e.loaderVerticalAlign;
        if (e.color) loader->SetColor(*e.color);
        return loader;
      }
      case ElementKind::kComponent:
      case ElementKind::kButton:
      case ElementKind::kSlider: return MakeInstance(package, owner, e);
      case ElementKind::kList: return MakeList(package, e);
    }
    return nullptr;
  }

  std::shared_ptr<UIObject> MakeText(const ComponentDesc& owner, const ElementDesc& e) {
    std::shared_ptr<UIText> text;
    if (e.kind == ElementKind::kInput) {
      auto input = std::make_shared<UIInputField>();
      input->maxLength = e.maxLength;
      input->singleLine = e.singleLine;
      text = input;
    } else {
      text = std::make_shared<UIText>(e.kind);
    }
    text->SetToolkit(&toolkit_);
    // An input field's own text is the player's; the package's text is its prompt.
    text->SetText(e.text.value_or(""));
    if (auto* input = dynamic_cast<UIInputField*>(text.get())) {
      input->prompt = e.prompt;
      if (!e.name.empty()) ApplyPackageText(*input, owner.name, e.name, e.prompt, toolkit_.translations());
    } else {
      ApplyText(*text, owner, e, e.text.value_or(""));
    }
    text->SetFont(e.font);
    text->SetFontSize(e.fontSize);
    if (e.color) text->SetColor(*e.color);
    text->SetAlign(e.align);
    text->verticalAlign = e.verticalAlign;
    text->SetAutoSize(e.textAutoSize);
    text->SetLineGap(e.lineGap);
    if (e.markup) text->SetMarkup(*e.markup);
    return text;
  }

  std::shared_ptr<UIObject> MakeInstance(UIPackage& package, const ComponentDesc& owner, const ElementDesc& e) {
    std::optional<ElementKind> as;
    // For a plain component element this stays empty and the component's own extension decides; a
    // button or slider element forces its kind, whatever the extension says.
    if (e.kind != ElementKind::kComponent) as = e.kind;
    auto c = Make(package, e.src, as);
    if (!c) return nullptr;
    // The title is looked up under the enclosing component and this element's name: element "ok"
    // in component "Dialog" uses Dialog and ok, not the name of the button's own component.
    if (e.title) ApplyText(*c, owner, e, *e.title);
    if (e.icon) c->SetIcon(*e.icon);
    if (auto* button = dynamic_cast<UIButton*>(c.get())) {
      // Values of the instance replace those MakeComponent took from the component's description;
      // absent ones leave them alone.
      if (e.mode) button->mode = *e.mode;
      if (e.selected) button->SetSelected(true);
    }
    if (auto* slider = dynamic_cast<UISlider*>(c.get())) {
      // An instance can switch whole numbers on but not off.
      slider->wholeNumbers = slider->wholeNumbers || e.wholeNumbers;
      if (e.min) slider->SetMin(*e.min);
      if (e.max) slider->SetMax(*e.max);
      if (e.value) slider->SetValue(*e.value);
    }
    return c;
  }

  std::shared_ptr<UIObject> MakeList(UIPackage& package, const ElementDesc& e) {
    auto list = std::make_shared<UIList>();
    list->SetToolkit(&toolkit_);
    list->SetLayoutKind(e.listLayout);
    list->SetColumns(e.columns);
    list->SetGaps(e.listLineGap, e.columnGap);
    list->scrollStep = e.scrollStep;
    list->clip = e.clip;
    list->wheelScroll = e.wheelScroll;
    list->defaultItem = e.defaultItem;
    list->templatePackage = package.name();
    for (const ListItemDesc& item : e.items) {
      // Each designed item is a new instance of the default item, whose own extension decides its
      // kind. Its title is set as written, without a look into the translation table.
      auto made = Make(package, e.defaultItem, std::nullopt);
      if (!made) return nullptr;
      if (!item.name.empty()) made->name = item.name;
      if (!item.title.empty()) made->SetText(item.title);
      if (!item.icon.empty()) made->SetIcon(item.icon);
      made->data = item.data;
      list->AddItem(std::move(made));
    }
    return list;
  }

  UIToolkit& toolkit_;
  std::string& error_;
  int depth_ = 0;
  std::vector<Gear*> gears_;
};

}  // namespace

std::shared_ptr<UIComponent> CreateComponent(UIToolkit& toolkit, UIPackage& package, std::string_view component,
                                             std::string& error) {
  // Fail writes only into an empty text, so a message left from an earlier call would hide the new
  // one.
  error.clear();
  Factory factory(toolkit, error);
  auto made = factory.Make(package, component, std::nullopt);
  // After a failure the half-built objects are gone, and the collected gears with them, so gears
  // are applied only to a finished tree.
  if (made) factory.ApplyGears();
  return made;
}

}  // namespace koma::toolkit
