// The game folder's scenes and game.ini as `koma lint` checks them: game.ini read as the player
// reads it, and every scene of scenes/ read with every include, object, component and field
// as the player loads it (nothing is woken, so nothing plays), the start scene there too, and
// in the story scene (the one with the director) a root for every character of the roster.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/characters/l2d_chara_define.h"
#include "tools/story/story_model.h"

namespace koma::tools {

struct SceneLint {
  std::vector<Diagnostic> problems;
  // The poses the story scene holds for each character of the roster it has a root for: the
  // poses a model line can show.
  std::map<std::string, std::set<std::string>> storyPoses;
};

SceneLint LintScenes(const std::filesystem::path& gameDir, const game::L2DCharaDefine& roster);

}  // namespace koma::tools
