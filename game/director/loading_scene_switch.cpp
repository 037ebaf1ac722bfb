// Opening the loading scene from the story, and the story at a slot.
#include "game/director/loading_scene_switch.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/player_records.h"
#include "game/data/story/data_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/shell/scene_define.h"

namespace koma::game {

// Changes scene in two steps: the destination goes into the DataTransfer of the data object first,
// then a scene load is requested. The data object and its components are looked up on each call,
// and null ones are tolerated.
void SelectLoadingScene(engine::Scene& scene, const engine::GameObject* dataBase) {
  if (auto* sceneSwitch = FindComponentAs<LoadingSceneSwitch>(dataBase)) return sceneSwitch->SelectLoadingScene();
  scene.engine().LoadScene("loadingscene");
}

void OpenStoryAtSave(engine::Scene& scene, const engine::GameObject* dataBase, const SaveInfo& slot) {
  int cutNo = slot.SaveCutNo;
  // With a last cut of 120, a saved 150 becomes 120 and a saved -3 becomes 0. The clamp needs
  // GetMaxCutNo() to be at least 0.
  if (DataLink* link = dataBase ? dataBase->GetComponent<DataLink>() : nullptr; link && link->dataService())
    cutNo = std::clamp(cutNo, 0, link->GetMaxCutNo());
  // Without a DataTransfer nothing is handed over, yet the loading scene still opens.
  if (auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr) {
    transfer->SetCutInfoForTransfer(cutNo, slot.SaveSceneNo, slot.SaveSceneName);
    transfer->SetLoadingSceneForTransfer(sceneDefine::PLAYING_SCENE);
  }
  SelectLoadingScene(scene, dataBase);
}

bool ReopenStoryAtReadCut(engine::Scene& scene) {
  if (scene.name() != sceneDefine::PLAYING_SCENE) return false;
  const engine::GameObject* dataBase = scene.FindWithTag("DataBase");
  DataLink* link = dataBase ? dataBase->GetComponent<DataLink>() : nullptr;
  auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr;
  // Tested before anything is written, so a false return leaves no half-made hand-over.
  if (!link || !transfer) return false;
  transfer->SetCutInfoForTransfer(link->GetCutNo(), 0, "");
  scene.engine().LoadScene(sceneDefine::PLAYING_SCENE);
  return true;
}

}  // namespace koma::game
