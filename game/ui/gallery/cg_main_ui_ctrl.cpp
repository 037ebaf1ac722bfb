// CGMainUICtrl: building the gallery's grid, its previews, and the viewer's paging, zooming
// and closing.
#include "game/ui/gallery/cg_main_ui_ctrl.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/data/story/db_rs_load_link.h"
#include "game/data/story/dialog_markers.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/gallery/cg_page_list.h"
#include "game/ui/gallery/cg_resolution_define.h"
#include "game/ui/menus/list_sight.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::game {
namespace {

constexpr double kCloseDelay = 0.2;      // seconds from "fadeOut" until the viewer goes
constexpr float kPageInterval = 0.1f;    // seconds between two page changes at least
// The cap is far above kPageInterval, so a long idle time still permits a page turn while the
// counter stays bounded.
constexpr float kClickCDCap = 10;        // clickCD stops counting here
constexpr float kWheelThreshold = 0.1f;  // of the frame's wheel delta, one notch being 1
constexpr float kWheelZoomIn = 1.1f, kWheelZoomOut = 0.9f;
constexpr float kGridScrollStep = 200;  // design units per wheel notch
constexpr const char* kPreviewFolder = "image/CG/prev/prev_";

template <class T>
T* Find(const toolkit::UIObject* parent, const char* path) {
  // A missing child and a child of another type both give null, so callers need a single check.
  return parent ? dynamic_cast<T*>(parent->FindChild(path)) : nullptr;
}

void SetText(toolkit::UIText* field, std::string text) {
  if (field) field->SetText(std::move(text));
}

template <class T>
T* OnDataBase(engine::GameObject* dataBase) {
  return dataBase ? dataBase->GetComponent<T>() : nullptr;
}

}  // namespace

void CGMainUICtrl::ReportState(engine::FieldVisitor& v) {
  v.Field("CGTotalNum", CGTotalNum);
  v.Field("CGNumInIdx", CGNumInIdx);
  v.Field("collCGCount", collCGCount);
  v.Field("totalCGCount", totalCGCount);
  v.Field("isCGOn", isCGOn);
  v.Field("CGPath", CGPath);
  v.Field("CGInfo", CGInfo);
  v.Field("CGCount", CGCount);
  v.Field("pageIdx", pageIdx);
  v.Field("CGfile", CGfile);
  v.Field("CGIdx", CGIdx);
  v.Field("isPageUp", isPageUp);
  v.Field("scaleDeploy", scaleDeploy);
  std::string mode(kZoomModeNames.Name(zoomModeUsing));
  v.Field("zoomModeUsing", mode);
  engine::Vec2 loaderSize = CGLoader ? CGLoader->size() : engine::Vec2{};
  v.Field("CGLoaderSize", loaderSize);
  engine::Vec2 picture{Picture().tw, Picture().th};
  v.Field("CGPictureSize", picture);
  int decoded = previews_.decodes();
  v.Field("previewsDecoded", decoded);
}

// The order matters: GridInit fills the list inside the panel found by FindPanel and loops over
// the catalogue counts read here, so it comes last.
void CGMainUICtrl::Start() {
  dataBase = scene().FindWithTag("DataBase");
  dataLink_ = OnDataBase<DataLink>(dataBase);
  userIOLink_ = OnDataBase<UserIOLink>(dataBase);
  rsLink = OnDataBase<DBRsLoadLink>(dataBase);
  FindPanel();
  CreateViewer();
  CGTotalNum = dataLink_ ? dataLink_->GetCGTotalNum() : 0;
  CGNumInIdx = dataLink_ ? dataLink_->GetCGGroupNum() : 0;
  // One texture object serves all pages: ShowPage passes it to pagesAhead_ to receive the picture,
  // and Picture() reads the current size from it.
  CGTexture = engine::Texture::Create(1, 1);
  // A missing resource link and a missing row both come back as nullopt, so the page loader has
  // one failure case to handle.
  pagesAhead_ = std::make_unique<CGPagesAhead>([this](const std::string& name) -> std::optional<std::vector<uint8_t>> {
    auto row = rsLink ? rsLink->GetRsCGInfo(name) : std::nullopt;
    if (!row) return std::nullopt;
    return std::move(row->value);
  });
  GridInit();
}

// The loader's callback captures this and reads rsLink, so the loader is dropped while the
// component still exists.
void CGMainUICtrl::OnDestroy() { pagesAhead_.reset(); }

