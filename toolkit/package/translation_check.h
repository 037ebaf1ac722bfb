// Checks a translation source against the components it translates: every element that shows
// a text of its own needs an entry, and every entry must name such an element and give a text.
// Makers run it through `koma lint`; the demo's tests run it on the demo's four languages.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/package/package_desc.h"

namespace koma::toolkit {

struct TranslationProblem {
  int line = 0;  // from 1; 0 when the fault belongs to the whole file
  std::string message;
};

// An element that shows a text the package itself gives, and that text.
struct TranslatableElement {
  std::string name, text;
};

// The elements of `component` (its groups' elements included) that show a text of their own: a text or rich text with a
// text, an input field with a prompt, a component instance with a title. An element left empty is filled while the game
// runs (a speaker's name, a button template's label), so a translation of it would never be seen.
std::vector<TranslatableElement> TranslatableElements(const ComponentDesc& component);

// The problems of the translation source `xml` for `components` (by component name); none
// when it is complete. A source that the translation table cannot load is one problem.
std::vector<TranslationProblem> CheckTranslations(std::string_view xml,
                                                  const std::map<std::string, const ComponentDesc*>& components);

}  // namespace koma::toolkit
