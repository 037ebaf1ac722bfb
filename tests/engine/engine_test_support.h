// Shared by the engine tests: a temporary folder and an engine without a platform on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace koma::engine::testing {

// Gives each test a folder of its own and an engine rooted in it. Keep the TempDir alive longer
// than the engine, since its destructor deletes the folder.
class TempDir {
 public:
  TempDir() {
    // mkdtemp rewrites the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/koma-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& relative, const std::string& text) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::filesystem::path path_;
};

inline std::unique_ptr<Engine> MakeEngine(const TempDir& dir) {
  return std::make_unique<Engine>(nullptr, Paths{dir.path() / "game", dir.path() / "data"});
}

}  // namespace koma::engine::testing
