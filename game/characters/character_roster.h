// A game folder's roster of characters checked against the folder: the line of game.ini that
// names them ([characters] names = mori, ruri) and each character's files in L2D/<id>/: its
// animator <id>_anim.json and at least one pose model <id>_<pose>.json. `koma play` refuses to
// start on a problem; `koma lint` reports them and checks the story's model names against what
// the files offer.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/ini_file.h"
#include "game/characters/l2d_chara_define.h"

namespace koma::game {

// What one character's files offer the story's model commands.
struct CharacterModels {
  std::string id;
  std::set<std::string> states;  // the animator's state names ("face_smile", "mtn_nod"), every layer
  std::set<std::string> poses;   // the poses of the models beside it ("miko" of mori_miko.json)
  std::string animator;          // its path in the game folder ("L2D/mori/mori_anim")
};

struct RosterProblem {
  int line = 0;  // of game.ini; 0 when the problem is no line's (a section left out)
  std::string message;
};

struct RosterCheck {
  L2DCharaDefine roster;                    // the usable characters, in order
  std::vector<CharacterModels> characters;  // those whose files are in place, in roster order
  std::vector<RosterProblem> problems;
};

// Checks the roster `gameIni` names against `assets` (the game folder). A game.ini without a
// [characters] section has no characters, which is no problem.
RosterCheck CheckRoster(const engine::IniFile& gameIni, const engine::Assets& assets);

// The files of character `id`: nothing, with `problem` set, when its animator is missing or
// cannot be read or it has no pose model.
std::optional<CharacterModels> ReadCharacterModels(const engine::Assets& assets, const std::string& id,
                                                   std::string& problem);

}  // namespace koma::game
