// DirectorTextCtrl: putting names and lines on the text board; the board's click.
#include "game/director/director_text_ctrl.h"

#include "engine/core/scene.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/director/type_writer_effect.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"

namespace koma::game {

void DirectorTextCtrl::Start() {
  dataBase = scene().FindWithTag("DataBase");
  directorCtrl = FindDirectorRequests(scene());
  typeWriterCtrl = gameObject().GetComponent<TypeWriterEffect>();
  toolkit::UIComponent* panel = UIPanelRootOf(gameObject());
  btnDirectorText = TextBoardOf(panel);
  panelOnDisp = btnDirectorText;
  textField = TextBoardField(panel, "Text");
  nameField = TextBoardField(panel, "Name");
  // The board never draws outside itself, whatever its package says: a line or a name too long
  // for its field is drawn smaller, then cut.
  for (toolkit::UIText* field : {textField, nameField})
    if (field) field->SetAutoSize(toolkit::TextAutoSize::kShrink);
  if (btnDirectorText) btnDirectorText->onClick.Add(this, &DirectorTextCtrl::OnClickDirectorText);
}

void DirectorTextCtrl::DirectorTextInput(const std::string& charaName, const std::string& directorText) {
  ShowName(charaName);
  if (textField) textField->SetText(directorText);
  if (typeWriterCtrl) typeWriterCtrl->OnStart();
}

void DirectorTextCtrl::DirectorTextInputImmediately(const std::string& charaName, const std::string& directorText) {
  ShowName(charaName);
  if (textField) textField->SetText(directorText);
}

void DirectorTextCtrl::DirectorTextClear() {
  ShowName("");
  if (textField) textField->SetText("");
}

void DirectorTextCtrl::ShowName(const std::string& charaName) {
  if (nameField) nameField->SetText(charaName);
  if (!panelOnDisp) return;
  if (toolkit::UIObject* plate = panelOnDisp->GetChild("NameBoard")) plate->SetVisible(!charaName.empty());
}

void DirectorTextCtrl::OnClickDirectorText() {
  if (directorCtrl) directorCtrl->onClickForRefresh();
}

}  // namespace koma::game
