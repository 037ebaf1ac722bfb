// The translation table: texts by component name and element name, loaded from an XML text
// (docs/ui-package.md) and applied to components made after loading: a text, rich text,
// input field (its prompt) or a component's title takes the table's text for its own
// component and name. Loading replaces the whole table.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace koma::toolkit {

class TranslationTable {
 public:
  // Replaces the table; on malformed XML false with "line N: message" in `error`, and the
  // table is left as it was.
  bool LoadFromXml(std::string_view xml, std::string* error = nullptr);
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  // The text for an element of a component; null when the table has none.
  const std::string* Find(std::string_view component, std::string_view element) const;

 private:
  static std::string Key(std::string_view component, std::string_view element);
  std::unordered_map<std::string, std::string> entries_;
};

}  // namespace koma::toolkit
