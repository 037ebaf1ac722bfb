// The translation table: texts by component name and element name, loaded from an XML text
// (docs/ui-package.md): a text, rich text, input field (its prompt) or a component's title
// takes the table's text for its own component and name, when a component is made and, for
// live components, when the table changes (package_texts.h; the UI root applies it). Loading
// replaces the whole table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace koma::toolkit {

class TranslationTable {
 public:
  // Replaces the table; on malformed XML false with "line N: message" in `error`, and the
  // table is left as it was.
  bool LoadFromXml(std::string_view xml, std::string* error = nullptr);
  void Clear() {
    entries_.clear();
    ++version_;
  }
  size_t size() const { return entries_.size(); }
  // Counts the loads and clears, so that live texts know when to be translated again.
  uint64_t version() const { return version_; }
  // The text for an element of a component; null when the table has none.
  const std::string* Find(std::string_view component, std::string_view element) const;

 private:
  static std::string Key(std::string_view component, std::string_view element);
  std::unordered_map<std::string, std::string> entries_;
  uint64_t version_ = 0;
};

}  // namespace koma::toolkit
