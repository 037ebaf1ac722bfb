// LoadMainLoadCtrl: building the slot grid, its previews, the confirmations and their actions.
#include "game/ui/menus/load_main_load_ctrl.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/screen_shot_path_define.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/director/loading_scene_switch.h"
#include "game/shell/scene_define.h"
#include "game/ui/menus/list_sight.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::game {
namespace {

constexpr double kPopPanelRemoveDelay = 0.2;  // seconds from "Out" until a confirmation is removed
constexpr float kWheelScrollStep = 100;       // design units per wheel notch

template <class T>
T* Find(toolkit::UIObject* parent, const char* path) {
  return parent ? dynamic_cast<T*>(parent->FindChild(path)) : nullptr;
}

toolkit::UIButton* PanelButton(const std::shared_ptr<toolkit::UIComponent>& panel, const char* name) {
  return Find<toolkit::UIButton>(panel.get(), (std::string("PanelStruct/") + name).c_str());
}

void SetText(toolkit::UIText* field, std::string text) {
  if (field) field->SetText(std::move(text));
}

// "No." and the position among the slots shown, counted from 1, at least three digits.
std::string SlotNumber(size_t idx) {
  char number[24];
  std::snprintf(number, sizeof number, "No.%03zu", idx + 1);
  return number;
}

}  // namespace

void LoadMainLoadCtrl::ReportState(engine::FieldVisitor& v) {
  int shown = static_cast<int>(saveInfo.size());
  v.Field("slotsShown", shown);
}

bool LoadMainLoadCtrl::inTitle() const { return scene().name() == sceneDefine::OPENING_SCENE; }

void LoadMainLoadCtrl::Start() {
  dataBase = scene().FindWithTag("DataBase");
  userIOLink_ = dataBase ? dataBase->GetComponent<UserIOLink>() : nullptr;
  FindPanel();
  CreatePopPanels();
  LoadGridInit();
}

void LoadMainLoadCtrl::FindPanel() {
  toolkit::UIComponent* root = UIPanelRootOf(gameObject());
  if (inTitle()) {
    panelOnDisp = Find<toolkit::UIComponent>(root, "LoadMainPanel/Load");
  } else {
    panelOnDisp = Find<toolkit::UIComponent>(root, "SaveMainPanel/Save");
    btnSave = Find<toolkit::UIButton>(root, "SaveMainPanel/BtnSave");
    if (btnSave) btnSave->onClick.Add(this, &LoadMainLoadCtrl::AddSaveInfo);
  }
  girdList = Find<toolkit::UIList>(panelOnDisp, "LoadGrid");
}

void LoadMainLoadCtrl::CreatePopPanels() {
  toolkit::UIPackages& packages = toolkit::UIToolkit::Of(engine()).packages();
  auto create = [&](const char* name, std::shared_ptr<toolkit::UIComponent>& panel, toolkit::Controller*& ctrl) {
    panel = packages.CreateObject("AVGUI", name);
    ctrl = panel ? panel->GetController("PopCtrl") : nullptr;
  };
  create("DelPanelMain", delPopPanel, delPopPanelCtrl);
  create("LoadPanelMain", loadPopPanel, loadPopPanelCtrl);
  create("RewritePanelMain", rewritePopPanel, rewritePopPanelCtrl);
}

void LoadMainLoadCtrl::ResetScrollPaneForGirdList() {
  if (girdList) girdList->ScrollToTop();
}

// --- The grid ---

// The cells are kept from one build to the next and filled again: the grid looks as if it
// were made anew, without making 199 cells on every save.
void LoadMainLoadCtrl::LoadGridInit() {
  saveInfo = userIOLink_ ? userIOLink_->GetSaveInfo() : std::vector<SaveInfo>();
  if (saveInfo.size() > size_t(maxSaveNum)) saveInfo.erase(saveInfo.begin(), saveInfo.end() - maxSaveNum);
  if (!girdList) return;
  while (girdList->numItems() > saveInfo.size()) girdList->RemoveChild(girdList->GetItem(girdList->numItems() - 1));
  while (girdList->numItems() < saveInfo.size())
    if (!girdList->AddItemFromTemplate()) break;
  previewAsked_.assign(std::min(girdList->numItems(), saveInfo.size()), false);
  std::vector<std::string> files;
  for (size_t idx = saveInfo.size(); idx-- > 0;) {
    BaseCellInit(idx);
    files.push_back(ScreenShotFile(saveInfo[idx]));
  }
  previews_.KeepOnly(files);
}

