// Filling a folder under a temporary name and renaming it into place.
#include "tools/made_folder.h"

#include <system_error>

namespace koma::tools {

namespace fs = std::filesystem;

void MakeFolderWhole(const fs::path& dir, const std::function<void(const fs::path&)>& fill) {
  std::error_code ec;
  if (fs::exists(dir, ec) && (!fs::is_directory(dir, ec) || !fs::is_empty(dir, ec)))
    throw MadeFolderError{dir.string() + ": already there and not an empty folder; choose a new one"};
  fs::path work = dir;
  work += ".part";
  fs::remove_all(work, ec);  // what an earlier attempt left
  if (!fs::create_directories(work, ec) && ec)
    throw MadeFolderError{work.string() + ": cannot be made: " + ec.message()};
  try {
    fill(work);
    fs::remove(dir, ec);  // the empty folder given as the place
    fs::rename(work, dir, ec);
    if (ec) throw MadeFolderError{dir.string() + ": cannot be put in place: " + ec.message()};
  } catch (...) {
    fs::remove_all(work, ec);
    throw;
  }
}

}  // namespace koma::tools
