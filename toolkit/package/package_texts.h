// The texts elements take from their UI package, through the translation table: a named text's
// text, an input field's prompt or a component instance's title. The factory applies them when it
// makes a component and keeps what it applied on the element (UIObject::packageText), so that
// the UI root can apply a changed table to live components too: the same texts come up whether
// the table was loaded before or after a panel was made. A text the game has set since (it
// differs from the one last applied) is the game's and is left alone from then on, as is an
// element the package leaves empty for the game to fill. Main thread only.
#pragma once

#include <string>

namespace koma::toolkit {

class TranslationTable;
class UIObject;

// Gives `o` the table's text for (`component`, `element`), else `design` (the package's own),
// and keeps both on it; an element whose design is empty is left to the game.
void ApplyPackageText(UIObject& o, const std::string& component, const std::string& element, const std::string& design,
                      const TranslationTable& table);

// Applies `table` again to every package text in `tree` applied under an older version of it.
void RetranslateTree(UIObject& tree, const TranslationTable& table);

}  // namespace koma::toolkit
