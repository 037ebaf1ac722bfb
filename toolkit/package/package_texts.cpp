// Applying package texts and translating them again in a live tree.
#include "toolkit/package/package_texts.h"

#include "toolkit/core/ui_object.h"
#include "toolkit/package/translation_table.h"
#include "toolkit/widgets/ui_input_field.h"

namespace koma::toolkit {
namespace {

// An input field's own text is the player's: the package's text is its prompt.
std::string TextOf(UIObject& o) {
  if (auto* input = dynamic_cast<UIInputField*>(&o)) return input->prompt;
  return o.text();
}

void SetTextOf(UIObject& o, const std::string& text) {
  if (auto* input = dynamic_cast<UIInputField*>(&o)) {
    input->prompt = text;
    // The prompt is a plain member, so assigning it does not tell the layout; it has to be marked
    // by hand.
    input->MarkLayoutDirty();
  } else {
    o.SetText(text);
  }
}

std::string TranslatedOrDesign(const PackageText& source, const TranslationTable& table) {
  const std::string* translated = table.Find(source.component, source.element);
  return translated ? *translated : source.design;
}

}  // namespace

void ApplyPackageText(UIObject& o, const std::string& component, const std::string& element, const std::string& design,
                      const TranslationTable& table) {
  if (design.empty()) return;
  // `shown` is left empty for the next line to fill. The version records which state of the table
  // the text came from.
  PackageText source{component, element, design, {}, table.version()};
  source.shown = TranslatedOrDesign(source, table);
  SetTextOf(o, source.shown);
  o.packageText = std::move(source);
}

void RetranslateTree(UIObject& tree, const TranslationTable& table) {
  if (PackageText* source = tree.packageText ? &*tree.packageText : nullptr;
      source && source->tableVersion != table.version()) {
    // The text on screen is no longer the one last applied: if "Start" was applied and "Go" is
    // found, the record is dropped and later tables pass this element by.
    if (TextOf(tree) != source->shown) {
      tree.packageText.reset();
    } else {
      // Updated even when the text stays the same, so the element is not looked up again until the
      // next version.
      source->tableVersion = table.version();
      if (std::string text = TranslatedOrDesign(*source, table); text != source->shown) {
        SetTextOf(tree, text);
        source->shown = std::move(text);
      }
    }
  }
  // Runs whatever happened to this object, since its children carry records of their own.
  for (const auto& child : tree.children()) RetranslateTree(*child, table);
}

}  // namespace koma::toolkit
