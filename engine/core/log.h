// The log: the system's fixed one-line texts, appended to a log file, and warnings: problems
// a maker or player should see at once (a font that cannot be used). The console (stderr) shows
// the warnings, and every line when it is verbose; a player's console stays quiet. Listeners
// see every line (the headless runner waits on them). Nothing else is logged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace koma::engine {

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Appends to this file from now on (its folder is created); false if it cannot be opened or
  // is not a regular file (a FIFO or a device in its place is never waited on or written).
  // A file grown to `rotateAt` bytes is kept as "<file>.1" (replacing the one kept before)
  // and a new one begins, so the log of a game played for years stays small.
  static constexpr std::uintmax_t kRotateAt = 1 << 20;
  bool OpenFile(const std::filesystem::path& file, std::uintmax_t rotateAt = kRotateAt);
  void SetStderr(bool on) { toStderr_ = on; }  // off: nothing reaches the console
  void SetVerbose(bool on) { verbose_ = on; }  // on: the console shows every line, not only warnings
  void Write(std::string_view line) { Append(line, false); }
  void Warn(std::string_view line) { Append(line, true); }
  using Listener = std::function<void(std::string_view)>;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  void Append(std::string_view line, bool warning);

  std::FILE* file_ = nullptr;
  bool toStderr_ = true;
  bool verbose_ = false;
  std::vector<Listener> listeners_;
};

}  // namespace koma::engine
