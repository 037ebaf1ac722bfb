// The director's two character steps: a cut's model command handed to its character, and the
// restore of every character from its last command at or before the current cut.
//
// The director keeps the character roots in l2DM_Chara, in the roster's order (the root of
// character c is the object tagged "L2DM_" + c); a missing root is skipped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/characters/l2d_chara_define.h"
#include "game/data/story/story_records.h"

namespace koma::engine {
class GameObject;
class Scene;
}  // namespace koma::engine

namespace koma::game {

class DataLink;

// The roster and each character's root, at the same index (null where the scene has none).
struct L2DCharaRoots {
  L2DCharaDefine chara;
  std::vector<engine::GameObject*> roots;

  // The roots of `chara` in `scene`, found by their tags.
  static L2DCharaRoots Find(const engine::Scene& scene, L2DCharaDefine chara);
  // The root of character `index`; null when it has none.
  engine::GameObject* RootOf(int index) const;
};

// Finds the command's character by name and applies the command on its L2DModelCtrl; a name
// not in the table (or a character without a root) does nothing.
void L2DModelDirector(const L2DCharaRoots& l2DM_Chara, const directorL2DModel& l2dModelInfo);

// For each character, its last model command at or before the cursor's cut, when visible,
// applied at once; a one-shot "idle"-mode motion of an earlier cut is not replayed.
// Characters whose last command hides them, or who have none, stay as they are.
void L2DInit(DataLink& dataLink, const L2DCharaRoots& l2DM_Chara);
// The same with the cut and the look-up of a character's last command given.
using LastL2DModelOf = std::function<std::optional<directorL2DModel>(const std::string& name)>;
void L2DInit(int cutNoNow, const LastL2DModelOf& lastOf, const L2DCharaRoots& l2DM_Chara);

}  // namespace koma::game
