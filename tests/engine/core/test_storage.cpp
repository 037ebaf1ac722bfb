// The persistent key-value store and atomic file writes: values survive a restart, and a
// process killed in the middle of writing loses no value that was confirmed before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "engine/core/assets.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"
#include "tests/engine/core/engine_test_support.h"
#include "tests/support/child_process.h"

namespace koma::engine {
namespace {

using testing::TempDir;

// Runs the storage code against real files in temporary folders: the key-value store, whole-file
// replacement, limited reads, clean-up of temporary files and the log. What was stored is checked
// from disk, through a second object or by reading the bytes, not from the memory of the writer.
// Child processes stand in for writers that were killed or have ended. Temporary names end in
// ".tmp" and a process id, and the clean-up judges by that id whether a file is still in use.
TEST(KeyValueStore, ValuesSurviveARestartWithTheirTypes) {
  TempDir dir;
  const auto file = dir.path() / "prefs.json";
  {
    // The inner scope ends this store before the file is opened again, as a restart would.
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
  // The closing brace is missing, so the file does not parse although one pair looks complete;
  // none of it is salvaged.
  const auto file = dir.Write("prefs.json", "{\"CutNo\": 4");
  KeyValueStore store;
  store.Open(file);
  EXPECT_FALSE(store.HasKey("CutNo"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json.damaged"));
  store.SetInt("CutNo", 5);
  // The first store is still open here, so the value must have reached the disk when SetInt
  // returned, not when the store is destroyed.
  KeyValueStore again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("CutNo"), 5);
}

// A child process writes keys 0, 1, 2, … and reports each one confirmed through a pipe; it
// is killed at a random moment. Every confirmed key must be readable afterwards.
TEST(KeyValueStore, KillMidWriteLosesNoConfirmedValue) {
  // The fixed seed repeats the same twelve delays in every test run; where in a write each kill
  // lands still depends on scheduling.
  std::mt19937 rng(7);
  for (int run = 0; run < 12; ++run) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    auto child = koma::testing::ChildProcess::Fork([&](int out) {
      KeyValueStore store;
      store.Open(file);
      store.SetString("padding", std::string(4096, 'p'));  // makes each write take a while
      for (int i = 0;; ++i) {
        // The order is the point of the test: the number goes into the pipe only after SetInt has
        // returned, so a number received means a value confirmed.
        store.SetInt("k" + std::to_string(i), i);
        // _exit ends the child at once, without running the exit handlers and buffered output it
        // inherited from the test process.
        if (::write(out, &i, sizeof i) != sizeof i) ::_exit(1);
      }
    });
    koma::testing::ChildWait killed;
    // The delay is in microseconds: 2000 to 31999, so the kill comes 2 to 32 ms into the child's
    // run.
    killed.signalAfterSeconds = (2000 + rng() % 30000) * 1e-6;
    killed.signalToSend = SIGKILL;
    const std::string written = child.Wait(killed).out;
    int confirmed = -1;
    // Steps through whole integers and ignores an incomplete one at the end. Twelve bytes hold 0,
    // 1 and 2 and leave 2 here; with no output it stays -1 and the check below has nothing to look
    // at.
    for (size_t at = 0; at + sizeof confirmed <= written.size(); at += sizeof confirmed)
      std::memcpy(&confirmed, written.data() + at, sizeof confirmed);

    KeyValueStore store;
    store.Open(file);
    // A file set aside as damaged would mean that the kill had left it half written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.damaged")) << "run " << run;
    // The fallback -1 never equals a key's number, so a lost key fails. A value stored but not yet
    // reported when the kill came is not checked.
    for (int i = 0; i <= confirmed; ++i) ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i) << "run " << run;
  }
}

TEST(WriteFileAtomically, ReplacesContentWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  // The folder "sub" does not exist yet; the first write has to create it.
  const auto file = dir.path() / "sub" / "f.bin";
  ASSERT_TRUE(WriteFileAtomically(file, "first"));
  ASSERT_TRUE(WriteFileAtomically(file, "second"));
  auto bytes = ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  // A temporary file left beside the target would raise the count to 2.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(file.parent_path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(ReadFileBytes, RefusesWhatIsNoRegularFileOrTooLargeSayingWhy) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "big", std::string(2048, 'x')));
  // The first three fail for what they are, the fourth for its size (2048 bytes against 1024) and
  // the last with the system's own reason. /dev/zero would otherwise never reach an end.
  const struct {
    std::filesystem::path file;
    uint64_t limit;
    const char* why;
  } cases[] = {
      {dir.path() / "fifo", kMaxFileBytes, "is not a regular file"},  // opening it must not wait for a writer
      {"/dev/zero", kMaxFileBytes, "is not a regular file"},
      {dir.path(), kMaxFileBytes, "is not a regular file"},
      {dir.path() / "big", 1024, "is larger than 1 KB"},
      {dir.path() / "none", kMaxFileBytes, "cannot be read (No such file or directory)"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(ReadFileBytes(c.file, c.limit, &why)) << c.file;
    EXPECT_EQ(why, c.why) << c.file;
    // The check before a library opens the file by name says the same.
    std::string checked;
    EXPECT_FALSE(IsReadableRegularFile(c.file, c.limit, &checked)) << c.file;
    EXPECT_EQ(checked, c.why) << c.file;
  }
  EXPECT_TRUE(IsReadableRegularFile(dir.path() / "big", 2048));
  // The limit is inclusive: 2048 bytes pass a limit of 2048.
  auto exact = ReadFileBytes(dir.path() / "big", 2048);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), 2048u);
}

// The id of a process that has ended (and been reaped): what a killed writer leaves.
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  // Until it is waited for, an ended child keeps its process id and would still count as existing.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(RemoveStaleTemporaryFiles, RemovesOnlyWhatEndedWritersLeft) {
  TempDir dir;
  const std::string ended = std::to_string(EndedProcessId());
  // The parent of the test process serves as another writer that is still running.
  const std::string running = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  // Only the first two may go. The others stay because the writer is running, is this very
  // process, or the name does not fit: no id, "tmpx" instead of "tmp", or nothing in front of
  // ".tmp".
  for (const std::string& name :
       {"userinfo.db.tmp" + ended, "screenshots/s.jpg.tmp" + ended, "sysinfo.db.tmp" + running, "prefs.json.tmp" + self,
        std::string("notes.tmp"), "a.tmpx" + ended, ".tmp" + ended})
    ASSERT_TRUE(WriteFileAtomically(dir.path() / name, "x")) << name;
  // Two, so the search also goes into subfolders and finds the screenshot.
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path()), 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / ("userinfo.db.tmp" + ended)));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "screenshots" / ("s.jpg.tmp" + ended)));
  for (const std::string& kept : {"sysinfo.db.tmp" + running, "prefs.json.tmp" + self, std::string("notes.tmp"),
                                  "a.tmpx" + ended, ".tmp" + ended})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / kept)) << kept;
}

