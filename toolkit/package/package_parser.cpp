// Reading component files of a UI package (XML, pugixml) into descriptions, with errors
// that name the file and line. docs/ui-package.md describes the format.
#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/fields.h"
#include "engine/core/source_error.h"
#include "engine/core/xml_depth.h"
#include "toolkit/package/package_desc.h"

namespace koma::toolkit {
namespace {

// Turns the XML of one component into a ComponentDesc. ParseComponentFile reads the bytes and
// hands them to ParseComponentText, which loads the document, limits its depth and runs a
// ComponentParser over the root. The parser reads each node through Attributes, which checks the
// attribute names first and then converts values. Any mistake throws a ParseError holding the node
// at fault; ParseComponentText catches it and turns the node's offset into a line. Controllers are
// read before everything else because gears store page indices, while names used by transitions
// and actions are collected and checked at the end.
struct ParseError {
  pugi::xml_node node;
  std::string message;
};

// The node decides which line the message names, so callers pass the innermost node they are
// reading.
[[noreturn]] void Fail(pugi::xml_node node, std::string message) { throw ParseError{node, std::move(message)}; }

// Trims spaces only and keeps empty items between commas: "up, ,down" gives "up", "", "down". An
// empty text gives an empty list, and a trailing comma adds no item.
std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in{std::string(text)};
  while (std::getline(in, item, ',')) {
    const size_t b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
    out.push_back(b == std::string::npos ? "" : item.substr(b, e - b + 1));
  }
  return out;
}

// The value an attribute names, `fallback` when it is absent; an unknown name lists the choices.
template <class T, size_t N>
T Enum(pugi::xml_node node, const char* attribute, T fallback, const engine::EnumNames<T, N>& names) {
  // Only an absent attribute takes the fallback; one that is present but empty is still looked up
  // as a name.
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return fallback;
  if (auto v = names.FromName(a.value())) return *v;
  Fail(node, std::string("unknown ") + attribute + " \"" + a.value() + "\" (" + names.List() + ")");
}

constexpr auto kTextAlignNames = engine::MakeEnumNames<TextAlign>(
    {{TextAlign::kLeft, "left"}, {TextAlign::kCenter, "center"}, {TextAlign::kRight, "right"}});
constexpr auto kVerticalAlignNames = engine::MakeEnumNames<VerticalAlign>(
    {{VerticalAlign::kTop, "top"}, {VerticalAlign::kMiddle, "middle"}, {VerticalAlign::kBottom, "bottom"}});
constexpr auto kTextAutoSizeNames = engine::MakeEnumNames<TextAutoSize>({{TextAutoSize::kNone, "none"},
                                                                         {TextAutoSize::kBoth, "both"},
                                                                         {TextAutoSize::kHeight, "height"},
                                                                         {TextAutoSize::kShrink, "shrink"}});

// Reads typed attributes of one node; every attribute must be one the node's tag allows.
class Attributes {
 public:
  // Refusing unknown names up front means a misspelt attribute stops the file instead of quietly
  // leaving a default in place.
  Attributes(pugi::xml_node node, std::set<std::string_view> allowed) : node_(node) {
    for (pugi::xml_attribute a : node.attributes())
      if (!allowed.count(a.name()))
        Fail(node, "<" + std::string(node.name()) + "> has no attribute \"" + a.name() + "\"");
  }
  bool Has(const char* name) const { return bool(node_.attribute(name)); }
  // The fallback stands in for an absent attribute only. With the default fallback, absent and
  // empty look the same, so callers that must tell them apart use Has.
  std::string Text(const char* name, std::string fallback = {}) const {
    const auto a = node_.attribute(name);
    return a ? a.value() : fallback;
  }
  // Demands presence, not content: an attribute written as an empty string passes.
  std::string Required(const char* name) const {
    if (!Has(name)) Fail(node_, "<" + std::string(node_.name()) + "> needs the attribute \"" + name + "\"");
    return Text(name);
  }
  template <class T>
  void Read(const char* name, T& out) const {
    // An absent attribute leaves `out` as it was, which is how the defaults written in the
    // description structs survive. A value that does not parse throws.
    const auto a = node_.attribute(name);
    if (a && !Parse(a.value(), out))
      Fail(node_, std::string("attribute ") + name + "=\"" + a.value() + "\" is not " + Expected(out));
  }
  template <class T>
  void Read(const char* name, std::optional<T>& out) const {
    // Stays unset when the attribute is absent, so a description can tell "not given" from a value
    // equal to the default. `out` is assigned only after the inner Read has succeeded.
    if (!Has(name)) return;
    T value{};
    Read(name, value);
    out = value;
  }

