// Shared by the engine tests: a temporary folder and an engine without a platform on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"

namespace koma::engine::testing {

using koma::testing::TempDir;

inline std::unique_ptr<Engine> MakeEngine(const TempDir& dir) {
  return std::make_unique<Engine>(nullptr, Paths{dir.path() / "game", dir.path() / "data"});
}

}  // namespace koma::engine::testing
