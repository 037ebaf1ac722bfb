// CGMainUICtrl: the title's CG gallery, the panel "CGMainPanel" of the title's UI, and its
// viewer.
//
// The grid "CGGrid" holds one "CGCell" of the package "AVGUI" per CG group of the story, in
// group order: the preview of the group's first unlocked page ("image/CG/prev/prev_" and the
// CG's name, an image asset of the game folder) and the count of its pages unlocked out of its
// pages ("2/3"), or an empty cell that cannot be opened while nothing of the group is
// unlocked. "CGNumInfo" reads the CGs unlocked out of all CGs of the story. A cell's "CGPrev"
// keeps the group's page list as its data: the number of unlocked pages, "_", then each page's
// character and "_" in the order they were unlocked ("2_c_a_").
//
// Clicking a cell opens the viewer "CGViewer" over the whole UI (on the panel root's layer
// "TopBlockForCG"): the group's unlocked pages one at a time in unlocking order, paging on
// into the next or the previous group with unlocked pages (wrapping around the ends) at most
// once per 0.1 s, three zoom buttons and the mouse wheel to zoom, and its close button or the
// right mouse button to close it (the picture fades, the viewer goes 0.2 s later). The zoom
// mode last used, and the wheel's scale, stay for the next picture and the next opening. The
// wheel scrolls the grid only while the viewer is closed.
//
// Previews are decoded only for cells in sight (the grid shown, its visible rows and one row
// around them) at the size the cell shows them (SlotPreviewCache); the neighbouring pages of
// the one shown are decoded ahead on worker threads (CGPagesAhead), so a page turns without
// decoding on the main thread. A preview or a CG the game folder lacks leaves the cell or the
// viewer's picture as it was; no message is shown.
//
// It sits on the title's UI object and finds the cut cursor (DataLink, the CG catalogue), the
// player records (UserIOLink, the unlocked CGs) and the resource link (DBRsLoadLink, the
// pictures) on the object tagged "DataBase" when it starts; each that is missing counts as
// empty. The grid is built once, at start: CGs unlocked in the story show at the next visit of
// the title. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/data/player/player_records.h"
#include "game/ui/gallery/cg_pages_ahead.h"
#include "game/ui/gallery/cg_zoom.h"
#include "game/ui/menus/slot_preview_cache.h"
#include "game/ui/title/title_ui_peers.h"

namespace koma::engine {
class Texture;
}
namespace koma::toolkit {
class Controller;
class UIButton;
class UIComponent;
class UIList;
class UILoader;
class UIObject;
class UIText;
struct UIEvent;
enum class FillMode;
}  // namespace koma::toolkit

namespace koma::game {

class DataLink;
class DBRsLoadLink;
class UserIOLink;

class CGMainUICtrl : public engine::Component, public CGDisplayPanel {
  KOMA_COMPONENT(CGMainUICtrl)

 public:
  using ZoomMode = game::ZoomMode;

  int CGTotalNum = 0;
  int CGNumInIdx = 0;
  engine::GameObject* dataBase = nullptr;
  toolkit::UIComponent* panelOnDisp = nullptr;
  toolkit::UIList* girdList = nullptr;
  toolkit::UIText* CGNumInfo = nullptr;
  toolkit::UIObject* baseCell = nullptr;  // the cell being built
  toolkit::UILoader* baseLoader = nullptr;
  toolkit::UIText* baseText = nullptr;
  toolkit::UIText* baseCGPath = nullptr;
  std::shared_ptr<toolkit::UIComponent> CGViewer;
  toolkit::UIComponent* CGDisplay = nullptr;
  toolkit::UILoader* CGLoader = nullptr;
  toolkit::Controller* CGFadeIn = nullptr;  // "fadeCtrl" of "CGDisplay": "fadeIn", "fadeOut"
  toolkit::UIButton *CGNextPageBtn = nullptr, *CGPrevPageBtn = nullptr;
  toolkit::UIComponent* CGPicCtrlBar = nullptr;
  toolkit::UIButton *CGPicCtrlZoomWidth = nullptr, *CGPicCtrlZoomHeight = nullptr, *CGPicCtrlZoomOut = nullptr,
                    *CGPicCtrlClose = nullptr;
  toolkit::UIObject* topBlockForCGViewer = nullptr;
  toolkit::UILoader* activeLoader = nullptr;  // the cell preview the viewer was opened from
  std::string CGPath;                         // the name of the group's first unlocked CG
  std::string CGInfo;                         // the group's page list
  std::vector<std::string> tmpS;              // CGInfo split at "_"
  int CGCount = 0;                            // unlocked pages of the group
  int pageIdx = 1;                            // the page shown, 1 to CGCount
  std::string CGfile;                         // the CG shown
  int CGIdx = 0;                              // the group shown, its cell's position in the grid
  bool isPageUp = false;                      // open the next group at its last page
  int collCGCount = 0;
  int totalCGCount = 0;
  float clickCD = 10;  // seconds since the last page change, counted up to 10
  bool isCGOn = false;
  float scaleInd = 1;     // the wheel's zoom step this frame
  float scaleDeploy = 1;  // the wheel's scale; negative when measured on the height
  ZoomMode zoomModeUsing = ZoomMode::Ohters;
  DBRsLoadLink* rsLink = nullptr;
  std::shared_ptr<engine::Texture> CGTexture;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void ReportState(engine::FieldVisitor& v) override;

  void CloseCGDisplayFunc() override;
  // Fills the grid from the catalogue and the collection.
  void GridInit();
  // One wheel step of the viewer's picture by `scaleIndInput` (1.1 or 0.9); the new scaleDeploy.
  float CGPicCtrlZoomSrcoll(float scaleIndInput);

  const SlotPreviewCache& previews() const { return previews_; }
  const CGPagesAhead& pagesAhead() const { return *pagesAhead_; }

 private:
  void FindPanel();
  void CreateViewer();
  void BaseCellInit(int group, const std::vector<CGCollectionInfo>& unlocked);
  toolkit::UILoader* CellPreview(int group) const;
  bool GroupHasPages(int group) const;
  void ShowPreviewsInSight();
  void ShowPreview(int group, bool inSight);

  void OnCellClick(toolkit::UIEvent& event);
  void CGDisplayFunc(bool direct);
  void TakeViewerParts();
  void PlayControlsFade();
  void AttachViewerHandlers();
  std::string PageName(int page) const;
  void ShowPage();
  void ExpectNeighbours();

  PictureSize Picture() const;
  static engine::Vec2 RootSize();
  void ApplyZoomMode();
  void SetLoaderBox(engine::Vec2 size, toolkit::FillMode fill);
  void OnZoomWidth();
  void OnZoomHeight();
  void OnZoomOut();

  void OnNextPage();
  void OnPrevPage();
  void TurnPage(int step);

  void OnClose();
  void CloseAfterFade();
  void SetReturnButtonTouchable(bool on);
  bool EscapePressedOnTop() const;

  DataLink* dataLink_ = nullptr;
  UserIOLink* userIOLink_ = nullptr;
  SlotPreviewCache previews_;
  std::vector<bool> previewAsked_;  // per cell: its preview was looked for since it was built
  int shownGroup_ = 0;              // the group whose pages tmpS holds
  std::unique_ptr<CGPagesAhead> pagesAhead_;
};

}  // namespace koma::game
