// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace koma::testing {

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/koma-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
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

}  // namespace koma::testing
