// Where the running `koma` lies: the folder the build or a package puts what it brings beside
// it (the demo game, the template of new games, the media module).
#pragma once

#include <filesystem>

namespace koma::tools {

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ProgramFolder();

}  // namespace koma::tools
