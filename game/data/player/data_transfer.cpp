// DataTransfer: reads and writes of the hand-over keys.
#include "game/data/player/data_transfer.h"

#include "engine/core/engine.h"

namespace koma::game {

int DataTransfer::TakeInt(const std::string& key) {
  int value = engine().prefs.GetInt(key, 0);
  engine().prefs.DeleteKey(key);
  return value;
}

std::string DataTransfer::TakeString(const std::string& key) {
  std::string value = engine().prefs.GetString(key, "");
  engine().prefs.DeleteKey(key);
  return value;
}

void DataTransfer::SetLoadingSceneForTransfer(const std::string& loadingScene) {
  engine().prefs.SetString("LoadingScene", loadingScene);
}
std::string DataTransfer::GetLoadingSceneTransfered() { return TakeString("LoadingScene"); }

void DataTransfer::SetCutInfoForTransfer(int cutNo, int sceneNo, const std::string& sceneName) {
  engine().prefs.SetInt("CutNo", cutNo);
  engine().prefs.SetInt("SceneNo", sceneNo);
  engine().prefs.SetString("SceneName", sceneName);
}
int DataTransfer::GetCutNoTransfered() { return TakeInt("CutNo"); }
int DataTransfer::GetSceneNoTransfered() { return TakeInt("SceneNo"); }
std::string DataTransfer::GetSceneNameTransfered() { return TakeString("SceneName"); }

void DataTransfer::SetLangIdxForTransfer(int langIdx) { engine().prefs.SetInt("langIdx", langIdx); }
int DataTransfer::GetLangIdxTransfered() { return engine().prefs.GetInt("langIdx", 0); }

void DataTransfer::SetFullScreenResolutionChangedForTransfer(int isFullScrResChanged) {
  engine().prefs.SetInt("isFullScrResChanged", isFullScrResChanged);
}
int DataTransfer::GetFullScreenResolutionChangedTransfered() { return engine().prefs.GetInt("isFullScrResChanged", 0); }

}  // namespace koma::game