void CGMainUICtrl::FindPanel() {
  toolkit::UIComponent* root = UIPanelRootOf(gameObject());
  panelOnDisp = Find<toolkit::UIComponent>(root, "CGMainPanel");
  topBlockForCGViewer = root ? root->GetChild("TopBlockForCG") : nullptr;
}

// The viewer is created once and left unattached. CGDisplayFunc puts it on the top layer and
// closing takes it off again; the shared pointer keeps it alive in between, so the part pointers
// taken here stay usable.
void CGMainUICtrl::CreateViewer() {
  CGViewer = toolkit::UIToolkit::Of(engine()).packages().CreateObject("AVGUI", "CGViewer");
  TakeViewerParts();
}

// --- The grid ---

void CGMainUICtrl::GridInit() {
  girdList = Find<toolkit::UIList>(panelOnDisp, "CGGrid");
  CGNumInfo = Find<toolkit::UIText>(panelOnDisp, "CGNumInfo");
  collCGCount = 0;
  totalCGCount = CGTotalNum;
  if (girdList) girdList->RemoveChildren();
  // Each group gets a cell, even with nothing unlocked, so a cell's position in the list equals
  // its group number. CellPreview, OnCellClick and the preview walk rely on that.
  for (int group = 0; group < CGNumInIdx; ++group) {
    const std::vector<CGCollectionInfo> unlocked =
        userIOLink_ ? userIOLink_->GetCGCollectionInfo(group) : std::vector<CGCollectionInfo>();
    BaseCellInit(group, unlocked);
    collCGCount += static_cast<int>(unlocked.size());
  }
  // Sized after the cells are built, with one flag per cell; rebuilding the grid clears the flags
  // so that previews are looked for again.
  previewAsked_.assign(girdList ? girdList->numItems() : 0, false);
  SetText(CGNumInfo, std::to_string(collCGCount) + "/" + std::to_string(totalCGCount));
}

// A cell is named "CG" and its group number: a path for input scripts and a key of reports.
// Its preview is shown once it comes into sight (ShowPreviewsInSight).
void CGMainUICtrl::BaseCellInit(int group, const std::vector<CGCollectionInfo>& unlocked) {
  if (!girdList) return;
  const std::shared_ptr<toolkit::UIObject> cell = girdList->AddItemFromTemplate();
  if (!cell) return;
  baseCell = cell.get();
  baseCell->name = "CG" + std::to_string(group);
  baseText = Find<toolkit::UIText>(baseCell, "CGCollNum");
  auto* button = Find<toolkit::UIButton>(baseCell, "openCGBtn");
  baseLoader = Find<toolkit::UILoader>(button, "CGPrev");
  baseCGPath = Find<toolkit::UIText>(button, "CGPath");
  // A locked group's cell returns before its page list is set and its click handler added.
  // GroupHasPages later reads the empty data as nothing to open.
  if (unlocked.empty()) {
    SetText(baseText, "");
    return;
  }
  // The first unlocked CG gives the cell its preview and, through CGPath, the stem from which the
  // names of all the group's pages are built.
  SetText(baseCGPath, unlocked.front().CGName);
  if (baseLoader) baseLoader->data = CGPageList(unlocked);
  const int pages = dataLink_ ? dataLink_->GetCGNumByIdx(group) : 0;
  SetText(baseText, std::to_string(unlocked.size()) + "/" + std::to_string(pages));
  if (button) button->onClick.Add(this, &CGMainUICtrl::OnCellClick);
}

// The loader sits inside the cell's button next to the "CGPath" text, which is why callers reach
// that text through the loader's parent.
toolkit::UILoader* CGMainUICtrl::CellPreview(int group) const {
  toolkit::UIObject* cell = girdList && group >= 0 ? girdList->GetItem(size_t(group)) : nullptr;
  return Find<toolkit::UILoader>(cell, "openCGBtn/CGPrev");
}

// Runs after Update has scrolled the grid, so the cells in sight are worked out from this frame's
// scroll position.
void CGMainUICtrl::LateUpdate() { ShowPreviewsInSight(); }

void CGMainUICtrl::ShowPreviewsInSight() {
  if (girdList)
    WalkItemsInSight(*girdList, previewAsked_,
                     [this](size_t cell, bool inSight) { ShowPreview(static_cast<int>(cell), inSight); });
}

