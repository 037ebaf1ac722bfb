// Loading and looking up the translation table.
#include "toolkit/package/translation_table.h"

#include <pugixml.hpp>

#include "engine/core/source_error.h"

namespace koma::toolkit {

// Holds the translated texts in one flat map whose key joins component and element name with a
// line break, so that "ab" with "c" and "a" with "bc" stay apart. Loading parses the XML into a
// separate map, puts it in place only at the very end, then raises the version. Lookup builds the
// same key, so both sides must go through Key.
std::string TranslationTable::Key(std::string_view component, std::string_view element) {
  std::string key;
  key.reserve(component.size() + element.size() + 1);
  key.append(component).push_back('\n');
  key.append(element);
  return key;
}

bool TranslationTable::LoadFromXml(std::string_view xml, std::string* error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  auto fail = [&](ptrdiff_t offset, const std::string& message) {
    if (error) *error = "line " + std::to_string(engine::LineAt(xml, offset)) + ": " + message;
    return false;
  };
  if (!result) return fail(result.offset, result.description());
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "translations")
    return fail(root.offset_debug(), "the root element must be <translations>");
  std::unordered_map<std::string, std::string> entries;
  for (pugi::xml_node component : root.children()) {
    if (component.type() != pugi::node_element) continue;
    if (std::string_view(component.name()) != "component" || !component.attribute("name"))
      return fail(component.offset_debug(), "expected <component name=\"…\">");
    for (pugi::xml_node text : component.children()) {
      if (text.type() != pugi::node_element) continue;
      if (std::string_view(text.name()) != "text" || !text.attribute("element"))
        return fail(text.offset_debug(), "expected <text element=\"…\">");
      // A repeated pair overwrites the earlier text. An element without text is stored as an empty
      // string, which Find returns as a found entry, not as null.
      entries[Key(component.attribute("name").value(), text.attribute("element").value())] = text.text().get();
    }
  }
  entries_ = std::move(entries);
  ++version_;
  return true;
}

const std::string* TranslationTable::Find(std::string_view component, std::string_view element) const {
  if (entries_.empty()) return nullptr;
  auto it = entries_.find(Key(component, element));
  // The pointer leads into the map, so it holds only until the next load or clear.
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace koma::toolkit
