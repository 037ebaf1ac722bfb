// The game folder's scenes and game.ini as `koma lint` checks them: game.ini read as the player
// reads it, and every scene of scenes/ read with every include, object, component and field
// as the player loads it (nothing is woken, so nothing plays), the start scene there too, and
// in the story scene (the one with the director) a root for every character of the roster.
#pragma once

#include <filesystem>
#include <vector>

#include "game/characters/l2d_chara_define.h"
#include "tools/story/story_model.h"

namespace koma::tools {

std::vector<Diagnostic> LintScenes(const std::filesystem::path& gameDir, const game::L2DCharaDefine& roster);

}  // namespace koma::tools