// A preview wider than high fills the element's height, any other its width.
void CGMainUICtrl::ShowPreview(int group, bool inSight) {
  toolkit::UILoader* loader = CellPreview(group);
  auto* name = loader ? Find<toolkit::UIText>(loader->parent(), "CGPath") : nullptr;
  if (!name || name->text().empty()) return;
  const auto file = engine().assets().Resolve(kPreviewFolder + name->text(), engine::AssetKind::kImage);
  if (!file) return;
  // A cell leaving sight lets go of its texture before the cache is told to set the file aside, so
  // the loader no longer holds the picture.
  if (!inSight) {
    loader->SetTexture(nullptr);
    previews_.SetAside(file->string());
    return;
  }
  std::shared_ptr<engine::Texture> preview = previews_.Preview(file->string(), PixelsOnScreen(*loader, engine()));
  // With no preview to show, the loader keeps its present texture and fill mode.
  if (!preview) return;
  // A 320 by 180 preview matches the height, while a 180 by 320 or a square one matches the width.
  loader->SetFill(preview->width() > preview->height() ? toolkit::FillMode::kScaleMatchHeight
                                                       : toolkit::FillMode::kScaleMatchWidth);
  loader->SetTexture(std::move(preview));
}

// --- Opening the viewer ---

void CGMainUICtrl::OnCellClick(toolkit::UIEvent& event) {
  // The sender is the button, so its parent should be the cell. Checking that the cell is a direct
  // child of the grid makes the ChildIndex below a valid group number.
  toolkit::UIObject* cell = event.sender ? event.sender->parent() : nullptr;
  if (!girdList || !cell || cell->parent() != girdList) return;
  activeLoader = Find<toolkit::UILoader>(event.sender, "CGPrev");
  CGIdx = girdList->ChildIndex(cell);
  // An earlier backward turn may have left this set, which would open the clicked group at its
  // last page.
  isPageUp = false;
  CGDisplayFunc(true);
}

bool CGMainUICtrl::GroupHasPages(int group) const {
  const toolkit::UILoader* preview = CellPreview(group);
  return preview && !preview->data.empty();
}

// `direct`: opened from a cell's click, which plays the controls' designed fade; paging
// opens the group at CGIdx without it.
void CGMainUICtrl::CGDisplayFunc(bool direct) {
  if (!direct) activeLoader = CellPreview(CGIdx);
  // Leaving here, before any page data is replaced, keeps the state of the group shown when the
  // cell or a viewer part is missing.
  if (!activeLoader || !CGViewer || !topBlockForCGViewer) return;
  CGInfo = activeLoader->data;
  const auto* pathText = Find<toolkit::UIText>(activeLoader->parent(), "CGPath");
  CGPath = pathText ? pathText->text() : std::string();
  // For "2_c_a_" the entry at index 0 is the count "2", followed by "c" and "a", so page numbers
  // starting at 1 index tmpS directly.
  tmpS = SplitAt(CGInfo, '_');
  CGCount = UnlockedPageCount(tmpS);
  if (CGCount == 0) return;
  // When paging crosses into another group the viewer is already on the layer, so it is added only
  // if it is not there yet.
  if (CGViewer->parent() != topBlockForCGViewer) topBlockForCGViewer->AddChild(CGViewer);
  CGViewer->SetVisible(true);
  if (direct) PlayControlsFade();
  pageIdx = isPageUp ? CGCount : 1;
  // Set only once a group really opens. CGIdx may run ahead over groups without unlocked pages,
  // while this still names the group whose pages are in tmpS.
  shownGroup_ = CGIdx;
  CGfile = PageName(pageIdx);
  ShowPage();
  isCGOn = true;
  SetReturnButtonTouchable(false);
  // Comes after ShowPage because the width, zoom-out and wheel modes compute the box from the size
  // of the picture in CGTexture.
  ApplyZoomMode();
  AttachViewerHandlers();
}

