// The music a new game starts with: a short loop of soft chords, made as a WAV file so that a
// game made by `koma new` owns its music outright and the maker can replace it by any clip.
#pragma once

#include <cstdint>
#include <vector>

namespace koma::tools {

// A WAV file (16-bit mono) of four chords, two seconds each, whose end meets its beginning.
std::vector<uint8_t> MakeMusicLoop();

}  // namespace koma::tools
