// Building the components reference from a registry: each type is created once on an inactive
// object, its fields read through a field visitor that writes their text forms.
#include "tools/components/component_reference.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/core/engine.h"
#include "tools/play/game_layer.h"

namespace koma::tools {
namespace {

// Builds a Markdown reference of component types by creating each one and reading its fields.
// PlayerComponents registers the layers one after another and hands the names each one adds to
// DescribeComponents, which lets every created component report its fields to a FieldDocWriter.
// ComponentReferenceMarkdown then turns the collected sections into text, without needing an
// engine any more.
template <class Number>
std::string NumberText(Number value) {
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same value, so
  // 0.1f gives "0.1" and the locale plays no part. It adds no terminator, hence the string built
  // from the two pointers.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// `parts` joined by `separator`, each turned into text by `toText`.
template <class Items, class ToText>
std::string Joined(const Items& parts, const char* separator, ToText toText) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += toText(part);
  }
  return out;
}

std::string Floats(std::initializer_list<float> values) { return Joined(values, " ", NumberText<float>); }

// Each field's type name and its value written as a scene file would write it.
class FieldDocWriter : public engine::FieldVisitor {
 public:
  void Field(std::string_view n, bool& v) override { Add(n, "bool", v ? "true" : "false"); }
  void Field(std::string_view n, int& v) override { Add(n, "int", NumberText(v)); }
  void Field(std::string_view n, float& v) override { Add(n, "float", NumberText(v)); }
  void Field(std::string_view n, double& v) override { Add(n, "double", NumberText(v)); }
  void Field(std::string_view n, std::string& v) override { Add(n, "string", v); }
  void Field(std::string_view n, engine::Vec2& v) override { Add(n, "Vec2", Floats({v.x, v.y})); }
  void Field(std::string_view n, engine::Vec3& v) override { Add(n, "Vec3", Floats({v.x, v.y, v.z})); }
  void Field(std::string_view n, engine::Color& v) override { Add(n, "Color", Floats({v.r, v.g, v.b, v.a})); }
  void Field(std::string_view n, engine::Rect& v) override { Add(n, "Rect", Floats({v.x, v.y, v.width, v.height})); }
  void Field(std::string_view n, std::vector<int>& v) override { Add(n, "int list", Joined(v, ", ", NumberText<int>)); }
  void Field(std::string_view n, std::vector<float>& v) override {
    Add(n, "float list", Joined(v, ", ", NumberText<float>));
  }
  void Field(std::string_view n, std::vector<std::string>& v) override {
    Add(n, "string list", Joined(v, ", ", [](const std::string& s) { return s; }));
  }

  std::vector<FieldDoc> fields;

 private:
  // Every Field overload ends here, so the fields keep the order in which Reflect visits them.
  void Add(std::string_view name, const char* type, std::string value) {
    fields.push_back({std::string(name), type, std::move(value)});
  }
};

// Markdown table cells end at a '|'; a code span keeps everything else as it is.
std::string CodeCell(const std::string& text) {
  std::string out = "`";
  for (char c : text) {
    // A backslash keeps the bar inside the cell: a|b is written as a\|b.
    if (c == '|') out += '\\';
    out += c;
  }
  return out + "`";
}

void WriteComponent(std::ostream& out, const ComponentDoc& doc) {
  out << "### " << doc.type << "\n\n";
  if (!doc.description.empty()) out << doc.description << "\n\n";
  if (doc.fields.empty()) {
    out << "No fields.\n\n";
    return;
  }
  out << "| Field | Type | Default |\n|---|---|---|\n";
  // The quotes make an empty default visible as "" in its cell.
  for (const FieldDoc& f : doc.fields)
    out << "| " << CodeCell(f.name) << " | " << f.type << " | " << CodeCell('"' + f.defaultValue + '"') << " |\n";
  out << "\n";
}

// This text is part of the output, so after a change to it docs/components.md has to be written
// again.
constexpr const char* kPreamble =
    "# Components\n"
    "\n"
    "<!-- Written by `koma components` (build/koma components > docs/components.md); a test fails\n"
    "     while this file differs from what the command prints. -->\n"
    "\n"
    "Every component type that `koma play` registers, by the layer that registers it. A scene file\n"
    "creates a component by its type name and sets its fields as attributes\n"
    "([scene-files.md](scene-files.md)); state reports list the same fields under the same names.\n"
    "A default is the value of a new component, written as a scene-file attribute takes it.\n"
    "\n";

}  // namespace

std::vector<ComponentDoc> DescribeComponents(engine::Engine& engine, const std::vector<std::string>& types) {
  engine::Scene& scene = engine.SetScene(std::make_unique<engine::Scene>(engine, "components"));
  engine::GameObject* holder = scene.CreateObject("holder");
  // Has to come before the first Create, since the components must find their object inactive.
  holder->SetActive(false);
  std::vector<ComponentDoc> docs;
  for (const std::string& type : types) {
    engine::Component* component = engine.registry.Create(type, *holder);
    // A type the registry cannot create is left out of the result without a message.
    if (!component) continue;
    // A fresh writer for each component keeps one type's fields out of the next one's list.
    FieldDocWriter writer;
    component->Reflect(writer);
    docs.push_back({type, engine.registry.Description(type), std::move(writer.fields)});
  }
  return docs;
}

std::vector<ComponentSection> PlayerComponents() {
  // The engine lives only during this call; the returned sections hold their own strings and keep
  // nothing of it.
  engine::Engine engine(nullptr, engine::Paths{});
  std::vector<std::string> known = engine.registry.TypeNames();
  // The engine's own types are described before the loop, while no layer has registered anything
  // yet.
  std::vector<ComponentSection> sections = {
      {"Engine", "every `Engine` (`engine/core/engine.cpp`)", DescribeComponents(engine, known)}};
  for (const ComponentLayer& layer : ComponentLayers()) {
    layer.registerComponents(engine.registry);
    const std::vector<std::string> all = engine.registry.TypeNames();
    std::vector<std::string> added;
    // Finds what this layer added: known {A, C} and all {A, B, C} give {B}. std::set_difference
    // needs both lists sorted the same way, so this relies on the order of TypeNames. A name that
    // was already known stays in its earlier section only.
    std::set_difference(all.begin(), all.end(), known.begin(), known.end(), std::back_inserter(added));
    const std::string registeredBy = std::string("`") + layer.function + "` (`" + layer.header + "`)";
    sections.push_back({layer.name, registeredBy, DescribeComponents(engine, added)});
    // The next layer is compared with everything registered so far, so a type is listed under the
    // first layer that brings it.
    known = all;
  }
  return sections;
}

std::string ComponentReferenceMarkdown(const std::vector<ComponentSection>& sections) {
  std::ostringstream out;
  out << kPreamble;
  for (const ComponentSection& section : sections) {
    out << "## " << section.title << "\n\nRegistered by " << section.registeredBy << ".\n\n";
    for (const ComponentDoc& doc : section.components) WriteComponent(out, doc);
  }
  std::string text = out.str();
  // Each component, section heading and the preamble end in a blank line, so there is a line break
  // to remove even when no sections are given.
  text.pop_back();  // one line break at the end, not a blank line
  return text;
}

}  // namespace koma::tools
