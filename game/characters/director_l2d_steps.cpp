// The director's character steps: one model command, and the restore of both characters.
#include "game/characters/director_l2d_steps.h"

#include "engine/core/game_object.h"
#include "game/characters/l2d_model_ctrl.h"
#include "game/data/story/data_link.h"

namespace koma::game {

void L2DModelDirector(const L2DCharaRoots& l2DM_Chara, const directorL2DModel& l2dModelInfo) {
  const int index = L2DCharaDefine::IndexOf(l2dModelInfo.name);
  if (index < 0 || !l2DM_Chara[size_t(index)]) return;
  if (auto* ctrl = l2DM_Chara[size_t(index)]->GetComponent<L2DModelCtrl>()) ctrl->SetL2DData(l2dModelInfo);
}

void L2DInit(int cutNoNow, const LastL2DModelOf& lastOf, const L2DCharaRoots& l2DM_Chara) {
  for (std::string_view chara : L2DCharaDefine::CHARA) {
    std::optional<directorL2DModel> last = lastOf(std::string(chara));
    if (!last || !last->visible) continue;
    last->fintime = 0;                                                      // a restored character is in place at once
    if (last->id < cutNoNow && last->mtnLoop == "idle") last->mtn.clear();  // a finished one-shot
    L2DModelDirector(l2DM_Chara, *last);
  }
}

void L2DInit(DataLink& dataLink, const L2DCharaRoots& l2DM_Chara) {
  L2DInit(
      dataLink.GetCutNo(), [&](const std::string& name) { return dataLink.GetLastL2DModel(name); }, l2DM_Chara);
}

}  // namespace koma::game