void CGMainUICtrl::TakeViewerParts() {
  CGDisplay = Find<toolkit::UIComponent>(CGViewer.get(), "CGDisplay");
  CGLoader = Find<toolkit::UILoader>(CGDisplay, "CGLoader");
  CGFadeIn = CGDisplay ? CGDisplay->GetController("fadeCtrl") : nullptr;
  CGPrevPageBtn = Find<toolkit::UIButton>(CGViewer.get(), "CGPrevPageBtn");
  CGNextPageBtn = Find<toolkit::UIButton>(CGViewer.get(), "CGNextPageBtn");
  CGPicCtrlBar = Find<toolkit::UIComponent>(CGViewer.get(), "CGPicCtrlBar");
  CGPicCtrlZoomWidth = Find<toolkit::UIButton>(CGPicCtrlBar, "CGPicCtrlZoomWidth");
  CGPicCtrlZoomHeight = Find<toolkit::UIButton>(CGPicCtrlBar, "CGPicCtrlZoomHeight");
  CGPicCtrlZoomOut = Find<toolkit::UIButton>(CGPicCtrlBar, "CGPicCtrlZoomOut");
  CGPicCtrlClose = Find<toolkit::UIButton>(CGPicCtrlBar, "CGPicCtrlClose");
}

void CGMainUICtrl::PlayControlsFade() {
  for (toolkit::UIComponent* control : {static_cast<toolkit::UIComponent*>(CGPrevPageBtn),
                                        static_cast<toolkit::UIComponent*>(CGNextPageBtn), CGPicCtrlBar})
    if (toolkit::Transition* fade = control ? control->GetTransition("fadeOut") : nullptr) fade->Play();
}

// Adding a handler again replaces it, so each runs once per click however often the viewer opens.
void CGMainUICtrl::AttachViewerHandlers() {
  // The viewer's parts are optional: a button absent from the package is skipped and the others
  // still work.
  const auto attach = [this](toolkit::UIButton* button, void (CGMainUICtrl::*handler)()) {
    if (button) button->onClick.Add(this, handler);
  };
  attach(CGNextPageBtn, &CGMainUICtrl::OnNextPage);
  attach(CGPrevPageBtn, &CGMainUICtrl::OnPrevPage);
  attach(CGPicCtrlZoomWidth, &CGMainUICtrl::OnZoomWidth);
  attach(CGPicCtrlZoomHeight, &CGMainUICtrl::OnZoomHeight);
  attach(CGPicCtrlZoomOut, &CGMainUICtrl::OnZoomOut);
  attach(CGPicCtrlClose, &CGMainUICtrl::OnClose);
}

// The group's name without its page character, followed by the page's character.
std::string CGMainUICtrl::PageName(int page) const {
  // Index 0 holds the page count and is no page. With tmpS starting "2", "c", "a", page 2 gives
  // the stem plus "a"; a page outside the list gives an empty name.
  if (page < 1 || size_t(page) >= tmpS.size()) return {};
  return CGNameStem(CGPath) + tmpS[size_t(page)];
}

// Each page fades in: a page already on "fadeIn" goes through "fadeOut" to play it again.
void CGMainUICtrl::ShowPage() {
  if (pagesAhead_ && CGTexture) pagesAhead_->Show(CGfile, *CGTexture);
  if (CGLoader) CGLoader->SetTexture(CGTexture);
  if (CGFadeIn) {
    if (CGFadeIn->selectedPage() == "fadeIn") CGFadeIn->SetSelectedPage("fadeOut");
    CGFadeIn->SetSelectedPage("fadeIn");
  }
  ExpectNeighbours();
}

// The pages one turn away: within the group, or the neighbouring groups' nearest pages.
void CGMainUICtrl::ExpectNeighbours() {
  if (!pagesAhead_) return;
  std::vector<std::string> names;
  // Adds the first or last unlocked page of a neighbouring group, built from that cell's own name
  // and list since tmpS covers only the group shown. A group with nothing unlocked adds no name,
  // and no search goes further to the next one.
  const auto groupEnd = [&](int group, bool last) {
    const toolkit::UILoader* preview = CellPreview(group);
    const auto* path = preview ? Find<toolkit::UIText>(preview->parent(), "CGPath") : nullptr;
    if (!path) return;
    const std::vector<std::string> pages = SplitAt(preview->data, '_');
    const int count = UnlockedPageCount(pages);
    if (count > 0) names.push_back(CGNameStem(path->text()) + pages[size_t(last ? count : 1)]);
  };
  // On page 1 of 3 in group 0, this expects the last page of the last group and page 2 of group 0.
  // CGIdx must already be the group shown, so TurnPage restores it before calling ShowPage.
  if (pageIdx > 1) names.push_back(PageName(pageIdx - 1));
  else groupEnd(CGIdx > 0 ? CGIdx - 1 : CGNumInIdx - 1, true);
  if (pageIdx < CGCount) names.push_back(PageName(pageIdx + 1));
  else groupEnd(CGIdx + 1 < CGNumInIdx ? CGIdx + 1 : 0, false);
  // With a single group of one page, wrapping leads back to the page on display, which needs no
  // decoding ahead.
  names.erase(std::remove(names.begin(), names.end(), CGfile), names.end());
  pagesAhead_->Expect(names);
}

