// The persistent key-value store and atomic file writes: values survive a restart, and a
// process killed in the middle of writing loses no value that was confirmed before.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "engine/core/assets.h"
#include "engine/core/kv_store.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/support/child_process.h"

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
    auto child = koma::testing::ChildProcess::Fork([&](int out) {
      KeyValueStore store;
      store.Open(file);
      store.SetString("padding", std::string(4096, 'p'));  // makes each write take a while
      for (int i = 0;; ++i) {
        store.SetInt("k" + std::to_string(i), i);
        if (::write(out, &i, sizeof i) != sizeof i) ::_exit(1);
      }
    });
    koma::testing::ChildWait killed;
    killed.signalAfterSeconds = (2000 + rng() % 30000) * 1e-6;
    killed.signalToSend = SIGKILL;
    const std::string written = child.Wait(killed).out;
    int confirmed = -1;
    for (size_t at = 0; at + sizeof confirmed <= written.size(); at += sizeof confirmed)
      std::memcpy(&confirmed, written.data() + at, sizeof confirmed);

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
