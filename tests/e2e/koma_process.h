// Shared by the end-to-end tests: runs the built `koma` command as a child process with a
// time limit and collects its exit code and output; copies of the test game to spoil.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "tests/engine/engine_test_support.h"

extern char** environ;

namespace koma::e2e {

struct ProcessResult {
  int exitCode = -1;      // -1 when killed by a signal or the time limit
  bool timedOut = false;
  int signal = 0;
  std::string out, err;
};

inline std::filesystem::path KomaBinary() { return std::filesystem::path(KOMA_BINARY_DIR) / "koma"; }
inline std::filesystem::path TestGame() { return std::filesystem::path(KOMA_SOURCE_DIR) / "tests" / "game"; }

// Runs koma with `args`; kills it after `limitSeconds`. With `terminateAfterSeconds`, sends it
// SIGTERM once that time has passed, as a system shutting down would.
inline ProcessResult RunKoma(const std::vector<std::string>& args, double limitSeconds = 60,
                             double terminateAfterSeconds = 0) {
  ProcessResult result;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  std::vector<std::string> all = {KomaBinary().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.err = "cannot start " + all[0];
    return result;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::duration<double>(limitSeconds);
  const auto terminateAt = start + std::chrono::duration<double>(terminateAfterSeconds);
  bool terminated = terminateAfterSeconds <= 0;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (!terminated && now >= terminateAt) {
      terminated = true;
      kill(pid, SIGTERM);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    const auto wake = terminated ? left : std::chrono::duration_cast<std::chrono::milliseconds>(terminateAt - now);
    if (poll(fds, 2, static_cast<int>(std::max<long long>(1, std::min(left, wake).count()))) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && !result.timedOut) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

inline std::string Describe(const ProcessResult& r) {
  return "exit " + std::to_string(r.exitCode) + (r.timedOut ? " (timed out)" : "") +
         (r.signal ? " (signal " + std::to_string(r.signal) + ")" : "") + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  auto bytes = engine::ReadFileBytes(file);
  if (!bytes) return nullptr;
  return nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
}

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
    std::vector<std::string> args = {"play", "--game", game().string(), "--data-dir", data().string(), "--headless",
                                     "--screenshot-dir", out().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

 private:
  engine::testing::TempDir dir_;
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
