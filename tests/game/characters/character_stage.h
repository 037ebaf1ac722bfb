// A game folder in which the demo characters stand as the story scene holds them: the built
// demo game's character rigs and scene part, and a scene "stage" with the stage camera
// (orthographic size 7.5) and the 1/72 stage canvas that the part is included in. Shared by
// the drawing tests and the character benchmark.
#pragma once

#include <filesystem>
#include <fstream>

namespace koma::game::testing {

inline void MakeCharacterStage(const std::filesystem::path& demoGame, const std::filesystem::path& game) {
  namespace fs = std::filesystem;
  fs::create_directories(game / "scenes/parts");
  fs::copy(demoGame / "L2D", game / "L2D", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(demoGame / "scenes/parts/characters.xml", game / "scenes/parts/characters.xml",
                fs::copy_options::overwrite_existing);
  std::ofstream(game / "scenes/stage.xml") << R"(<scene>
  <object name="StageCamera" position="0 0 -10">
    <component type="Camera" orthographicSize="7.5" backgroundColor="#C7D9EE"/>
  </object>
  <object name="Canvas" scale="0.0138889 0.0138889 1">
    <include file="parts/characters.xml"/>
  </object>
</scene>
)";
}

}  // namespace koma::game::testing
