// LoadMainSceneCtrl: the scene replay grid, its cells and the wheel.
#include "game/ui/title/load_main_scene_ctrl.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/task.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/data/story/db_rs_load_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/title/preview_picture.h"
#include "game/ui/title/story_entry.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"
#include "toolkit/core/ui_toolkit.h"
#include "toolkit/widgets/ui_list.h"

namespace koma::game {

// Builds a grid of replay cells from the player's records and opens the story from the cell that
// is pressed. Start has to find the data object, the resource link and the panel before
// SceneGridInit, which reads all three. SceneGridInit copies the rows, adds the cells and starts a
// task that fills in the pictures later. Each cell carries its row's id as text, and LoadSceneInfo
// turns that back into a fresh lookup in the records. Update works apart from this and only turns
// the wheel into scrolling.
void LoadMainSceneCtrl::Start() {
  dataBase = scene().FindWithTag("DataBase");
  rsLink = dataBase ? dataBase->GetComponent<DBRsLoadLink>() : nullptr;
  toolkit::UIComponent* root = UIPanelRootOf(gameObject());
  panelOnDisp = root ? root->FindChild("LoadMainPanel/Scene") : nullptr;
  SceneGridInit();
}

void LoadMainSceneCtrl::Update() {
  if (!girdList) return;
  const float wheel = engine().input.wheelDelta();
  // Only the sign counts beyond the threshold: a delta of 3 in one frame still scrolls one step of
  // 100, and 0.05 does nothing.
  if (wheel > kWheelThreshold) {
    girdList->scrollStep = kScrollStep;
    girdList->ScrollUp();
  } else if (wheel < -kWheelThreshold) {
    girdList->scrollStep = kScrollStep;
    girdList->ScrollDown();
  }
}

void LoadMainSceneCtrl::SceneGridInit() {
  girdList = panelOnDisp ? dynamic_cast<toolkit::UIList*>(panelOnDisp->GetChild("SceneGrid")) : nullptr;
  if (!girdList) return;
  auto* records = dataBase ? dataBase->GetComponent<UserIOLink>() : nullptr;
  achievedInfo = records ? records->GetAchievedInfo() : std::vector<AchievedInfo>{};
  girdList->RemoveChildren();
  // Sized before the task starts, because the task hands out references to its elements by index;
  // the vector must not be resized while pictures are still coming.
  ImgTextureGroup.assign(achievedInfo.size(), nullptr);
  for (size_t idx = 0; idx < achievedInfo.size(); ++idx) BaseCellInit(idx);
  StartTask(ShowScenePictures());
}

// One picture a frame after the grid is built: the title's first frame stays light, and the
// menu takes longer to open than the pictures take to come.
engine::Task LoadMainSceneCtrl::ShowScenePictures() {
  // Row, cell and texture share one index, which holds because the cells are added in row order.
  // The bound on numItems ends the loop when the list has fewer cells than there are rows.
  for (size_t idx = 0; idx < achievedInfo.size() && girdList && idx < girdList->numItems(); ++idx) {
    co_await engine::NextFrame{};
    auto* loader = dynamic_cast<toolkit::UILoader*>(girdList->GetItem(idx)->FindChild("ScenePrev/ScreenPrev"));
    if (auto picture = rsLink ? rsLink->GetRsBGInfo(achievedInfo[idx].AchievedScreenShot) : std::nullopt)
      ShowPreviewPicture(loader, ImgTextureGroup[idx], std::move(picture->value));
  }
}

void LoadMainSceneCtrl::BaseCellInit(size_t idx) {
  std::shared_ptr<toolkit::UIComponent> cell =
      toolkit::UIToolkit::Of(engine()).packages().CreateObject("AVGUI", "SceneCell");
  if (!cell) return;
  const AchievedInfo& r = achievedInfo[idx];
  // baseCell and the members set below are overwritten for each row, so after the loop they point
  // into the last cell built.
  baseCell = girdList->AddItem(cell);
  baseCell->data = std::to_string(r.id);
  baseCell->name = "Scene" + baseCell->data;  // a path of names reaches each cell
  baseTextTitle = baseCell->GetChild("SceneName");
  baseTextIdx = baseCell->GetChild("SceneIdx");
  baseLoader = dynamic_cast<toolkit::UILoader*>(baseCell->FindChild("ScenePrev/ScreenPrev"));
  btnLoad = dynamic_cast<toolkit::UIButton*>(baseCell->GetChild("BtnLoad"));
  auto* cutCursor = dataBase ? dataBase->GetComponent<DataLink>() : nullptr;
  if (baseTextTitle && cutCursor) baseTextTitle->SetText(cutCursor->GetSceneInfoByCutNo(r.AchievedCutNo));
  if (baseTextIdx) baseTextIdx->SetText(std::to_string(r.AchievedSceneNo));
  // All cells share this handler, which tells them apart by the sender's parent; BtnLoad therefore
  // has to stay a direct child of the cell.
  if (btnLoad) btnLoad->onClick.Add(this, &LoadMainSceneCtrl::LoadSceneInfo);
}

// The cell of the pressed button carries the scene number; a cell whose row has gone since the
// title started opens nothing.
void LoadMainSceneCtrl::LoadSceneInfo(toolkit::UIEvent& event) {
  const toolkit::UIObject* cell = event.sender ? event.sender->parent() : nullptr;
  int id = 0;
  if (!cell || std::from_chars(cell->data.data(), cell->data.data() + cell->data.size(), id).ec != std::errc()) return;
  auto* records = dataBase ? dataBase->GetComponent<UserIOLink>() : nullptr;
  // The row is read again by its id, so the cut opened is the one recorded now and not the copy
  // taken at the start.
  const std::optional<AchievedInfo> r = records ? records->LoadAchievedInfo(id) : std::nullopt;
  if (!r) return;
  EnterStoryAt(scene(), dataBase, r->AchievedCutNo, r->AchievedSceneNo, r->AchievedSceneName);
}

}  // namespace koma::game
