// The parsed form of a UI package's component files: what the loader checked once, from
// which the factory makes components without reading XML again.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/animation.h"
#include "toolkit/core/controller.h"
#include "toolkit/core/gear.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::toolkit {

struct GearDesc {
  GearKind kind = GearKind::kDisplay;
  std::string controller;
  std::vector<int> shownPages;                    // display
  std::vector<std::pair<int, PropValue>> values;  // value gears: page index, value
  bool tween = false;
  float duration = 0.3f;
  Ease ease = Ease::kQuadOut;
};

struct ListItemDesc {
  std::string name, title, icon, data;
};

struct ElementDesc {
  ElementKind kind = ElementKind::kGroup;
  std::string name;
  int line = 0;
  // Every element.
  Vec2 position{}, size{}, pivot{}, scale{1, 1};
  bool hasSize = false;
  float rotation = 0, alpha = 1;
  bool visible = true, touchable = true, greyed = false;
  std::string data;
  // Pictures, texts, shapes.
  std::string src;  // image: picture of the package; component, button, slider: component name
  std::string url;  // loader
  std::optional<Rect> scale9;
  std::optional<Color> color;
  ShapeType shape = ShapeType::kRect;
  Color lineColor{0, 0, 0, 1};
  float lineSize = 0, radius = 0;
  std::optional<std::string> text;
  std::string font;
  int fontSize = 24, lineGap = 0;
  TextAlign align = TextAlign::kLeft;
  VerticalAlign verticalAlign = VerticalAlign::kTop;
  TextAutoSize textAutoSize = TextAutoSize::kNone;
  std::optional<bool> markup;
  // Loaders.
  FillMode fill = FillMode::kNone;
  bool loaderAutoSize = false;
  std::optional<TextAlign> loaderAlign;
  std::optional<VerticalAlign> loaderVerticalAlign;
  // Lists.
  ListLayout listLayout = ListLayout::kColumn;
  int columns = 0;
  float listLineGap = 0, columnGap = 0, scrollStep = 100;
  bool clip = true, wheelScroll = true;
  std::string defaultItem;
  std::vector<ListItemDesc> items;
  // Sliders.
  std::optional<float> value, min, max;
  bool wholeNumbers = false;
  // Input fields.
  std::string prompt;
  int maxLength = 0;
  bool singleLine = true;
  // Buttons and component instances.
  std::optional<ButtonMode> mode;
  std::optional<std::string> title, icon;
  bool selected = false;

  std::vector<ElementDesc> children;  // groups
  std::vector<GearDesc> gears;
};

struct ControllerDesc {
  std::string name;
  std::vector<std::string> pages;
  int selected = 0;
  std::vector<Controller::Action> actions;
};

struct TransitionItemDesc {
  std::string target;  // empty: the component itself
  Prop prop = Prop::kAlpha;
  float start = 0, duration = 0;
  std::optional<PropValue> from;
  PropValue to;
  Ease ease = Ease::kQuadOut;
};

struct TransitionDesc {
  std::string name;
  std::vector<TransitionItemDesc> items;
};

struct ComponentDesc {
  std::string name;
  std::filesystem::path file;
  ElementKind extension = ElementKind::kComponent;  // component, button or slider
  Vec2 size{};
  ButtonMode mode = ButtonMode::kCommon;
  bool hitArea = true;
  float sliderMin = 0, sliderMax = 100, sliderValue = 0;
  std::vector<ControllerDesc> controllers;
  std::vector<TransitionDesc> transitions;
  std::vector<ElementDesc> elements;
  std::vector<std::pair<int, std::string>> references;  // line, component name (checked by the package)
  std::string error;  // "file:line: message" when the file is malformed; nothing is made of it
};

// Reads one component file; a malformed file gives a description whose `error` is set.
ComponentDesc ParseComponentFile(const std::filesystem::path& file, std::string name);
ComponentDesc ParseComponentText(std::string_view xml, const std::filesystem::path& file, std::string name);

}  // namespace koma::toolkit