 private:
  // Overload resolution prefers this to the template below, so every Vec2 attribute, sizes and
  // scales included, is written the same way as the xy property.
  static bool Parse(std::string_view t, Vec2& v) { return ParseVec(t, v); }
  static bool ParseVec(std::string_view t, Vec2& v) {
    PropValue p;
    if (!ParsePropValue(Prop::kXY, t, p)) return false;
    v = p.vec;
    return true;
  }
  static bool Parse(std::string_view t, Rect& r) {
    std::string s(t);
    // ParseField gets the numbers separated by spaces: "4,4,8,8" is passed on as "4 4 8 8".
    std::replace(s.begin(), s.end(), ',', ' ');
    return engine::ParseField(s, r);
  }
  template <class T>
  static bool Parse(std::string_view t, T& v) {
    return engine::ParseField(t, v);
  }
  // The argument only selects the overload by type. A new type passed to Read needs its own
  // Expected here for the error message.
  static const char* Expected(const Vec2&) { return "two numbers \"x,y\""; }
  static const char* Expected(const Rect&) { return "four numbers \"x,y,width,height\""; }
  static const char* Expected(const Color&) { return "a colour \"#RRGGBB\" or \"#RRGGBBAA\""; }
  static const char* Expected(const bool&) { return "true or false"; }
  static const char* Expected(const int&) { return "an integer"; }
  static const char* Expected(const float&) { return "a number"; }
  static const char* Expected(const std::string&) { return "text"; }
  pugi::xml_node node_;
};

const std::set<std::string_view> kCommon = {"name",  "xy",      "size",      "pivot",  "scale", "rotation",
                                            "alpha", "visible", "touchable", "greyed", "data"};

// Starts from the common names and adds those of the kind. An attribute that ParseKind learns to
// read must be added here too, or the Attributes constructor rejects the node before it is read.
std::set<std::string_view> AllowedFor(ElementKind kind) {
  std::set<std::string_view> a = kCommon;
  auto add = [&](std::initializer_list<std::string_view> more) { a.insert(more.begin(), more.end()); };
  const std::initializer_list<std::string_view> kText = {"text",   "font",     "fontSize", "color", "align",
                                                         "vAlign", "autoSize", "lineGap",  "markup"};
  switch (kind) {
    case ElementKind::kGroup: break;
    case ElementKind::kImage: add({"src", "color", "scale9"}); break;
    // "fill" is a colour on a shape but a fill mode on a loader; ParseKind reads each accordingly.
    case ElementKind::kShape: add({"type", "fill", "lineColor", "lineSize", "radius"}); break;
    case ElementKind::kText:
    case ElementKind::kRichText: add(kText); break;
    case ElementKind::kInput:
      add(kText);
      add({"prompt", "maxLength", "singleLine"});
      break;
    case ElementKind::kLoader: add({"url", "fill", "align", "vAlign", "autoSize", "color"}); break;
    case ElementKind::kComponent: add({"src", "title", "icon"}); break;
    case ElementKind::kButton: add({"src", "title", "icon", "selected", "mode"}); break;
    case ElementKind::kSlider: add({"src", "value", "min", "max", "wholeNumbers"}); break;
    case ElementKind::kList:
      add({"layout", "columns", "lineGap", "columnGap", "scrollStep", "clip", "wheel", "defaultItem"});
      break;
  }
  return a;
}

class ComponentParser {
 public:
  // `text` must be the same buffer the document was loaded from, because node offsets are turned
  // into lines by counting in it. Both arguments are kept by reference or view and must outlive
  // the parser.
  ComponentParser(ComponentDesc& out, std::string_view text) : out_(out), text_(text) {}

