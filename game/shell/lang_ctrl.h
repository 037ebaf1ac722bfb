// LangCtrl: applies a UI language. The language's fonts are registered with the UI toolkit
// under the two family names the UI package uses, its text translations are loaded into the
// toolkit's translation table, and the index is handed over (DataTransfer) to the story's name
// and dialogue lookup. It sits on the shared data object tagged "DataBase" after SysSettingLink
// and DataTransfer, which it finds on its own object: it reads the setting "langIdx" when it
// starts, so the settings link must have started before it.
//
// A missing font or translation asset leaves that part of the UI as the toolkit has it and
// writes one log line naming the asset. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/shell/shell_peers.h"

namespace koma::engine {
class Assets;
}
namespace koma::toolkit {
class FontRegistry;
}

namespace koma::game {

// The UI package's two font families: titles, name plates and buttons use the first; every
// other text uses the default family.
inline constexpr const char* kUiTitleFontFamily = "站酷快乐体2016修订版";
inline constexpr const char* kUiDefaultFontFamily = "Noto Sans S Chinese Regular";

// Replaces the families of `fonts` with the fonts of UI language `langIdx` (English for an index
// outside 0 to 3) from the game folder's assets, the default family as the default; `problem`
// gets one line for each font that cannot be used. The linter measures texts with the same.
void RegisterUILanguageFonts(const engine::Assets& assets, toolkit::FontRegistry& fonts, int langIdx,
                             const std::function<void(const std::string&)>& problem);

class LangCtrl : public engine::Component, public UILanguage {
  KOMA_COMPONENT(LangCtrl)
 public:
  // Applies the stored setting; a language the play command gave (--lang) is stored first.
  void Start() override;

  // Applies `langIdx_i`, then restarts the current scene when the object has a scene switch.
  // An index outside 0 to 3 applies English and is handed over as given.
  void SetLang(int langIdx_i);
  void ResetLang() override;

 private:
  void UILangInit(int langIdx_i);
  // Stores the language the play command was given (--lang) as the setting, once.
  void StoreLangOfThePlayCommand();
  int StoredLangIdx() const;
};

}  // namespace koma::game
