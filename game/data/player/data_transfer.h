// DataTransfer: the values handed from one scene to the next, kept under fixed keys in the
// engine's persistent key-value store. The component itself holds nothing. The scene target and
// the cut hand-over are removed when read; the language index and the full-screen flag stay.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/data/player/pref_keys.h"

namespace koma::game {

class DataTransfer : public engine::Component {
  KOMA_COMPONENT(DataTransfer)
 public:
  void SetLoadingSceneForTransfer(const std::string& loadingScene);
  std::string GetLoadingSceneTransfered();
  void SetCutInfoForTransfer(int cutNo, int sceneNo, const std::string& sceneName);
  int GetCutNoTransfered();
  int GetSceneNoTransfered();
  std::string GetSceneNameTransfered();
  void SetLangIdxForTransfer(int langIdx);
  int GetLangIdxTransfered();
  void SetFullScreenResolutionChangedForTransfer(int isFullScrResChanged);
  int GetFullScreenResolutionChangedTransfered();

 private:
  int TakeInt(const std::string& key);
  std::string TakeString(const std::string& key);
};

}  // namespace koma::game