  void Run(pugi::xml_node root) {
    if (std::string_view(root.name()) != "component") Fail(root, "the root element must be <component>");
    Attributes a(root, {"size", "extension", "mode", "hitArea", "min", "max", "value"});
    a.Read("size", out_.size);
    const std::string extension = a.Text("extension", "component");
    // An absent extension and an explicit "component" both keep the kComponent default of the
    // description.
    if (extension == "button") out_.extension = ElementKind::kButton;
    else if (extension == "slider") out_.extension = ElementKind::kSlider;
    else if (extension != "component")
      Fail(root, "unknown extension \"" + extension + "\" (component, button, slider)");
    out_.mode = Enum(root, "mode", ButtonMode::kCommon, kButtonModeNames);
    a.Read("hitArea", out_.hitArea);
    a.Read("min", out_.sliderMin);
    a.Read("max", out_.sliderMax);
    a.Read("value", out_.sliderValue);
    // A separate first pass, so an element may stand above the controller its gears name.
    for (pugi::xml_node n : root.children("controller")) ParseController(n);
    for (pugi::xml_node n : root.children()) {
      // Text between the tags is a child node as well and is passed over.
      if (n.type() != pugi::node_element) continue;
      const std::string_view tag = n.name();
      if (tag == "controller") continue;
      if (tag == "transition") ParseTransition(n);
      else out_.elements.push_back(ParseElement(n));
    }
    // Runs after the loop because a transition may target an element written further down, and an
    // action names transitions that were not yet read when its controller was.
    CheckReferences(root);
  }

 private:
  void ParseController(pugi::xml_node n) {
    Attributes a(n, {"name", "pages", "selected"});
    ControllerDesc c;
    c.name = a.Required("name");
    c.pages = SplitList(a.Required("pages"));
    // Reached by pages="", which splits into an empty list.
    if (c.pages.empty()) Fail(n, "controller \"" + c.name + "\" has no pages");
    // `c` is not in out_.controllers yet, so this finds only an earlier controller of that name.
    if (Controller(n, c.name)) Fail(n, "a second controller \"" + c.name + "\"");
    // The page name becomes its index: with pages "up,down,over", selected="down" gives 1. Without
    // the attribute the first page, 0, is selected.
    if (a.Has("selected")) c.selected = PageOf(n, c, a.Text("selected"));
    for (pugi::xml_node action : n.children()) {
      if (action.type() != pugi::node_element) continue;
      if (std::string_view(action.name()) != "action") Fail(action, "<controller> holds only <action> elements");
      Attributes aa(action, {"page", "play", "stop"});
      // Name lookup before "::" skips functions, so this is the toolkit's Controller type and not
      // the member function of the same name.
      Controller::Action act;
      act.page = PageOf(action, c, aa.Required("page"));
      act.stop = aa.Has("stop");
      // When both attributes are present "stop" wins; when neither is, the error asks for "play".
      act.transition = act.stop ? aa.Text("stop") : aa.Required("play");
      // Transitions are read in the later pass, so the name is set aside with its node for
      // CheckReferences.
      actionNodes_.push_back({action, act.transition});
      c.actions.push_back(std::move(act));
    }
    out_.controllers.push_back(std::move(c));
  }

  // The pointer leads into out_.controllers and holds until the next controller is added. Gears
  // use it in the second pass, when that vector no longer grows.
  const ControllerDesc* Controller(pugi::xml_node, const std::string& name) const {
    for (auto& c : out_.controllers)
      if (c.name == name) return &c;
    return nullptr;
  }

  // Returns the first page of that name, counted from 0. It throws rather than return a marker, so
  // a returned index is always within c.pages.
  static int PageOf(pugi::xml_node n, const ControllerDesc& c, const std::string& page) {
    for (size_t i = 0; i < c.pages.size(); ++i)
      if (c.pages[i] == page) return static_cast<int>(i);
    Fail(n, "controller \"" + c.name + "\" has no page \"" + page + "\"");
  }