// --- Zoom ---

PictureSize CGMainUICtrl::Picture() const {
  if (!CGTexture || CGTexture->width() <= 0 || CGTexture->height() <= 0) return {};
  return {float(CGTexture->width()), float(CGTexture->height())};
}

engine::Vec2 CGMainUICtrl::RootSize() { return {CGResolutionDefine::width, CGResolutionDefine::height}; }

void CGMainUICtrl::ApplyZoomMode() {
  // The three button modes go through their handlers, which set the same mode again. The wheel
  // mode rebuilds its box from the stored scaleDeploy, so a new picture opens at the zoom last
  // reached; the initial mode fits the picture into the whole root.
  switch (zoomModeUsing) {
    case ZoomMode::ZoomWidth: OnZoomWidth(); return;
    case ZoomMode::ZoomHeight: OnZoomHeight(); return;
    case ZoomMode::ZoomOut: OnZoomOut(); return;
    case ZoomMode::ZoomScroll:
      SetLoaderBox(ScrollModeSize(scaleDeploy, Picture(), RootSize()), toolkit::FillMode::kScale);
      return;
    case ZoomMode::Ohters: SetLoaderBox(RootSize(), toolkit::FillMode::kScale); return;
  }
}

void CGMainUICtrl::SetLoaderBox(engine::Vec2 size, toolkit::FillMode fill) {
  if (!CGLoader) return;
  // Automatic sizing is switched off before the size is set, so that the box and not the picture
  // decides the size. Scale 1 keeps the box's size from being multiplied.
  CGLoader->SetAutoSize(false);
  CGLoader->SetScale({1, 1});
  CGLoader->SetSize(size);
  CGLoader->SetFill(fill);
  CGLoader->SetPosition({0, 0});
}

// The button modes leave scaleDeploy alone; a later wheel step starts from the loader's current
// size and so continues from the box set here.
void CGMainUICtrl::OnZoomWidth() {
  SetLoaderBox(ZoomWidthSize(Picture(), RootSize()), toolkit::FillMode::kScaleMatchWidth);
  zoomModeUsing = ZoomMode::ZoomWidth;
}

void CGMainUICtrl::OnZoomHeight() {
  SetLoaderBox(ZoomHeightSize(RootSize()), toolkit::FillMode::kScaleMatchHeight);
  zoomModeUsing = ZoomMode::ZoomHeight;
}

void CGMainUICtrl::OnZoomOut() {
  SetLoaderBox(ZoomOutSize(Picture()), toolkit::FillMode::kScale);
  zoomModeUsing = ZoomMode::ZoomOut;
}

float CGMainUICtrl::CGPicCtrlZoomSrcoll(float scaleIndInput) {
  // Set before the loader check, so the wheel mode is remembered even without a loader; the scale
  // then stays unchanged.
  zoomModeUsing = ZoomMode::ZoomScroll;
  if (!CGLoader) return scaleDeploy;
  CGLoader->SetAutoSize(false);
  CGLoader->SetScale({1, 1});
  engine::Vec2 size = CGLoader->size();
  // WheelZoom updates size in place and returns the new scale. Unlike SetLoaderBox, this path
  // leaves the loader's position as it is.
  const float scale = WheelZoom(size, Picture(), RootSize(), scaleIndInput);
  CGLoader->SetSize(size);
  CGLoader->SetFill(toolkit::FillMode::kScale);
  return scale;
}

// --- Paging ---

void CGMainUICtrl::OnNextPage() { TurnPage(+1); }
void CGMainUICtrl::OnPrevPage() { TurnPage(-1); }

