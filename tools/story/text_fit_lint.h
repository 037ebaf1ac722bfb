// The linter's check of the text board: every line and speaker name of the story, in every
// language, measured with the game's own fonts against the board's fields at the design size
// (the fields "Text" and "Name" of the in-game UI package's board). A text that does not fit is
// reported with what the player does with it (drawn smaller, or cut at the smallest size), and a
// line far too long to be read in one cut is reported whatever its size.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

// A line of more characters than this is reported: typing it out takes minutes.
inline constexpr size_t kLongestSensibleLine = 1000;

// The problems of `story`'s texts on the board of the game folder `gameDir`; none when the
// folder has no board or no fonts to measure with. `databaseName` names rows without a source.
std::vector<Diagnostic> LintTextFits(const Story& story, const std::filesystem::path& gameDir,
                                     const std::string& databaseName = "gamedata.db");

}  // namespace koma::tools
