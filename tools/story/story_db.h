// Reading and writing a story script database for the tools. Writing builds the whole file
// under a temporary name beside the target and renames it into place, so the target is either
// the old file or the complete new one, never a partial file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

// Writes `story` to `out` keyed with `keyText`; every story table is created, with or without
// rows. Throws game::DataServiceError when the file cannot be written.
void WriteStoryDatabase(const Story& story, const std::filesystem::path& out, const std::string& keyText);

// Reads every story table of `file`. Tables or columns that the story format cannot hold are
// reported in `errors` (and the story is then incomplete). Throws game::DataServiceError when the
// file cannot be opened (missing, wrong key, damaged).
Story ReadStoryDatabase(const std::filesystem::path& file, const std::string& keyText, std::vector<Diagnostic>& errors);

// Writes a new keyed database at `out` whole or not at all: `fill` runs in one transaction on a
// temporary file beside it, which is flushed to disk and renamed over `out` only when complete.
void WriteFreshDatabase(const std::filesystem::path& out, const std::string& keyText,
                        const std::function<void(game::SqlConnection&)>& fill);

}  // namespace koma::tools