// Past either end of the group the next (or previous) group opens, wrapping around the grid;
// a group with nothing unlocked opens nothing and leaves the page out of range, so that the
// next press moves one group further. Turning back into the group shown makes it the
// current group again, so that paging on from there starts from where the picture is.
void CGMainUICtrl::TurnPage(int step) {
  if (!isCGOn || clickCD <= kPageInterval) return;
  pageIdx += step;
  // From page 1 of group 0 out of 5, a step back gives pageIdx 0 and group 4, opened at its last
  // page. If group 4 has nothing unlocked, pageIdx stays 0: another step back gives -1 and group
  // 3, while a step forward gives 1 and shows group 0's first page again.
  if (pageIdx <= 0 || pageIdx > CGCount) {
    isPageUp = step < 0;
    CGIdx = step > 0 ? (CGIdx + 1 >= CGNumInIdx ? 0 : CGIdx + 1) : (CGIdx - 1 < 0 ? CGNumInIdx - 1 : CGIdx - 1);
    if (GroupHasPages(CGIdx)) CGDisplayFunc(false);
  } else {
    CGIdx = shownGroup_;
    CGfile = PageName(pageIdx);
    ShowPage();
  }
  // The wait also starts anew when the group reached had nothing to open, so skipping over empty
  // groups is limited to the same pace.
  clickCD = 0;
}

// --- Closing ---

void CGMainUICtrl::OnClose() {
  if (CGFadeIn) CGFadeIn->SetSelectedPage("fadeOut");
  // isCGOn stays true until the delayed call, so the wheel still acts on the picture and not on
  // the grid during the fade. Each call to OnClose schedules its own delayed close.
  Invoke([this] { CloseAfterFade(); }, kCloseDelay);
}

// A viewer opened again within the fade stays open.
void CGMainUICtrl::CloseAfterFade() {
  // ShowPage selects "fadeIn", so turning a page during the fade cancels the close as well.
  // Without a controller there is no fade to check and the viewer closes.
  if (CGFadeIn && CGFadeIn->selectedPage() != "fadeOut") return;
  CloseCGDisplayFunc();
}

// Closes at once, without the fade. Repeated calls do no harm to the layer, since the viewer is
// removed only while it is attached there; the zoom mode and scale are left for the next opening.
void CGMainUICtrl::CloseCGDisplayFunc() {
  pageIdx = 1;
  if (CGViewer) {
    CGViewer->SetVisible(false);
    if (topBlockForCGViewer && CGViewer->parent() == topBlockForCGViewer)
      topBlockForCGViewer->RemoveChild(CGViewer.get());
  }
  isCGOn = false;
  SetReturnButtonTouchable(true);
  if (pagesAhead_) pagesAhead_->Forget();
}

// While the viewer covers the panel, Escape closes the viewer rather than the panel beneath it.
void CGMainUICtrl::SetReturnButtonTouchable(bool on) {
  if (auto* back = Find<toolkit::UIButton>(panelOnDisp, "BtnReturn")) back->SetTouchable(on);
}

// --- Per frame ---

void CGMainUICtrl::Update() {
  if (clickCD < kClickCDCap) clickCD += float(engine().time.deltaTime);
  const float wheel = engine().input.wheelDelta();  // positive: turned away from the player
  if (isCGOn) {
    // Reset in each frame with the viewer open, so that a step other than 1 marks a wheel turn in
    // this very frame.
    scaleInd = 1;
    // Only the direction counts: a delta of 3 zooms by the same 1.1 as a delta of 1, and movements
    // within the threshold are ignored.
    if (wheel > kWheelThreshold) {
      scaleInd = kWheelZoomIn;
      scaleDeploy = CGPicCtrlZoomSrcoll(kWheelZoomIn);
    } else if (wheel < -kWheelThreshold) {
      scaleInd = kWheelZoomOut;
      scaleDeploy = CGPicCtrlZoomSrcoll(kWheelZoomOut);
    }
    if (engine().input.GetMouseButton(engine::MouseButton::kRight) || EscapePressedOnTop()) OnClose();
    // OnClose only schedules the closing, so this return still applies in the frame of the close
    // request and keeps the grid still.
    if (isCGOn) return;
  }
  if (girdList) ScrollByWheel(*girdList, wheel, kGridScrollStep);
}

// Escape, unless a pop-up over the viewer (the quit confirmation on "TopBlock") takes it.
bool CGMainUICtrl::EscapePressedOnTop() const {
  if (!engine().input.GetKeyDown(engine::Key::kEscape)) return false;
  toolkit::UIComponent* root = UIPanelRootOf(gameObject());
  const toolkit::UIObject* top = root ? root->GetChild("TopBlock") : nullptr;
  // A missing layer counts as free, and so does one without children; any child on it takes the
  // key instead of the viewer.
  return !top || top->children().empty();
}

}  // namespace koma::game
