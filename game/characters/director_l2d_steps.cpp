// The director's character steps: one model command, and the restore of every character.
#include "game/characters/director_l2d_steps.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/characters/l2d_model_ctrl.h"
#include "game/data/story/data_link.h"

namespace koma::game {

// Turns a character's name into a scene object through two parallel lists, names and roots, and
// hands the command to the L2DModelCtrl found there. The restore takes the same path for each
// name, with an edited copy of its last command.
L2DCharaRoots L2DCharaRoots::Find(const engine::Scene& scene, L2DCharaDefine chara) {
  L2DCharaRoots found{std::move(chara), {}};
  // Pushed even when the tag finds nothing, since skipping it would shift later roots onto the
  // wrong names.
  for (const std::string& id : found.chara.CHARA) found.roots.push_back(scene.FindWithTag("L2DM_" + id));
  return found;
}

engine::GameObject* L2DCharaRoots::RootOf(int index) const {
  // IndexOf's -1 for an unknown name becomes null here.
  return index >= 0 && size_t(index) < roots.size() ? roots[size_t(index)] : nullptr;
}

void L2DModelDirector(const L2DCharaRoots& l2DM_Chara, const directorL2DModel& l2dModelInfo) {
  engine::GameObject* root = l2DM_Chara.RootOf(l2DM_Chara.chara.IndexOf(l2dModelInfo.name));
  if (!root) return;
  if (auto* ctrl = root->GetComponent<L2DModelCtrl>()) ctrl->SetL2DData(l2dModelInfo);
}

void L2DInit(int cutNoNow, const LastL2DModelOf& lastOf, const L2DCharaRoots& l2DM_Chara) {
  for (const std::string& chara : l2DM_Chara.chara.CHARA) {
    std::optional<directorL2DModel> last = lastOf(chara);
    if (!last || !last->visible) continue;
    last->fintime = 0;                                                      // a restored character is in place at once
    // At cut 12, an "idle" motion from cut 9 is dropped, while one from cut 12 still plays.
    if (last->id < cutNoNow && last->mtnLoop == "idle") last->mtn.clear();  // a finished one-shot
    L2DModelDirector(l2DM_Chara, *last);
  }
}

void L2DInit(DataLink& dataLink, const L2DCharaRoots& l2DM_Chara) {
  L2DInit(
      dataLink.GetCutNo(), [&](const std::string& name) { return dataLink.GetLastL2DModel(name); }, l2DM_Chara);
}

}  // namespace koma::game
