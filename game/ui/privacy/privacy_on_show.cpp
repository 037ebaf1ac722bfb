// PrivacyOnShow: opening and answering the privacy notice.
#include "game/ui/privacy/privacy_on_show.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_setting_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/privacy/privacy_xml_ctrl.h"
#include "services/webview/sample_web_view.h"
#include "toolkit/core/ui_component.h"

namespace koma::game {
namespace {

// Shows the privacy notice at start while no consent is on record, and again whenever BtnPrivacy
// is pressed. Both ways find the panel, start the policy page and then open the panel, in that
// order. privacyCheck decides what BtnReturn does: at 0 it quits the application, otherwise it
// closes the notice. BtnOk stores the consent that the next start reads.
constexpr const char* kPrivacyShowTag = "PrivacyShow";
constexpr const char* kConsentName = "PrivacyCheck";
// The policy page's names of the UI languages, by language index (as the UI's translations).
constexpr std::array<const char*, 4> kPageLanguages = {"zhs", "zht", "en", "jp"};
// The position of "en" in kPageLanguages, so it has to follow any reordering there.
constexpr int kEnglish = 2;

// The whole text must be a number: "1" gives 1, while empty text, "yes" or "1 " give 0, which
// counts as no consent.
int ConsentOf(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

toolkit::UIButton* ButtonAt(const toolkit::UIObject* parent, const char* path) {
  return parent ? dynamic_cast<toolkit::UIButton*>(parent->FindChild(path)) : nullptr;
}

}  // namespace

void PrivacyOnShow::Reflect(engine::FieldVisitor& v) { v.Field("privacyCheck", privacyCheck); }

PrivacyXMLCtrl* PrivacyOnShow::Record() const {
  return PrivacyShowObj ? PrivacyShowObj->GetComponent<PrivacyXMLCtrl>() : nullptr;
}

services::webview::SampleWebView* PrivacyOnShow::PolicyView() const {
  return PrivacyShowObj ? PrivacyShowObj->GetComponent<services::webview::SampleWebView>() : nullptr;
}

void PrivacyOnShow::Start() {
  PrivacyShowObj = engine().scene() ? engine().scene()->FindWithTag(kPrivacyShowTag) : nullptr;
  auto* record = Record();
  // Without a record the consent counts as not given, and the notice opens.
  privacyCheck = record ? ConsentOf(record->LoadNodeValue(kConsentName)) : 0;
  toolkit::UIComponent* mainPanel = UIPanelRootOf(gameObject());
  btnPrivacy = mainPanel ? dynamic_cast<toolkit::UIButton*>(mainPanel->FindDescendant("BtnPrivacy")) : nullptr;
  if (privacyCheck == 0) {
    // OpenPanel works on the panel and controller that FindPanel stores, so this has to come
    // first.
    FindPanel();
    StartDisplayTask();
    OpenPanel();
  }
  if (btnPrivacy) btnPrivacy->onClick.Add(this, &PrivacyOnShow::OnBtnPrivacy);
}

void PrivacyOnShow::Update() {
  auto* view = PolicyView();
  if (!view || !view->shown()) return;
  toolkit::UIComponent* mainPanel = UIPanelRootOf(gameObject());
  const toolkit::UIObject* popUps = mainPanel ? mainPanel->GetChild("TopBlock") : nullptr;
  // Checked every frame while the page is shown: it hides as long as TopBlock has a child and
  // returns once that is empty. Without a TopBlock it stays visible.
  view->SetPageVisible(!popUps || popUps->children().empty());
}

void PrivacyOnShow::OnBtnPrivacy() {
  // From here on BtnReturn closes the notice instead of quitting. Only the member changes; nothing
  // is written to the record.
  privacyCheck = 1;
  FindPanel();
  StartDisplayTask();
  OpenPanel();
}

void PrivacyOnShow::FindPanel() {
  toolkit::UIComponent* mainPanel = UIPanelRootOf(gameObject());
  panelOnDisp = mainPanel ? dynamic_cast<toolkit::UIComponent*>(mainPanel->GetChild("PrivacyPanel")) : nullptr;
  panelOnDispCtrl = panelOnDisp ? panelOnDisp->GetController("PopCtrl") : nullptr;
}

void PrivacyOnShow::StartDisplayTask() {
  auto* view = PolicyView();
  if (!view) return;
  engine::GameObject* data = engine().scene() ? engine().scene()->FindWithTag("DataBase") : nullptr;
  auto* settings = data ? data->GetComponent<SysSettingLink>() : nullptr;
  const int langIdx = settings ? settings->GetSysInfoByName(pref_keys::kLangIdx) : kEnglish;
  // Indices 0 to 3 have a page; others, such as -1 or 4, fall back to English. The test precedes
  // the cast, which would turn a negative index into a huge one.
  const bool known = langIdx >= 0 && langIdx < int(kPageLanguages.size());
  view->pageLanguage = kPageLanguages[size_t(known ? langIdx : kEnglish)];
  view->DisplayPrivacy();
}

void PrivacyOnShow::OpenPanel() {
  if (panelOnDispCtrl) panelOnDispCtrl->SetSelectedPage("In");
  btnPopPanelOk = ButtonAt(panelOnDisp, "PanelStruct/BtnOk");
  btnPopPanelReturn = ButtonAt(panelOnDisp, "PanelStruct/BtnReturn");
  if (btnPopPanelOk) btnPopPanelOk->onClick.Add(this, &PrivacyOnShow::OnBtnOk);
  if (btnPopPanelReturn) btnPopPanelReturn->onClick.Add(this, &PrivacyOnShow::OnBtnReturn);
}

// The answer is written before anything else happens, so that no crash can lose it.
void PrivacyOnShow::OnBtnOk() {
  if (auto* record = Record()) {
    // ConsentOf reads this text back as 1 at the next start, so the notice does not open by itself
    // again.
    record->UpdateNodeValue(kConsentName, "1");
    record->SaveAllValue();
  }
  ClosePanel();
}

void PrivacyOnShow::OnBtnReturn() {
  // Nothing is written on this path, so a refusal is not remembered and the next start asks again.
  if (privacyCheck == 0) {
    engine().app.Quit();
    return;
  }
  ClosePanel();
}

void PrivacyOnShow::ClosePanel() {
  if (auto* view = PolicyView()) view->CloseWebViewer();
  if (panelOnDispCtrl) panelOnDispCtrl->SetSelectedPage("Out");
}

}  // namespace koma::game