  void ParseTransition(pugi::xml_node n) {
    Attributes a(n, {"name"});
    TransitionDesc t;
    t.name = a.Required("name");
    for (auto& other : out_.transitions)
      if (other.name == t.name) Fail(n, "a second transition \"" + t.name + "\"");
    for (pugi::xml_node item : n.children()) {
      if (item.type() != pugi::node_element) continue;
      const std::string_view tag = item.name();
      // A <set> becomes an item whose duration stays 0 and whose ease stays at its default; its
      // "time" is stored as the start.
      const bool isSet = tag == "set";
      if (!isSet && tag != "tween") Fail(item, "<transition> holds only <tween> and <set> elements");
      Attributes ia(
          item, isSet ? std::set<std::string_view>{"target", "property", "time", "value"}
                      : std::set<std::string_view>{"target", "property", "start", "duration", "from", "to", "ease"});
      TransitionItemDesc d;
      d.target = ia.Text("target");
      // The kAlpha fallback never gets into a description: the check on the next line rejects an
      // item without a property.
      d.prop = Enum(item, "property", Prop::kAlpha, kPropNames);
      if (!ia.Has("property")) Fail(item, "<" + std::string(tag) + "> needs the attribute \"property\"");
      if (isSet) {
        ia.Read("time", d.start);
        d.to = Value(item, d.prop, ia.Required("value"));
      } else {
        if (!IsTweenable(d.prop))
          Fail(item, "property \"" + std::string(kPropNames.Name(d.prop)) + "\" cannot be tweened; use <set>");
        ia.Read("start", d.start);
        ia.Read("duration", d.duration);
        if (d.duration < 0 || d.start < 0) Fail(item, "start and duration cannot be negative");
        // `from` stays unset unless it is written, so a missing start value is not confused with a
        // zero one.
        if (ia.Has("from")) d.from = Value(item, d.prop, ia.Text("from"));
        d.to = Value(item, d.prop, ia.Required("to"));
        d.ease = Enum(item, "ease", Ease::kQuadOut, kEaseNames);
      }
      // Kept with its node so that a missing element is reported at the line of this item.
      targetNodes_.push_back({item, d.target});
      t.items.push_back(std::move(d));
    }
    out_.transitions.push_back(std::move(t));
  }

  // The property decides which syntax the text must follow, so `prop` has to be known before any
  // value is read. Transitions and value gears share this.
  static PropValue Value(pugi::xml_node n, Prop prop, const std::string& text) {
    PropValue v;
    if (!ParsePropValue(prop, text, v))
      Fail(n, "\"" + text + "\" is not a value of " + std::string(kPropNames.Name(prop)));
    return v;
  }

  // Calls itself for the children of groups; the depth check in ParseComponentText keeps this
  // recursion bounded.
  ElementDesc ParseElement(pugi::xml_node n) {
    auto kind = kElementKindNames.FromName(n.name());
    if (!kind) Fail(n, "unknown element <" + std::string(n.name()) + ">");
    ElementDesc e;
    e.kind = *kind;
    e.line = engine::LineAt(text_, n.offset_debug());
    Attributes a(n, AllowedFor(e.kind));
    e.name = a.Text("name");
    a.Read("xy", e.position);
    // Tells an element written with size="0,0" from one with no size at all; both have a zero
    // `size`.
    e.hasSize = a.Has("size");
    a.Read("size", e.size);
    a.Read("pivot", e.pivot);
    a.Read("scale", e.scale);
    a.Read("rotation", e.rotation);
    a.Read("alpha", e.alpha);
    a.Read("visible", e.visible);
    a.Read("touchable", e.touchable);
    a.Read("greyed", e.greyed);
    e.data = a.Text("data");
    ParseKind(n, a, e);
    for (pugi::xml_node child : n.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view tag = child.name();
      // Gears are tested first, so an element of any kind may hold them. Items belong to lists and
      // nested elements to groups; anything else is an error.
      if (tag == "gear") e.gears.push_back(ParseGear(child));
      else if (tag == "item" && e.kind == ElementKind::kList) e.items.push_back(ParseItem(child));
      else if (e.kind == ElementKind::kGroup) e.children.push_back(ParseElement(child));
      else Fail(child, "<" + std::string(n.name()) + "> cannot hold <" + std::string(tag) + ">");
    }
    // defaultItem was filled by ParseKind above, and the items are known only after the loop, so
    // the pair is checked here.
    if (!e.items.empty() && e.defaultItem.empty()) Fail(n, "a list with <item> elements needs a defaultItem");
    // Elements inside groups land in the same flat set, so a transition can target an element at
    // any depth. Unnamed elements cannot be targets.
    if (!e.name.empty()) elementNames_.insert(e.name);
    return e;
  }

