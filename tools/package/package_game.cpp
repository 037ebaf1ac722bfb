// Packaging a game: the checks that it is built, then the game, the program, its media module
// and the launcher copied into the new folder.
#include "tools/package/package_game.h"

#include <system_error>

#include "engine/core/assets.h"
#include "engine/media/media_module.h"
#include "tools/made_folder.h"
#include "tools/program_folder.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// The launcher: it finds the package through its own path, so the folder may be moved.
constexpr const char* kLauncher = R"sh(#!/bin/sh
# Plays this game: ./play (a window), or ./play --help for what koma play takes.
here=$(dirname "$(readlink -f "$0")")
exec "$here/bin/koma" play --game "$here/game" "$@"
)sh";

// What the game's folder holds only for its makers: the sources the databases were built from,
// and the build's stamp files (hidden ones).
bool IsSource(const fs::path& relative) {
  const std::string top = relative.begin()->string();
  return top == "story" || top == "pictures" || relative.filename().string().front() == '.';
}

void CheckBuilt(const fs::path& game) {
  std::error_code ec;
  if (!fs::is_regular_file(game / "game.ini", ec))
    throw MadeFolderError{game.string() + ": no game.ini: not a game folder"};
  for (const char* database : {"gamedata.db", "rsinfo.db"})
    if (!fs::is_regular_file(game / database, ec))
      throw MadeFolderError{(game / database).string() +
                            ": missing; build the game first (koma build and koma pack, see docs/making-a-game.md)"};
}

void CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec))
    throw MadeFolderError{from.string() + ": cannot be copied to " + to.string() + ": " + ec.message()};
}

// Copies the game into `to`, inside the package being made at `package`, which may lie in the
// game's own folder (`koma package . -o dist`) and is not copied into itself.
void CopyGame(const fs::path& game, const fs::path& to, const fs::path& package) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(game, ec); !ec && it != fs::end(it); it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(game);
    // A link could bring in a file from outside the game, which the player would not read.
    if (IsSource(relative) || it->is_symlink() || it->path() == package) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) CopyFile(it->path(), to / relative);
  }
  if (ec) throw MadeFolderError{game.string() + ": cannot be read: " + ec.message()};
}

// The media module the running koma would load: the first of its places that holds one.
fs::path MediaModule(const fs::path& programFolder) {
  std::error_code ec;
  for (const fs::path& file : engine::media::MediaModuleCandidates(nullptr, programFolder, {}))
    if (fs::is_regular_file(file, ec)) return file;
  throw MadeFolderError{std::string("the media module ") + engine::media::MediaModuleFileName() +
                        " is not beside koma nor in ../lib/koma: movies would not play"};
}

void WriteLauncher(const fs::path& file) {
  if (!engine::WriteFileAtomically(file, kLauncher)) throw MadeFolderError{file.string() + ": cannot be written"};
  std::error_code ec;
  fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add,
                  ec);
  if (ec) throw MadeFolderError{file.string() + ": cannot be made runnable: " + ec.message()};
}

void FillPackage(const fs::path& game, const fs::path& out) {
  const fs::path programFolder = ProgramFolder();
  CopyGame(game, out / "game", out);
  CopyFile(programFolder / "koma", out / "bin" / "koma");
  CopyFile(MediaModule(programFolder), out / "lib" / "koma" / engine::media::MediaModuleFileName());
  WriteLauncher(out / "play");
}

}  // namespace

int PackageTask(const PackageOptions& options, std::ostream& info, std::ostream& errors) {
  const fs::path game = fs::absolute(options.game).lexically_normal();
  const fs::path out = fs::absolute(options.out).lexically_normal();
  try {
    CheckBuilt(game);
    MakeFolderWhole(out, [&](const fs::path& work) { FillPackage(game, work); });
  } catch (const MadeFolderError& e) {
    errors << "koma package: " << e.message << "\n";
    return 1;
  }
  info << "packaged " << game.string() << " into " << out.string() << ": a player runs " << (out / "play").string()
       << "\n";
  return 0;
}

}  // namespace koma::tools
