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

// Builds the grid of save slots from the player records and carries out what its buttons ask.
// LoadGridInit copies the records into saveInfo and quickSaveInfo, and both the filling of cells
// and the later lookup of previews work from these two lists, so each change of the records here
// is followed by a new build. A press on a cell's button leads to a confirmation, whose BtnOk
// carries the slot's text until OnPopOk parses it and runs the remembered action. Separately,
// LateUpdate pairs the cells in sight with their screenshots through previews_.
constexpr double kPopPanelRemoveDelay = 0.2;  // seconds from "Out" until a confirmation is removed
constexpr float kWheelScrollStep = 100;       // design units per wheel notch

// A null parent and a child of another type both give null, so lookups can be chained and callers
// test the result before using it.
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
  // Room for the longest case: "No." takes 3 characters, a 64-bit position up to 20 digits, and
  // the terminator 1.
  char number[24];
  std::snprintf(number, sizeof number, "No.%03zu", idx + 1);
  return number;
}

}  // namespace

void LoadMainLoadCtrl::ReportState(engine::FieldVisitor& v) {
  int shown = static_cast<int>(saveInfo.size());
  v.Field("slotsShown", shown);
  int quickShown = static_cast<int>(quickSaveInfo.size());
  v.Field("quickSlotsShown", quickShown);
}

std::optional<LoadMainLoadCtrl::SlotRef> LoadMainLoadCtrl::SlotRef::Parse(const std::string& data) {
  SlotRef ref;
  // "Q3" is read from its second character and gives the quick slot 3, while "3" gives the
  // numbered slot 3. Empty data, a lone "Q" and ids below 1 give no slot.
  ref.quick = !data.empty() && data[0] == 'Q';
  if (std::sscanf(data.c_str() + (ref.quick ? 1 : 0), "%d", &ref.id) != 1 || ref.id <= 0) return std::nullopt;
  return ref;
}

// The inverse of Parse for positive ids; the two have to change together, since cells and BtnOk
// carry a slot only in this form.
std::string LoadMainLoadCtrl::SlotRef::Text() const { return (quick ? "Q" : "") + std::to_string(id); }

bool LoadMainLoadCtrl::inTitle() const { return scene().name() == sceneDefine::OPENING_SCENE; }

// The order matters: LoadGridInit needs both the records found here and the list found by
// FindPanel.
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

// The members share ownership of the confirmations, so taking one off the grid's panel does not
// destroy it and the raw controller pointers can be used again at the next opening.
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
  // The list ascends by id, so the oldest slots go from the front: of 205 slots the first 6 are
  // dropped and 199 stay. SlotNumber then counts from the oldest one kept.
  if (saveInfo.size() > size_t(maxSaveNum)) saveInfo.erase(saveInfo.begin(), saveInfo.end() - maxSaveNum);
  quickSaveInfo = userIOLink_ ? userIOLink_->GetQuickSaveInfo() : std::vector<QuickSaveInfo>();
  // Both lists are filled even without a grid, because ReportState counts them.
  if (!girdList) return;
  while (girdList->numItems() > cellCount()) girdList->RemoveChild(girdList->GetItem(girdList->numItems() - 1));
  // An item that cannot be made ends the loop, which would otherwise never reach its count.
  // FillCell checks for the cells then missing.
  while (girdList->numItems() < cellCount())
    if (!girdList->AddItemFromTemplate()) break;
  // Filling clears each cell's picture, so every preview has to be looked for again. The size is
  // the smaller count, as fewer cells than slots may have been made.
  previewAsked_.assign(std::min(girdList->numItems(), cellCount()), false);
  std::vector<std::string> files;
  for (size_t idx = 0; idx < quickSaveInfo.size(); ++idx) QuickCellInit(idx);
  // Counting down fills the cells from top to bottom, newest slot first. The test comes before the
  // decrement takes effect in the body, so the unsigned index stops after 0 and an empty list
  // makes no pass.
  for (size_t idx = saveInfo.size(); idx-- > 0;) BaseCellInit(idx);
  // Slots out of sight count too, so scrolling back to one finds its preview still held; those of
  // deleted slots are forgotten.
  for (size_t cell = 0; cell < cellCount(); ++cell) files.push_back(ScreenShotFile(SlotOfCell(cell)));
  previews_.KeepOnly(files);
}

