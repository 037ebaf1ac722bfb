// Shared by the end-to-end tests: runs the built `koma` command as a child process with a
// time limit and collects its exit code and output; copies of the test game to spoil, and
// playthroughs run on them.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/playthrough.h"

namespace koma::e2e {

using ProcessResult = koma::testing::ChildResult;
using koma::testing::Describe;

inline std::filesystem::path KomaBinary() { return std::filesystem::path(KOMA_BINARY_DIR) / "koma"; }
inline std::filesystem::path TestGame() {
  return std::filesystem::path(KOMA_SOURCE_DIR) / "tests" / "fixtures" / "game";
}

// Runs koma with `args`; kills it after `limitSeconds`. With `terminateAfterSeconds`, sends it
// SIGTERM once that time has passed, as a system shutting down would.
inline ProcessResult RunKoma(const std::vector<std::string>& args, double limitSeconds = 60,
                             double terminateAfterSeconds = 0) {
  std::vector<std::string> all = {KomaBinary().string()};
  all.insert(all.end(), args.begin(), args.end());
  koma::testing::ChildWait wait;
  wait.limitSeconds = limitSeconds;
  wait.signalAfterSeconds = terminateAfterSeconds;
  return koma::testing::ChildProcess::Start(all).Wait(wait);
}

using koma::testing::Playthrough;
using koma::testing::PlaythroughResult;
using koma::testing::ReadJson;

inline std::string ReadText(const std::filesystem::path& file) {
  auto bytes = engine::ReadFileBytes(file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A temporary folder with a copy of the test game in game/, a data dir and a script file.
class PlayFixture {
 public:
  PlayFixture() { std::filesystem::copy(TestGame(), game(), std::filesystem::copy_options::recursive); }
  std::filesystem::path root() const { return dir_.path(); }
  std::filesystem::path game() const { return dir_.path() / "game"; }
  std::filesystem::path data() const { return dir_.path() / "data"; }
  std::filesystem::path out() const { return dir_.path() / "out"; }
  std::filesystem::path Write(const std::string& relative, const std::string& text) const {
    return dir_.Write(relative, text);
  }
  // The usual arguments of a headless run of this copy.
  std::vector<std::string> Headless(std::vector<std::string> more = {}) const {
    std::vector<std::string> args = {"play",          "--game",     game().string(),    "--data-dir",
                                     data().string(), "--headless", "--screenshot-dir", out().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // A headless run of this copy playing `playthrough`, with the options `more`, waited for as
  // `wait` says.
  PlaythroughResult Run(const Playthrough& playthrough, std::vector<std::string> more = {},
                        const koma::testing::ChildWait& wait = {}) {
    return koma::testing::RunPlaythrough(playthrough, ScriptOfRun(++runs_), Headless(std::move(more)), out(), wait);
  }
  // The file a run's script was written to (the first run's is 1).
  std::filesystem::path ScriptOfRun(int run) const { return root() / ("script-" + std::to_string(run) + ".jsonl"); }

 private:
  engine::testing::TempDir dir_;
  int runs_ = 0;
};

// Objects of a report's tree, found by name anywhere in it; null when absent.
inline const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& name) {
  for (const auto& o : objects) {
    if (o["name"] == name) return &o;
    if (const auto* found = FindObject(o["children"], name)) return found;
  }
  return nullptr;
}

inline const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

}  // namespace koma::e2e
