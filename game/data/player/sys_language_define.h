// The four text languages, indexed by the setting "langIdx", and the default index for the
// system language the platform reports.
#pragma once

#include <array>
#include <string>

#include "engine/core/application.h"

namespace koma::game {

struct SysLanguageDefine {
  static constexpr std::array<const char*, 4> LangDefine = {"简体中文", "繁體中文", "English", "Japanese"};
  // The code of each language, as the game folder's translated files are named ("UILangCont_en").
  static constexpr std::array<const char*, 4> LangCode = {"zhs", "zht", "en", "jp"};

  static int GetDefaultLangIdx(engine::SystemLanguage systemLanguage) {
    switch (systemLanguage) {
      case engine::SystemLanguage::kChineseSimplified: return 0;
      case engine::SystemLanguage::kChineseTraditional: return 1;
      case engine::SystemLanguage::kJapanese: return 3;
      default: return 2;
    }
  }
  // The entry `value`, or the system's default entry for an index out of range.
  static std::string IdxLangToString(int value, engine::SystemLanguage systemLanguage) {
    bool inRange = value >= 0 && value < int(LangDefine.size());
    return LangDefine[size_t(inRange ? value : GetDefaultLangIdx(systemLanguage))];
  }
};

}  // namespace koma::game
