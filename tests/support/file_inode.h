// The inode of a file, for tests that tell a file left in place from one written again (an
// atomic rewrite renames a new file over the old one, so the inode changes).
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace koma::testing {

// 0 when the file cannot be read.
inline ino_t InodeOf(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace koma::testing