// Needs a cell below cellCount(). With 2 quick and 5 numbered slots, cell 2 gives saveInfo[4], the
// newest, and cell 6 gives saveInfo[0]. The reference holds until LoadGridInit fills the lists
// again.
const SaveInfo& LoadMainLoadCtrl::SlotOfCell(size_t cell) const {
  if (cell < quickSaveInfo.size()) return quickSaveInfo[cell];
  return saveInfo[saveInfo.size() - 1 - (cell - quickSaveInfo.size())];
}

// Position `idx` of saveInfo (ascending) comes after the quick and auto slots, newest first.
void LoadMainLoadCtrl::BaseCellInit(size_t idx) {
  const SaveInfo& slot = saveInfo[idx];
  // The cell must mirror SlotOfCell, or a cell would show another slot's screenshot: with 2 quick
  // and 5 numbered slots, position 4 goes to cell 2 and is numbered "No.005".
  FillCell(quickSaveInfo.size() + saveInfo.size() - 1 - idx, slot, SlotRef{slot.id, false}, SlotNumber(idx));
}

void LoadMainLoadCtrl::QuickCellInit(size_t quickIdx) {
  const QuickSaveInfo& slot = quickSaveInfo[quickIdx];
  FillCell(quickIdx, slot, SlotRef{slot.id, true}, "");
}

