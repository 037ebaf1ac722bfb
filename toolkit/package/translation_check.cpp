// Checking a translation source against the components of a package.
#include "toolkit/package/translation_check.h"

#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/source_error.h"
#include "toolkit/package/translation_table.h"

namespace koma::toolkit {
namespace {

// The text the package gives the element; empty when it shows none of its own.
std::string OwnText(const ElementDesc& e) {
  // A missing optional text counts the same as an empty one. Kinds in the default branch, such as
  // images, groups and lists, have none.
  switch (e.kind) {
    case ElementKind::kText:
    case ElementKind::kRichText: return e.text.value_or("");
    case ElementKind::kInput: return e.prompt;
    case ElementKind::kComponent:
    case ElementKind::kButton:
    case ElementKind::kSlider: return e.title.value_or("");
    default: return {};
  }
}

void CollectTranslatable(const std::vector<ElementDesc>& elements, std::vector<TranslatableElement>& found) {
  for (const ElementDesc& e : elements) {
    // Needs both a name, to be addressed by, and a text. The children are visited either way, so a
    // text inside an unnamed group is still found.
    if (std::string text = OwnText(e); !e.name.empty() && !text.empty()) found.push_back({e.name, std::move(text)});
    CollectTranslatable(e.children, found);
  }
}

std::string Quoted(std::string_view component, std::string_view element) {
  return "\"" + std::string(element) + "\" of component \"" + std::string(component) + "\"";
}

}  // namespace

std::vector<TranslatableElement> TranslatableElements(const ComponentDesc& component) {
  std::vector<TranslatableElement> found;
  CollectTranslatable(component.elements, found);
  return found;
}

std::vector<TranslationProblem> CheckTranslations(std::string_view xml,
                                                  const std::map<std::string, const ComponentDesc*>& components) {
  std::string error;
  if (TranslationTable table; !table.LoadFromXml(xml, &error)) return {{0, error}};
  pugi::xml_document doc;
  doc.load_buffer(xml.data(), xml.size());

  std::vector<TranslationProblem> problems;
  auto report = [&](const pugi::xml_node& node, std::string message) {
    problems.push_back({engine::LineAt(xml, node.offset_debug()), std::move(message)});
  };
  // Holds the pairs matched so far. It serves two checks: a second insertion reveals a duplicate,
  // and whatever is absent at the end was not translated.
  std::set<std::pair<std::string, std::string>> given;
  for (pugi::xml_node component : doc.document_element().children("component")) {
    const std::string componentName = component.attribute("name").value();
    const auto desc = components.find(componentName);
    if (desc == components.end()) {
      report(component, "no component \"" + componentName + "\" to translate");
      // With no component to compare against, its texts would each be reported too, so they are
      // skipped.
      continue;
    }
    const std::vector<TranslatableElement> translatable = TranslatableElements(*desc->second);
    for (pugi::xml_node text : component.children("text")) {
      const std::string element = text.attribute("element").value();
      // An unknown element is reported without entering `given`; a known one is entered, and a
      // failed insertion means it was there before.
      if (std::none_of(translatable.begin(), translatable.end(), [&](const auto& t) { return t.name == element; }))
        report(text, Quoted(componentName, element) + " is no element that shows a text of its own");
      else if (!given.emplace(componentName, element).second)
        report(text, Quoted(componentName, element) + " is translated twice");
      // Tested apart from the checks above, so one entry can give two problems. An empty entry
      // still counts as given and is not reported again as missing.
      if (std::string_view(text.text().get()).empty()) report(text, Quoted(componentName, element) + " has no text");
    }
  }
  for (const auto& [componentName, desc] : components)
    for (const TranslatableElement& element : TranslatableElements(*desc))
      if (!given.count({componentName, element.name}))
        problems.push_back({0, "no translation of " + Quoted(componentName, element.name)});
  return problems;
}

}  // namespace koma::toolkit
