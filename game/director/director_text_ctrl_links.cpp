// Finding the director and the text board's UI elements in the story scene.
#include "game/director/director_text_ctrl_links.h"

#include "engine/core/scene.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_panel.h"

namespace koma::game {

// Each lookup goes one step further down, from panel root to bar to board to field, and repeats
// the steps above it on every call, since nothing is cached. A missing step comes out as null,
// which the next lookup accepts and passes on, so callers can chain them without checks in
// between.
DirectorRequests* FindDirectorRequests(const engine::Scene& scene) {
  return FindComponentAs<DirectorRequests>(scene.FindWithTag("DirectorSystem"));
}

toolkit::UIComponent* UIPanelRootOf(const engine::GameObject& object) {
  auto* panel = object.GetComponent<toolkit::UIPanel>();
  return panel ? panel->ui() : nullptr;
}

toolkit::UIComponent* TextBoardBar(toolkit::UIComponent* panelRoot) {
  return panelRoot ? dynamic_cast<toolkit::UIComponent*>(panelRoot->GetChild("BtnDirectorBtm")) : nullptr;
}

toolkit::UIButton* TextBoardOf(toolkit::UIComponent* panelRoot) {
  toolkit::UIComponent* bar = TextBoardBar(panelRoot);
  return bar ? dynamic_cast<toolkit::UIButton*>(bar->GetChild("DirectorText")) : nullptr;
}

toolkit::UIText* TextBoardField(toolkit::UIComponent* panelRoot, std::string_view field) {
  toolkit::UIButton* board = TextBoardOf(panelRoot);
  // The cast gives null both for an absent child and for one of another element type.
  return board ? dynamic_cast<toolkit::UIText*>(board->GetChild(field)) : nullptr;
}

}  // namespace koma::game
