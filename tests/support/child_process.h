// Child processes for tests and benchmarks: a program started with its arguments and extra
// environment variables, or a function run in a forked copy of this process. Its output is
// collected, discarded or left on this process's terminal; a signal can be sent once a given
// time has passed (a system shutting down, a crash at a random moment), and the wait ends at a
// time limit with SIGKILL. The result holds the exit code, the signal that ended the child and
// its peak resident memory (wait4's ru_maxrss).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace koma::testing {

enum class ChildOutput { kCollect, kDiscard, kInherit };

struct ChildResult {
  int exitCode = -1;  // -1 when it did not start or was ended by a signal or the time limit
  bool timedOut = false;
  int signal = 0;        // the signal that ended it, 0 if it exited
  std::string out, err;  // what it wrote, when collected (a forked function writes to out)
  long peakResidentKb = -1;
};

inline std::string Describe(const ChildResult& r) {
  return "exit " + std::to_string(r.exitCode) + (r.timedOut ? " (timed out)" : "") +
         (r.signal ? " (signal " + std::to_string(r.signal) + ")" : "") + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

struct ChildWait {
  double limitSeconds = 60;       // then the child is killed and the result says timedOut
  double signalAfterSeconds = 0;  // 0: no signal sent
  int signalToSend = SIGTERM;
  // When set, the signal's delay counts from the moment the collected output first holds this
  // text (the child has got somewhere), not from the start, so a busy machine that starts the
  // child late does not kill it before it has done anything.
  std::string signalClockStartsAtOutput;
  std::function<void()> whileRunning;  // called every 200 us or sooner until the child ends
};

class ChildProcess {
 public:
  // Starts `args` (args[0] the program's path) with `environment` (NAME=VALUE) added to this
  // process's variables, overriding those of the same name.
  static ChildProcess Start(const std::vector<std::string>& args, ChildOutput output = ChildOutput::kCollect,
                            const std::vector<std::string>& environment = {}) {
    ChildProcess child;
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    const bool collect = output == ChildOutput::kCollect;
    if (collect && (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)) {
      child.startError_ = "no pipe for " + args.at(0);
      return child;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (collect) {
      posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
      posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
      posix_spawn_file_actions_addclose(&actions, outPipe[0]);
      posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    } else if (output == ChildOutput::kDiscard) {
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    std::vector<std::string> all = args;
    std::vector<std::string> variables = Environment(environment);
    const int spawned = ::posix_spawn(&child.pid_, all.at(0).c_str(), &actions, nullptr, Pointers(all).data(),
                                      Pointers(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    if (collect) {
      ::close(outPipe[1]);
      ::close(errPipe[1]);
      child.outFd_ = outPipe[0];
      child.errFd_ = errPipe[0];
    }
    if (spawned != 0) {
      child.pid_ = -1;
      child.startError_ = "cannot start " + args.at(0);
    }
    return child;
  }

  // Runs `body` in a forked copy of this process, which then exits with 0; what it writes to
  // the descriptor it is given is collected as the result's out.
  static ChildProcess Fork(const std::function<void(int out)>& body) {
    ChildProcess child;
    int outPipe[2];
    if (::pipe(outPipe) != 0) {
      child.startError_ = "no pipe for the forked child";
      return child;
    }
    child.pid_ = ::fork();
    if (child.pid_ == 0) {
      ::close(outPipe[0]);
      body(outPipe[1]);
      ::_exit(0);
    }
    ::close(outPipe[1]);
    child.outFd_ = outPipe[0];
    if (child.pid_ < 0) child.startError_ = "cannot fork";
    return child;
  }

  ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }
  pid_t pid() const { return pid_; }  // -1 when it did not start
  ChildProcess& operator=(ChildProcess&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(outFd_, other.outFd_);
    std::swap(errFd_, other.errFd_);
    std::swap(startError_, other.startError_);
    return *this;
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child not waited for is killed, so that no test leaves one behind.
  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    CloseOutput();
  }

  // Collects the output until the child ends (or the limit kills it) and reaps it.
  ChildResult Wait(const ChildWait& wait = {}) {
    ChildResult result;
    if (pid_ <= 0) {
      result.err = startError_;
      CloseOutput();
      return result;
    }
    const auto start = Clock::now();
    const auto deadline = start + Seconds(wait.limitSeconds);
    auto signalAt = start + Seconds(wait.signalAfterSeconds);
    bool signalDue = wait.signalAfterSeconds > 0;
    bool signalClockRuns = wait.signalClockStartsAtOutput.empty();
    int status = 0;
    rusage usage{};
    bool ended = false;
    while (!ended) {
      const auto now = Clock::now();
      if (!signalClockRuns && result.out.find(wait.signalClockStartsAtOutput) != std::string::npos) {
        signalClockRuns = true;
        signalAt = now + Seconds(wait.signalAfterSeconds);
      }
      if (signalDue && signalClockRuns && now >= signalAt) {
        signalDue = false;
        ::kill(pid_, wait.signalToSend);
      }
      if (now >= deadline) {
        result.timedOut = true;
        ::kill(pid_, SIGKILL);
        break;
      }
      if (wait.whileRunning) wait.whileRunning();
      // Output wakes the wait; without any to read, or with a watcher, it looks every tick.
      const bool reading = outFd_ >= 0 || errFd_ >= 0;
      auto next = deadline;
      if (signalDue && signalClockRuns) next = std::min(next, signalAt);
      if (wait.whileRunning || !reading) next = std::min(next, now + kTick);
      if (reading) {
        ReadOutput(next - now, result);
      } else {
        ended = ::wait4(pid_, &status, WNOHANG, &usage) == pid_;
        if (!ended) Sleep(next - now);
      }
    }
    if (!ended) ::wait4(pid_, &status, 0, &usage);
    CloseOutput();
    pid_ = -1;
    if (WIFEXITED(status) && !result.timedOut) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.peakResidentKb = usage.ru_maxrss;
    return result;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::microseconds kTick{200};

  ChildProcess() = default;

  static Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }
  static timespec Timespec(Clock::duration d) {
    const auto ns = std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  }
  static void Sleep(Clock::duration d) {
    const timespec t = Timespec(d);
    ::nanosleep(&t, nullptr);
  }
  static std::vector<std::string> Environment(const std::vector<std::string>& added) {
    std::vector<std::string> variables(added);
    for (char** e = environ; *e; ++e) {
      const std::string variable = *e;
      const std::string name = variable.substr(0, variable.find('=') + 1);
      const bool overridden = std::any_of(added.begin(), added.end(),
                                          [&](const std::string& a) { return a.compare(0, name.size(), name) == 0; });
      if (!overridden) variables.push_back(variable);
    }
    return variables;
  }
  static std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  // Reads what is ready on the output pipes within `timeout`; a pipe at its end is closed.
  void ReadOutput(Clock::duration timeout, ChildResult& result) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    int* owners[2] = {&outFd_, &errFd_};
    std::string* sinks[2] = {&result.out, &result.err};
    const timespec t = Timespec(timeout);
    if (::ppoll(fds, 2, &t, nullptr) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        *owners[i] = -1;
      }
    }
  }
  void CloseOutput() {
    for (int* fd : {&outFd_, &errFd_})
      if (*fd >= 0) {
        ::close(*fd);
        *fd = -1;
      }
  }

  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  std::string startError_;
};

}  // namespace koma::testing