// Position `idx` of saveInfo (ascending) is cell saveInfo.size() - 1 - idx: newest first.
void LoadMainLoadCtrl::BaseCellInit(size_t idx) {
  const SaveInfo& slot = saveInfo[idx];
  baseCell = girdList->GetItem(saveInfo.size() - 1 - idx);
  if (!baseCell) return;
  baseCell->data = std::to_string(slot.id);
  baseCell->name = "Slot" + baseCell->data;  // a path for input scripts and a key of the state report
  baseTextTitle = Find<toolkit::UIText>(baseCell, "LoadContentsText");
  baseTextIdx = Find<toolkit::UIText>(baseCell, "LoadIdx");
  baseTextDate = Find<toolkit::UIText>(baseCell, "LoadDate");
  SetText(baseTextTitle, CellDialogue(slot));
  SetText(baseTextIdx, SlotNumber(idx));
  auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr;
  SetText(baseTextDate, slot.TimeStamp.ToShortText(transfer ? transfer->GetLangIdxTransfered() : 0));
  baseLoader = Find<toolkit::UILoader>(baseCell, "LoadPrev/ScreenPrev");
  if (baseLoader) baseLoader->SetTexture(nullptr);  // the designed preview until it comes into sight

  btnLoad = Find<toolkit::UIButton>(baseCell, "BtnLoad");
  btnRewrite = Find<toolkit::UIButton>(baseCell, "BtnRewrite");
  btnDel = Find<toolkit::UIButton>(baseCell, "BtnDel");
  if (btnLoad) btnLoad->onClick.Add(this, &LoadMainLoadCtrl::OnBtnLoad);
  if (btnDel) btnDel->onClick.Add(this, &LoadMainLoadCtrl::OnBtnDel);
  if (btnRewrite) {
    btnRewrite->SetVisible(!inTitle());
    if (!inTitle()) btnRewrite->onClick.Add(this, &LoadMainLoadCtrl::OnBtnRewrite);
  }
}

// The line of the slot's cut in the language shown now; the text stored with the slot (the
// language of the save) when there is no story to ask.
std::string LoadMainLoadCtrl::CellDialogue(const SaveInfo& slot) const {
  DataLink* link = dataBase ? dataBase->GetComponent<DataLink>() : nullptr;
  if (!link || !link->dataService()) return slot.SaveContentsText;
  return link->GetDialTextByInputTextNo(link->GetTextNoByInputCutNo(slot.SaveCutNo));
}

std::string LoadMainLoadCtrl::ScreenShotFile(const SaveInfo& slot) const {
  if (slot.SaveScreenShot.empty()) return {};
  return ScreenShotPathDefine::saveScreenShotDir(engine()) + "/" + slot.SaveScreenShot;
}

// --- Previews ---

void LoadMainLoadCtrl::LateUpdate() { ShowPreviewsInSight(); }

// A cell is in sight when it overlaps the list's rectangle widened by one cell on each end.
void LoadMainLoadCtrl::ShowPreviewsInSight() {
  if (!girdList) return;
  WalkItemsInSight(*girdList, previewAsked_, [this](size_t cell, bool inSight) {
    auto* loader = Find<toolkit::UILoader>(girdList->GetItem(cell), "LoadPrev/ScreenPrev");
    const std::string file = ScreenShotFile(saveInfo[saveInfo.size() - 1 - cell]);
    if (!loader || file.empty()) return;
    if (inSight) {
      loader->SetTexture(previews_.Preview(file, PixelsOnScreen(*loader, engine())));
    } else {
      loader->SetTexture(nullptr);
      previews_.SetAside(file);
    }
  });
}

// --- Scrolling ---

void LoadMainLoadCtrl::Update() {
  if (girdList) ScrollByWheel(*girdList, engine().input.wheelDelta(), kWheelScrollStep);
}

// --- Confirmations ---

void LoadMainLoadCtrl::OnBtnLoad(toolkit::UIEvent& event) { OnCellButton(event, Action::kLoad); }
void LoadMainLoadCtrl::OnBtnDel(toolkit::UIEvent& event) { OnCellButton(event, Action::kDelete); }
void LoadMainLoadCtrl::OnBtnRewrite(toolkit::UIEvent& event) { OnCellButton(event, Action::kRewrite); }

