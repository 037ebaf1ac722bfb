// LangCtrl: the language table and applying one of its rows.
#include "game/shell/lang_ctrl.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_setting_link.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::game {
namespace {

constexpr int kEnglish = 2;

// The resources of one UI language, by asset path without extension.
struct UILanguageRow {
  const char* translationSource;
  const char* titleFont;    // registered as kUiTitleFontFamily
  const char* defaultFont;  // registered as kUiDefaultFontFamily
};

// Traditional Chinese registers the traditional face under both families: the simplified face
// would draw simplified glyph forms for shared characters, and the display face has no
// traditional glyphs at all.
constexpr std::array<UILanguageRow, 4> kLanguageTable = {{
    {"UI/UILangCont_zhs", "Fonts/站酷快乐体2016修订版", "Fonts/NotoSansHans-Regular"},
    {"UI/UILangCont_zht", "Fonts/NotoSansHant-Regular", "Fonts/NotoSansHant-Regular"},
    {"UI/UILangCont_en", "Fonts/GenJyuuGothic-Bold", "Fonts/NotoSansHans-Regular"},
    {"UI/UILangCont_jp", "Fonts/GenJyuuGothic-Bold", "Fonts/GenJyuuGothic-Bold"},
}};

// The row of a language index; any index outside the table takes the English row.
const UILanguageRow& UILanguageRowOf(int langIdx) {
  bool inRange = langIdx >= 0 && langIdx < int(kLanguageTable.size());
  return kLanguageTable[size_t(inRange ? langIdx : kEnglish)];
}

void LoadTranslations(engine::Engine& engine, toolkit::TranslationTable& table, const char* source) {
  std::optional<std::string> xml = engine.assets().LoadText(source);
  std::string error;
  if (!xml) {
    table.Clear();
    engine.log.Warn(std::string("UI translations ") + source + " are missing");
  } else if (!table.LoadFromXml(*xml, &error)) {
    table.Clear();
    engine.log.Warn(std::string("UI translations ") + source + ": " + error);
  }
}

}  // namespace

void RegisterUILanguageFonts(const engine::Assets& assets, toolkit::FontRegistry& fonts, int langIdx,
                             const std::function<void(const std::string&)>& problem) {
  const UILanguageRow& row = UILanguageRowOf(langIdx);
  fonts.Clear();
  for (const auto& [asset, family] :
       {std::pair{row.titleFont, kUiTitleFontFamily}, {row.defaultFont, kUiDefaultFontFamily}}) {
    std::string error;
    if (!fonts.RegisterFontAsset(assets, asset, family, &error))
      problem(std::string("UI font ") + asset + " cannot be used: " + error);
  }
  fonts.SetDefaultFont(kUiDefaultFontFamily);
}

void LangCtrl::Start() {
  StoreLangOfThePlayCommand();
  ResetLang();
}

void LangCtrl::SetLang(int langIdx_i) {
  UILangInit(langIdx_i);
  if (auto* restart = gameObject().GetComponent<SceneRestart>()) restart->RestartScene();
}

void LangCtrl::ResetLang() { UILangInit(StoredLangIdx()); }

void LangCtrl::UILangInit(int langIdx_i) {
  toolkit::UIToolkit& ui = toolkit::UIToolkit::Of(engine());
  RegisterUILanguageFonts(engine().assets(), ui.fonts(), langIdx_i,
                          [this](const std::string& problem) { engine().log.Warn(problem); });
  LoadTranslations(engine(), ui.translations(), UILanguageRowOf(langIdx_i).translationSource);
  if (auto* transfer = gameObject().GetComponent<DataTransfer>()) transfer->SetLangIdxForTransfer(langIdx_i);
}

void LangCtrl::StoreLangOfThePlayCommand() {
  auto given = engine().settings.find(pref_keys::kRunLang);
  if (given == engine().settings.end()) return;
  int langIdx = 0;
  const std::string& text = given->second;
  auto* settings = gameObject().GetComponent<SysSettingLink>();
  if (settings && std::from_chars(text.data(), text.data() + text.size(), langIdx).ec == std::errc())
    settings->UpdateSysInfoByName(pref_keys::kLangIdx, langIdx);
  engine().settings.erase(given);
}

int LangCtrl::StoredLangIdx() const {
  auto* settings = gameObject().GetComponent<SysSettingLink>();
  return settings ? settings->GetSysInfoByName(pref_keys::kLangIdx) : 0;
}

}  // namespace koma::game
