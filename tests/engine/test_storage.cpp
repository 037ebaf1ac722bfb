// The persistent key-value store and atomic file writes: values survive a restart, and a
// process killed in the middle of writing loses no value that was confirmed before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/assets.h"
#include "engine/core/kv_store.h"
#include "tests/engine/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::TempDir;

TEST(KeyValueStore, ValuesSurviveARestartWithTheirTypes) {
  TempDir dir;
  const auto file = dir.path() / "prefs.json";
  {
    KeyValueStore store;
    store.Open(file);
    store.SetInt("CutNo", 42);
    store.SetFloat("volume", 0.25f);
    store.SetString("LoadingScene", "gamestart");
    store.SetString("gone", "x");
    store.DeleteKey("gone");
  }
  KeyValueStore store;
  store.Open(file);
  EXPECT_EQ(store.GetInt("CutNo"), 42);
  EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_EQ(store.GetString("LoadingScene"), "gamestart");
  EXPECT_FALSE(store.HasKey("gone"));
  // Asking for another type than the one stored gives the fallback.
  EXPECT_EQ(store.GetInt("LoadingScene", -1), -1);
  EXPECT_EQ(store.GetString("missing", "def"), "def");
}

TEST(KeyValueStore, DamagedFileIsKeptAsideNotOverwritten) {
  TempDir dir;
  const auto file = dir.Write("prefs.json", "{\"CutNo\": 4");
  KeyValueStore store;
  store.Open(file);
  EXPECT_FALSE(store.HasKey("CutNo"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json.damaged"));
  store.SetInt("CutNo", 5);
  KeyValueStore again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("CutNo"), 5);
}

// A child process writes keys 0, 1, 2, … and reports each one confirmed through a pipe; it
// is killed at a random moment. Every confirmed key must be readable afterwards.
TEST(KeyValueStore, KillMidWriteLosesNoConfirmedValue) {
  std::mt19937 rng(7);
  for (int run = 0; run < 12; ++run) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      KeyValueStore store;
      store.Open(file);
      store.SetString("padding", std::string(4096, 'p'));  // makes each write take a while
      for (int i = 0;; ++i) {
        store.SetInt("k" + std::to_string(i), i);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
      }
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 30000));
    ::kill(child, SIGKILL);
    int confirmed = -1, value;
    while (::read(fds[0], &value, sizeof value) == sizeof value) confirmed = value;
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);

    KeyValueStore store;
    store.Open(file);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.damaged")) << "run " << run;
    for (int i = 0; i <= confirmed; ++i) ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i) << "run " << run;
  }
}

TEST(WriteFileAtomically, ReplacesContentWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto file = dir.path() / "sub" / "f.bin";
  ASSERT_TRUE(WriteFileAtomically(file, "first"));
  ASSERT_TRUE(WriteFileAtomically(file, "second"));
  auto bytes = ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(file.parent_path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace koma::engine
