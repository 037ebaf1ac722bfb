// The story dumper: writes the rows of a story script database back as one story source file
// that the compiler turns into the same rows again. Cuts that are jump targets get labels
// ("cut12"); ids, text numbers and values the compiler would not give by itself are written out.
#pragma once

#include <string>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

// The source text of `story`; values that the source cannot hold (blobs, a text where a number
// belongs) are reported in `errors`.
std::string DumpStory(const Story& story, std::vector<Diagnostic>& errors);

}  // namespace koma::tools