// The slot is the one of the cell holding the pressed button.
void LoadMainLoadCtrl::OnCellButton(toolkit::UIEvent& event, Action action) {
  toolkit::UIObject* cell = event.sender ? event.sender->parent() : nullptr;
  if (!cell) return;
  int slotId = 0;
  if (std::sscanf(cell->data.c_str(), "%d", &slotId) != 1 || slotId <= 0) return;
  OpenPopPanel(action, slotId);
}

void LoadMainLoadCtrl::OpenPopPanel(Action action, int slotId) {
  // One confirmation at a time: one still fading out, or another left open, goes at once.
  if (popPanel && panelOnDisp && popPanel->parent() == panelOnDisp) panelOnDisp->RemoveChild(popPanel.get());
  switch (action) {
    case Action::kLoad: popPanel = loadPopPanel, popPanelCtrl = loadPopPanelCtrl; break;
    case Action::kDelete: popPanel = delPopPanel, popPanelCtrl = delPopPanelCtrl; break;
    case Action::kRewrite: popPanel = rewritePopPanel, popPanelCtrl = rewritePopPanelCtrl; break;
  }
  popAction_ = action;
  if (!popPanel || !panelOnDisp) return;
  panelOnDisp->AddChild(popPanel);
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("In");
  btnPopPanelOk = PanelButton(popPanel, "BtnOk");
  btnPopPanelReturn = PanelButton(popPanel, "BtnReturn");
  if (btnPopPanelOk) {
    btnPopPanelOk->data = std::to_string(slotId);
    btnPopPanelOk->onClick.Add(this, &LoadMainLoadCtrl::OnPopOk);
  }
  if (btnPopPanelReturn) btnPopPanelReturn->onClick.Add(this, &LoadMainLoadCtrl::OnPopReturn);
}

void LoadMainLoadCtrl::OnPopOk() {
  int slotId = 0;
  if (!btnPopPanelOk || std::sscanf(btnPopPanelOk->data.c_str(), "%d", &slotId) != 1) return;
  switch (popAction_) {
    case Action::kLoad: LoadSaveInfo(slotId); break;
    case Action::kDelete: DelSaveInfo(slotId); break;
    case Action::kRewrite: RewriteSaveInfo(slotId); break;
  }
  ClosePopPanel();
}

void LoadMainLoadCtrl::OnPopReturn() { ClosePopPanel(); }

void LoadMainLoadCtrl::ClosePopPanel() {
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("Out");
  Invoke([this, panel = popPanel] { ClosePopPanelFunc(panel); }, kPopPanelRemoveDelay);
}

// Removes the confirmation whose "Out" was selected, unless it has been opened again since.
void LoadMainLoadCtrl::ClosePopPanelFunc(const std::shared_ptr<toolkit::UIComponent>& panel) {
  toolkit::Controller* ctrl = panel ? panel->GetController("PopCtrl") : nullptr;
  if (!panel || !panelOnDisp || panel->parent() != panelOnDisp || (ctrl && ctrl->selectedPage() != "Out")) return;
  panelOnDisp->RemoveChild(panel.get());
}

// --- Actions ---

void LoadMainLoadCtrl::AddSaveInfo() {
  if (!userIOLink_) return;
  userIOLink_->AddSaveInfo();
  LoadGridInit();
}

void LoadMainLoadCtrl::RewriteSaveInfo(int id) {
  if (!userIOLink_) return;
  userIOLink_->RewriteSaveInfo(id);
  LoadGridInit();
}

void LoadMainLoadCtrl::DelSaveInfo(int id) {
  if (!userIOLink_) return;
  userIOLink_->DelSaveInfo(id);
  LoadGridInit();
}

// The story opens at the slot's cut through the loading scene; a cut the story no longer has
// (it was shortened by an update since the save) becomes its last cut.
void LoadMainLoadCtrl::LoadSaveInfo(int id) {
  const std::optional<SaveInfo> slot = userIOLink_ ? userIOLink_->LoadSaveInfo(id) : std::nullopt;
  if (!slot) return;
  int cutNo = slot->SaveCutNo;
  if (DataLink* link = dataBase ? dataBase->GetComponent<DataLink>() : nullptr; link && link->dataService())
    cutNo = std::clamp(cutNo, 0, link->GetMaxCutNo());
  if (auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr) {
    transfer->SetCutInfoForTransfer(cutNo, slot->SaveSceneNo, slot->SaveSceneName);
    transfer->SetLoadingSceneForTransfer(sceneDefine::PLAYING_SCENE);
  }
  SelectLoadingScene(scene(), dataBase);
}

}  // namespace koma::game
