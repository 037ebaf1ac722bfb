// DataTransfer: reads and writes of the hand-over keys.
#include "game/data/player/data_transfer.h"

#include "engine/core/engine.h"

namespace koma::game {

// Hands values between scenes through the engine's preference store: a setter writes under a fixed
// key and the matching getter reads it back. The scene target and cut values go through TakeInt
// and TakeString, which delete the key after reading, so a second read gives 0 or the empty text.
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
  engine().prefs.SetString(pref_keys::kLoadingScene, loadingScene);
}
std::string DataTransfer::GetLoadingSceneTransfered() { return TakeString(pref_keys::kLoadingScene); }

// The three values are taken separately: reading the cut number leaves the scene number and name
// in place.
void DataTransfer::SetCutInfoForTransfer(int cutNo, int sceneNo, const std::string& sceneName) {
  engine().prefs.SetInt(pref_keys::kCutNo, cutNo);
  engine().prefs.SetInt(pref_keys::kSceneNo, sceneNo);
  engine().prefs.SetString(pref_keys::kSceneName, sceneName);
}
int DataTransfer::GetCutNoTransfered() { return TakeInt(pref_keys::kCutNo); }
int DataTransfer::GetSceneNoTransfered() { return TakeInt(pref_keys::kSceneNo); }
std::string DataTransfer::GetSceneNameTransfered() { return TakeString(pref_keys::kSceneName); }

void DataTransfer::SetLangIdxForTransfer(int langIdx) { engine().prefs.SetInt(pref_keys::kLangIdx, langIdx); }
// Reading does not consume the key, so repeated calls agree; 0 also stands for a language never
// set.
int DataTransfer::GetLangIdxTransfered() { return engine().prefs.GetInt(pref_keys::kLangIdx, 0); }

void DataTransfer::SetFullScreenResolutionChangedForTransfer(int isFullScrResChanged) {
  engine().prefs.SetInt(pref_keys::kIsFullScrResChanged, isFullScrResChanged);
}
int DataTransfer::GetFullScreenResolutionChangedTransfered() {
  return engine().prefs.GetInt(pref_keys::kIsFullScrResChanged, 0);
}

}  // namespace koma::game