void LoadMainLoadCtrl::FillCell(size_t cell, const SaveInfo& slot, const SlotRef& ref, const std::string& number) {
  // The base members and cell buttons point at the cell filled last, so the click handlers find
  // their cell through the event's sender instead.
  baseCell = girdList->GetItem(cell);
  if (!baseCell) return;
  // OnCellButton reads this back. The "Q" keeps apart a quick slot and a numbered slot that have
  // the same id.
  baseCell->data = ref.Text();
  // A path for input scripts and a key of the state report.
  const bool autoSlot = ref.quick && ref.id == QuickSaveInfo::kAutoId;
  baseCell->name = (!ref.quick ? "Slot" : autoSlot ? "AutoSlot" : "QuickSlot") + std::to_string(ref.id);
  if (auto* mark = Find<toolkit::UIComponent>(baseCell, "SlotMark"))
    if (toolkit::Controller* page = mark->GetController("MarkCtrl"))
      page->SetSelectedPage(!ref.quick ? "None" : autoSlot ? "Auto" : "Quick");
  baseTextTitle = Find<toolkit::UIText>(baseCell, "LoadContentsText");
  baseTextIdx = Find<toolkit::UIText>(baseCell, "LoadIdx");
  baseTextDate = Find<toolkit::UIText>(baseCell, "LoadDate");
  SetText(baseTextTitle, CellDialogue(slot));
  SetText(baseTextIdx, number);
  auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr;
  SetText(baseTextDate, slot.TimeStamp.ToShortText(transfer ? transfer->GetLangIdxTransfered() : 0));
  baseLoader = Find<toolkit::UILoader>(baseCell, "LoadPrev/ScreenPrev");
  // A kept cell would otherwise go on showing the screenshot of the slot it held before.
  if (baseLoader) baseLoader->SetTexture(nullptr);  // the designed preview until it comes into sight

  btnLoad = Find<toolkit::UIButton>(baseCell, "BtnLoad");
  btnRewrite = Find<toolkit::UIButton>(baseCell, "BtnRewrite");
  btnDel = Find<toolkit::UIButton>(baseCell, "BtnDel");
  if (btnLoad) btnLoad->onClick.Add(this, &LoadMainLoadCtrl::OnBtnLoad);
  if (btnDel) btnDel->onClick.Add(this, &LoadMainLoadCtrl::OnBtnDel);
  if (btnRewrite) {
    const bool rewritable = !inTitle() && !ref.quick;
    // Set both ways because cells are reused: one that showed a numbered slot may hold a quick
    // slot after the next build.
    btnRewrite->SetVisible(rewritable);
    if (rewritable) btnRewrite->onClick.Add(this, &LoadMainLoadCtrl::OnBtnRewrite);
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
  // Without this test a slot with no screenshot would yield the path of the directory itself.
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
    // SlotOfCell may only be asked for cells below cellCount().
    if (!loader || cell >= cellCount()) return;
    const std::string file = ScreenShotFile(SlotOfCell(cell));
    if (file.empty()) return;
    if (inSight) {
      // The size on screen decides how far the JPEG is scaled down while decoding. A null result
      // leaves the designed preview in place.
      loader->SetTexture(previews_.Preview(file, PixelsOnScreen(*loader, engine())));
    } else {
      // The cell lets go of the texture before the cache releases its pixels and GPU copy. The
      // file's bytes stay, so the preview can return without another read.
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
  // This relies on the buttons being direct children of the cell, since the slot is read from the
  // parent's data.
  toolkit::UIObject* cell = event.sender ? event.sender->parent() : nullptr;
  if (!cell) return;
  if (const auto slot = SlotRef::Parse(cell->data)) OpenPopPanel(action, *slot);
}

// popPanel is the only record of which confirmation is open, so the old one has to be taken off
// before the switch replaces the pointer.
void LoadMainLoadCtrl::OpenPopPanel(Action action, const SlotRef& slot) {
  // One confirmation at a time: one still fading out, or another left open, goes at once.
  if (popPanel && panelOnDisp && popPanel->parent() == panelOnDisp) panelOnDisp->RemoveChild(popPanel.get());
  switch (action) {
    case Action::kLoad: popPanel = loadPopPanel, popPanelCtrl = loadPopPanelCtrl; break;
    case Action::kDelete: popPanel = delPopPanel, popPanelCtrl = delPopPanelCtrl; break;
    case Action::kRewrite: popPanel = rewritePopPanel, popPanelCtrl = rewritePopPanelCtrl; break;
  }
  // The three confirmations share OnPopOk, which learns from this what was asked.
  popAction_ = action;
  if (!popPanel || !panelOnDisp) return;
  panelOnDisp->AddChild(popPanel);
  // Selecting "In" also keeps a removal still pending from an earlier close from taking this panel
  // away, as ClosePopPanelFunc checks the page.
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("In");
  btnPopPanelOk = PanelButton(popPanel, "BtnOk");
  btnPopPanelReturn = PanelButton(popPanel, "BtnReturn");
  if (btnPopPanelOk) {
    btnPopPanelOk->data = slot.Text();
    btnPopPanelOk->onClick.Add(this, &LoadMainLoadCtrl::OnPopOk);
  }
  if (btnPopPanelReturn) btnPopPanelReturn->onClick.Add(this, &LoadMainLoadCtrl::OnPopReturn);
}

void LoadMainLoadCtrl::OnPopOk() {
  const auto slot = btnPopPanelOk ? SlotRef::Parse(btnPopPanelOk->data) : std::nullopt;
  if (!slot) return;
  switch (popAction_) {
    case Action::kLoad: LoadSaveInfo(*slot); break;
    case Action::kDelete: DelSaveInfo(*slot); break;
    case Action::kRewrite:
      // RewriteSaveInfo takes a bare id, so a quick slot's id would be mistaken for the numbered
      // slot with the same id.
      if (!slot->quick) RewriteSaveInfo(slot->id);
      break;
  }
  ClosePopPanel();
}

void LoadMainLoadCtrl::OnPopReturn() { ClosePopPanel(); }

void LoadMainLoadCtrl::ClosePopPanel() {
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("Out");
  // The panel is captured by shared pointer because popPanel may name another confirmation by the
  // time the delay ends.
  Invoke([this, panel = popPanel] { ClosePopPanelFunc(panel); }, kPopPanelRemoveDelay);
}

// Removes the confirmation whose "Out" was selected, unless it has been opened again since.
void LoadMainLoadCtrl::ClosePopPanelFunc(const std::shared_ptr<toolkit::UIComponent>& panel) {
  // Asked of the panel itself, since popPanelCtrl may belong to a newer confirmation by now. A
  // panel without this controller is removed all the same.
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

void LoadMainLoadCtrl::DelSaveInfo(const SlotRef& slot) {
  if (!userIOLink_) return;
  // Quick and numbered slots have separate tables, so the id alone does not say which record to
  // delete.
  if (slot.quick) userIOLink_->DelQuickSaveInfo(slot.id);
  else userIOLink_->DelSaveInfo(slot.id);
  LoadGridInit();
}

// The quick and auto slots load exactly as a numbered slot does.
void LoadMainLoadCtrl::LoadSaveInfo(const SlotRef& slot) {
  if (!userIOLink_) return;
  std::optional<SaveInfo> record;
  if (slot.quick) record = userIOLink_->LoadQuickSaveInfo(slot.id);
  else record = userIOLink_->LoadSaveInfo(slot.id);
  // When no record comes back, the scene stays as it is.
  if (record) OpenStoryAtSave(scene(), dataBase, *record);
}

}  // namespace koma::game