TEST(LogFile, AFullLogIsKeptAsideAndANewOneBegins) {
  TempDir dir;
  const auto file = dir.path() / "koma.log";
  {
    Log log;
    log.SetStderr(false);
    ASSERT_TRUE(log.OpenFile(file, 16));
    // With its newline this is 23 bytes, past the limit of 16, yet the line is kept whole in one
    // file.
    log.Write("a line of twenty chars");
  }
  Log log;
  log.SetStderr(false);
  ASSERT_TRUE(log.OpenFile(file, 16));
  log.Write("next");
  auto kept = ReadFileBytes(dir.path() / "koma.log.1");
  // Read while the log is still open, so a line must be in the file once Write returns.
  auto current = ReadFileBytes(file);
  ASSERT_TRUE(kept && current);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), "a line of twenty chars\n");
  EXPECT_EQ(std::string(current->begin(), current->end()), "next\n");
  // Below the limit the log goes on in the same file.
  Log again;
  again.SetStderr(false);
  // The file holds 5 bytes now and 10 after the next line, both below 16.
  ASSERT_TRUE(again.OpenFile(file, 16));
  again.Write("more");
  current = ReadFileBytes(file);
  EXPECT_EQ(std::string(current->begin(), current->end()), "next\nmore\n");
}

TEST(LogFile, TheConsoleShowsWarningsAndEveryLineOnlyWhenVerbose) {
  struct Case {
    bool verbose, warning, onConsole;
  };
  for (const Case& c :
       {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}, Case{true, true, true}}) {
    TempDir dir;
    Log log;
    log.SetVerbose(c.verbose);
    ASSERT_TRUE(log.OpenFile(dir.path() / "koma.log"));
    std::vector<std::string> heard;
    log.AddListener([&](std::string_view line) { heard.emplace_back(line); });
    ::testing::internal::CaptureStderr();
    // The capture spans just this call, so the console text below comes from this one line alone.
    c.warning ? log.Warn("a line") : log.Write("a line");
    const std::string console = ::testing::internal::GetCapturedStderr();
    const std::string what = std::string(c.warning ? "a warning" : "a line") + (c.verbose ? ", verbose" : "");
    EXPECT_EQ(console, c.onConsole ? "a line\n" : "") << what;
    // The file and the listeners get every line whatever the console shows.
    auto file = ReadFileBytes(dir.path() / "koma.log");
    ASSERT_TRUE(file) << what;
    EXPECT_EQ(std::string(file->begin(), file->end()), "a line\n") << what;
    EXPECT_EQ(heard, std::vector<std::string>{"a line"}) << what;
  }
}

TEST(LogFile, ALogThatIsNoRegularFileIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.log").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder.log");
  // A pipe without a reader can block whoever opens it for writing, and /dev/full accepts an open
  // but fails each write, so both must be turned down by kind.
  for (const std::filesystem::path& file :
       {dir.path() / "fifo.log", std::filesystem::path("/dev/full"), dir.path() / "folder.log"}) {
    SCOPED_TRACE(file.string());
    Log log;
    log.SetStderr(false);
    EXPECT_FALSE(log.OpenFile(file));
    // Writing after a refused open must still return normally.
    log.Write("goes nowhere");
  }
}

}  // namespace
}  // namespace koma::engine