  void ParseKind(pugi::xml_node n, const Attributes& a, ElementDesc& e) {
    // Read for every kind without a test: where colour is not allowed the constructor of
    // Attributes has already refused it, so it is absent here.
    a.Read("color", e.color);
    switch (e.kind) {
      case ElementKind::kImage:
        e.src = a.Required("src");
        a.Read("scale9", e.scale9);
        break;
      case ElementKind::kShape:
        e.shape = Enum(n, "type", ShapeType::kRect, kShapeTypeNames);
        // A shape keeps its fill in the same field as the colour of pictures and texts.
        a.Read("fill", e.color);
        a.Read("lineColor", e.lineColor);
        a.Read("lineSize", e.lineSize);
        a.Read("radius", e.radius);
        break;
      case ElementKind::kInput:
        e.prompt = a.Text("prompt");
        a.Read("maxLength", e.maxLength);
        a.Read("singleLine", e.singleLine);
        // An input field takes all the attributes of a text besides its own three.
        [[fallthrough]];
      case ElementKind::kText:
      case ElementKind::kRichText:
        a.Read("text", e.text);
        e.font = a.Text("font");
        a.Read("fontSize", e.fontSize);
        // An absent fontSize keeps the default 24 and passes; fontSize="0" is refused.
        if (e.fontSize <= 0) Fail(n, "fontSize must be above 0");
        a.Read("lineGap", e.lineGap);
        a.Read("markup", e.markup);
        e.align = Enum(n, "align", TextAlign::kLeft, kTextAlignNames);
        e.verticalAlign = Enum(n, "vAlign", VerticalAlign::kTop, kVerticalAlignNames);
        e.textAutoSize = Enum(n, "autoSize", TextAutoSize::kNone, kTextAutoSizeNames);
        break;
      case ElementKind::kLoader:
        e.url = a.Text("url");
        e.fill = Enum(n, "fill", FillMode::kNone, kFillModeNames);
        a.Read("autoSize", e.loaderAutoSize);
        // The test keeps the field unset when nothing was written; calling Enum directly would
        // store its fallback, centre. The vertical alignment below works the same way.
        if (a.Has("align")) e.loaderAlign = Enum(n, "align", TextAlign::kCenter, kTextAlignNames);
        if (a.Has("vAlign")) e.loaderVerticalAlign = Enum(n, "vAlign", VerticalAlign::kMiddle, kVerticalAlignNames);
        break;
      case ElementKind::kButton:
        // Stays unset unless written, so an instance that says nothing about its mode differs from
        // one that asks for the common mode.
        if (a.Has("mode")) e.mode = Enum(n, "mode", ButtonMode::kCommon, kButtonModeNames);
        a.Read("selected", e.selected);
        [[fallthrough]];
      case ElementKind::kComponent:
        e.src = a.Required("src");
        a.Read("title", e.title);
        a.Read("icon", e.icon);
        // One component file cannot tell which other components exist, so the name and line are
        // recorded for the package to check.
        out_.references.emplace_back(e.line, e.src);
        break;
      case ElementKind::kSlider:
        e.src = a.Required("src");
        a.Read("value", e.value);
        a.Read("min", e.min);
        a.Read("max", e.max);
        a.Read("wholeNumbers", e.wholeNumbers);
        out_.references.emplace_back(e.line, e.src);
        break;
      case ElementKind::kList:
        e.listLayout = Enum(n, "layout", ListLayout::kColumn, kListLayoutNames);
        a.Read("columns", e.columns);
        a.Read("lineGap", e.listLineGap);
        a.Read("columnGap", e.columnGap);
        a.Read("scrollStep", e.scrollStep);
        a.Read("clip", e.clip);
        a.Read("wheel", e.wheelScroll);
        e.defaultItem = a.Text("defaultItem");
        // An empty name refers to no component and must not be recorded as a reference.
        if (!e.defaultItem.empty()) out_.references.emplace_back(e.line, e.defaultItem);
        break;
      case ElementKind::kGroup: break;
    }
  }

  ListItemDesc ParseItem(pugi::xml_node n) {
    Attributes a(n, {"name", "title", "icon", "data"});
    // The order follows the fields of ListItemDesc. All four are strings, so a swap would compile
    // unnoticed.
    return {a.Text("name"), a.Text("title"), a.Text("icon"), a.Text("data")};
  }

