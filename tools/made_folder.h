// A folder a tool makes whole or not at all (`koma new`, `koma package`): it is filled under a
// temporary name beside its place and renamed into place only when complete, so a failure or a
// crash midway never leaves a half-made folder where the maker expects a finished one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace koma::tools {

// Why the folder could not be made; the message names the file.
struct MadeFolderError {
  std::string message;
};

// Runs `fill` on an empty temporary folder and renames it to `dir`. `dir` must not exist, or be
// an empty folder. Throws MadeFolderError (what `fill` throws passes through) and leaves
// nothing behind then.
void MakeFolderWhole(const std::filesystem::path& dir, const std::function<void(const std::filesystem::path&)>& fill);

}  // namespace koma::tools
