// The game folder's scenes and game.ini as `koma lint` checks them: game.ini read as the player
// reads it, and every scene of scenes/ read with every include, object, component and field
// as the player loads it (nothing is woken, so nothing plays), the start scene there too.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

std::vector<Diagnostic> LintScenes(const std::filesystem::path& gameDir);

}  // namespace koma::tools