  GearDesc ParseGear(pugi::xml_node n) {
    Attributes a(n, {"kind", "controller", "pages", "tween", "duration", "ease"});
    GearDesc g;
    // Without this test, the fallback of the next line would turn a gear with no kind into a
    // display gear.
    if (!a.Has("kind")) Fail(n, "<gear> needs the attribute \"kind\"");
    g.kind = Enum(n, "kind", GearKind::kDisplay, kGearKindNames);
    g.controller = a.Required("controller");
    // Needs the controllers of the first pass; the gear's pages are resolved to indices against
    // this one.
    const ControllerDesc* c = Controller(n, g.controller);
    if (!c) Fail(n, "no controller \"" + g.controller + "\" in this component");
    a.Read("tween", g.tween);
    a.Read("duration", g.duration);
    g.ease = Enum(n, "ease", Ease::kQuadOut, kEaseNames);
    if (g.kind == GearKind::kDisplay) {
      // With controller pages "up,down,over", pages="up,over" is stored as 0 and 2. A display gear
      // returns here, so its child nodes are not read.
      for (const std::string& page : SplitList(a.Required("pages"))) g.shownPages.push_back(PageOf(n, *c, page));
      return g;
    }
    for (pugi::xml_node v : n.children()) {
      if (v.type() != pugi::node_element) continue;
      if (std::string_view(v.name()) != "value") Fail(v, "<gear> holds only <value> elements");
      Attributes va(v, {"page", "value"});
      // GearProp names the property this kind of gear drives, and that property sets the syntax of
      // the value.
      g.values.emplace_back(PageOf(v, *c, va.Required("page")), Value(v, GearProp(g.kind), va.Required("value")));
    }
    return g;
  }

  // Names used by transitions and actions must exist in this component.
  void CheckReferences(pugi::xml_node) {
    // An empty target is the component itself and needs no lookup. For a path such as "panel/icon"
    // only "icon" is looked up, among all named elements; the part before it is not compared.
    for (auto& [node, target] : targetNodes_)
      if (!target.empty() && !elementNames_.count(LastSegment(target)))
        Fail(node, "no element \"" + target + "\" in this component");
    // Play and stop actions are checked alike.
    for (auto& [node, transition] : actionNodes_) {
      bool found = false;
      for (auto& t : out_.transitions) found = found || t.name == transition;
      if (!found) Fail(node, "no transition \"" + transition + "\" in this component");
    }
  }

  static std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  ComponentDesc& out_;
  std::string_view text_;
  std::set<std::string> elementNames_;
  // Nodes are handles into the document, so these lists are usable only while it lives.
  std::vector<std::pair<pugi::xml_node, std::string>> targetNodes_, actionNodes_;
};

}  // namespace

ComponentDesc ParseComponentText(std::string_view xml, const std::filesystem::path& file, std::string name) {
  ComponentDesc out;
  out.name = std::move(name);
  out.file = file;
  // Declared outside the try block so that the node inside a caught ParseError is still valid when
  // its offset is read.
  pugi::xml_document doc;
  // load_buffer parses a copy of its own, which leaves `xml` unchanged for finding lines later.
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    out.error = engine::FormatSourceError({file.string(), engine::LineAt(xml, result.offset)}, result.description());
    return out;
  }
  // The parser walks the tree recursively: a file nested deeper than any designed panel is
  // refused before it is walked.
  static constexpr int kMaxElementDepth = 64;
  if (auto deep = engine::FirstElementDeeperThan(doc, kMaxElementDepth)) {
    out.error = engine::FormatSourceError({file.string(), engine::LineAt(xml, deep.offset_debug())},
                                          "elements nested more than " + std::to_string(kMaxElementDepth) + " deep");
    return out;
  }
  try {
    ComponentParser parser(out, xml);
    parser.Run(doc.document_element());
  } catch (const ParseError& e) {
    // The parser writes straight into `out`, so a failure leaves it half filled. Only the name and
    // file are carried over, then the error is set.
    ComponentDesc cleared;
    cleared.name = out.name;
    cleared.file = out.file;
    out = std::move(cleared);
    out.error = engine::FormatSourceError({file.string(), engine::LineAt(xml, e.node.offset_debug())}, e.message);
  }
  return out;
}

ComponentDesc ParseComponentFile(const std::filesystem::path& file, std::string name) {
  // 16 shifted left by 20 bits is 16,777,216 bytes, or 16 MiB.
  static constexpr uint64_t kMaxComponentFileBytes = uint64_t{16} << 20;
  std::string text, why;
  if (auto bytes = engine::ReadFileBytes(file, kMaxComponentFileBytes, &why)) text.assign(bytes->begin(), bytes->end());
  else {
    ComponentDesc out;
    out.name = std::move(name);
    out.file = file;
    // A failed read has no position in the text, so this message names the file without a line.
    out.error = file.string() + ": " + why;
    return out;
  }
  return ParseComponentText(text, file, std::move(name));
}

}  // namespace koma::toolkit
