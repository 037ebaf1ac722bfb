// LoadMainLoadCtrl: the slot grid. In the title scene ("opentheme") it is the load grid of the
// load menu's tab "LoadMainPanel/Load" (load and delete); in the story it is the save grid
// "SaveMainPanel/Save" of the in-game save panel, which adds a new save ("SaveMainPanel/BtnSave")
// and an overwrite button on every cell.
//
// The grid "LoadGrid" shows the newest 199 slots newest first, one "LoadCell" of the package
// "AVGUI" each: "No.001" for the oldest shown, the dialogue of the slot's cut in the current
// language, the save's date and time in the UI language's short form, and the screenshot. A
// cell keeps its slot id as its data and is named "Slot" and the id (a path for input scripts,
// a key of state reports); cells are kept from one build to the next and filled again. Its
// buttons open one of three confirmations ("LoadPanelMain", "DelPanelMain", "RewritePanelMain"),
// created once and added on top of the grid's panel while open: page "In" of their "PopCtrl",
// then "Out" after an answer and removed 0.2 s later. One is open at a time; the slot id rides in the data of its
// "BtnOk".
//
// Previews are decoded only for cells in sight or about to be (the list's visible rows and
// one row around them), at the size the cell shows them, and kept across rebuilds while the
// file is unchanged (SlotPreviewCache); a cell out of sight keeps no pixels. A missing or
// damaged screenshot leaves the designed preview. A slot whose cut lies beyond the end of the
// story (the game was updated since) loads at the story's last cut. Without a cut cursor the
// cut is handed over as saved.
//
// It sits on the scene's UI object beside the UI panel and finds the player records
// (UserIOLink), the cut cursor (DataLink), the hand-over (DataTransfer) and the scene switch on
// the object tagged "DataBase" when it starts; each that is missing is skipped (without a cut
// cursor a cell shows the text stored with the slot). Per frame it scrolls the grid by the
// wheel and brings previews into sight. Main thread only.
//
// The quick slot and the autosave, when there are, come first in the grid, before the
// numbered slots and outside their count and numbering: the cell's "SlotMark" shows the page
// "Quick" or "Auto" of its "MarkCtrl" in place of a number ("None" on a numbered slot), is named "QuickSlot" or "AutoSlot", keeps "Q" and its id as
// its data, and offers load and delete (never overwrite: the quick save and the autosave write
// them).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/data/player/player_records.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "game/ui/menus/slot_preview_cache.h"

namespace koma::toolkit {
class Controller;
class UIButton;
class UIComponent;
class UIList;
class UILoader;
class UIObject;
class UIText;
struct UIEvent;
}  // namespace koma::toolkit

namespace koma::game {

class UserIOLink;

class LoadMainLoadCtrl : public engine::Component, public SaveGridPanel {
  KOMA_COMPONENT(LoadMainLoadCtrl)

 public:
  static constexpr int maxSaveNum = 199;

  engine::GameObject* dataBase = nullptr;
  std::vector<SaveInfo> saveInfo;            // the slots shown, ascending id
  std::vector<QuickSaveInfo> quickSaveInfo;  // the quick and auto slots shown, ascending id
  toolkit::UIComponent* panelOnDisp = nullptr;
  toolkit::UIList* girdList = nullptr;
  toolkit::UIObject* baseCell = nullptr;  // the cell being filled
  toolkit::UILoader* baseLoader = nullptr;
  toolkit::UIText *baseTextTitle = nullptr, *baseTextIdx = nullptr, *baseTextDate = nullptr;
  toolkit::UIButton *btnLoad = nullptr, *btnRewrite = nullptr, *btnDel = nullptr;
  std::shared_ptr<toolkit::UIComponent> delPopPanel, loadPopPanel, rewritePopPanel;
  toolkit::Controller *delPopPanelCtrl = nullptr, *loadPopPanelCtrl = nullptr, *rewritePopPanelCtrl = nullptr;
  std::shared_ptr<toolkit::UIComponent> popPanel;  // the confirmation open, if any
  toolkit::Controller* popPanelCtrl = nullptr;
  toolkit::UIButton *btnPopPanelOk = nullptr, *btnPopPanelReturn = nullptr;
  toolkit::UIButton* btnSave = nullptr;  // story scene only

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void ReportState(engine::FieldVisitor& v) override;

  void ResetScrollPaneForGirdList() override;
  // Fills the grid again from the player records.
  void LoadGridInit();

  const SlotPreviewCache& previews() const { return previews_; }

 private:
  enum class Action { kLoad, kDelete, kRewrite };
  // A slot as a cell's data names it: a numbered slot by its id, the quick or auto slot by "Q"
  // and its id in their own table.
  struct SlotRef {
    int id = 0;
    bool quick = false;
    static std::optional<SlotRef> Parse(const std::string& data);
    std::string Text() const;
  };

  bool inTitle() const;
  void FindPanel();
  void CreatePopPanels();
  // The slot cell `cell` shows: the quick and auto slots, then the numbered slots newest first.
  const SaveInfo& SlotOfCell(size_t cell) const;
  size_t cellCount() const { return quickSaveInfo.size() + saveInfo.size(); }
  void BaseCellInit(size_t idx);
  void QuickCellInit(size_t quickIdx);
  // Fills `cell` with the slot's dialogue, date, mark and buttons.
  void FillCell(size_t cell, const SaveInfo& slot, const SlotRef& ref, const std::string& number);
  std::string CellDialogue(const SaveInfo& slot) const;
  std::string ScreenShotFile(const SaveInfo& slot) const;

  // Previews of the cells in sight; the pixels of those out of sight go.
  void ShowPreviewsInSight();

  void OnBtnLoad(toolkit::UIEvent& event);
  void OnBtnDel(toolkit::UIEvent& event);
  void OnBtnRewrite(toolkit::UIEvent& event);
  void OnCellButton(toolkit::UIEvent& event, Action action);
  void OpenPopPanel(Action action, const SlotRef& slot);
  void OnPopOk();
  void OnPopReturn();
  void ClosePopPanel();
  void ClosePopPanelFunc(const std::shared_ptr<toolkit::UIComponent>& panel);

  void AddSaveInfo();
  void LoadSaveInfo(const SlotRef& slot);
  void DelSaveInfo(const SlotRef& slot);
  void RewriteSaveInfo(int id);

  UserIOLink* userIOLink_ = nullptr;
  Action popAction_ = Action::kLoad;
  SlotPreviewCache previews_;
  std::vector<bool> previewAsked_;  // per cell: its preview was looked for since it was filled
};

}  // namespace koma::game
