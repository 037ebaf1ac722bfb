// A temporary folder for one test or benchmark, removed with everything in it when it ends,
// and one folder for the whole process (data a benchmark generates once), removed at exit.
// Folders are made under the system's temporary folder (TMPDIR, else /tmp).
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace koma::testing {

class TempDir {
 public:
  // A new folder named PREFIX-XXXXXX.
  explicit TempDir(std::string_view prefix = "koma-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder, making the folders on its way.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const {
    return Write(relative, text.data(), text.size());
  }
  std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    return Write(relative, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

 private:
  std::filesystem::path Write(const std::string& relative, const char* data, size_t size) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(data, static_cast<std::streamsize>(size));
    return file;
  }
  std::filesystem::path path_;
};

// The process's own temporary folder, made on first use.
inline const std::filesystem::path& ProcessTempDir() {
  static const TempDir dir("koma-process");
  return dir.path();
}

}  // namespace koma::testing
