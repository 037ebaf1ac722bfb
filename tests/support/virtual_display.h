// A virtual X display for tests that need a real window: Xvfb started on a free display number
// (it picks one and tells it through -displayfd) and ended with the object. `available()` is
// false, with the reason in `why()`, when Xvfb is not installed or does not start; such tests
// skip. `Grab` takes a picture of the whole screen with ffmpeg's X11 grabber
// (`CanGrab` says whether there is one).
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/assets.h"
#include "engine/render/image_codec.h"
#include "tests/support/child_process.h"

extern char** environ;

namespace koma::testing {

class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen = "1920x1080x24") : size_(screen.substr(0, screen.rfind('x'))) {
    const std::filesystem::path xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb)) {
      why_ = "Xvfb is not installed";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    const std::string fd = std::to_string(fds[1]);
    std::string args[] = {xvfb.string(), "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(),
                    args[5].data(), args[6].data(), args[7].data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", 1 /* O_WRONLY */, 0);
    const int failed = posix_spawn(&pid_, argv[0], &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    close(fds[1]);
    if (failed) {
      pid_ = -1;
      why_ = "Xvfb did not start";
    } else {
      ReadDisplayNumber(fds[0]);
    }
    close(fds[0]);
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return !name_.empty(); }
  const std::string& why() const { return why_; }
  const std::string& name() const { return name_; }  // ":N", for DISPLAY

  static bool CanGrab() {
    if (!std::filesystem::exists(kFfmpeg)) return false;
    return ChildProcess::Start({kFfmpeg, "-hide_banner", "-devices"}).Wait().out.find("x11grab") != std::string::npos;
  }
  // The whole screen now, decoded; false when it could not be taken (the PNG is left in `file`).
  bool Grab(const std::filesystem::path& file, engine::DecodedImage& image) const {
    const ChildResult r = ChildProcess::Start({kFfmpeg, "-nostdin", "-loglevel", "error", "-y", "-f", "x11grab",
                                               "-video_size", size_, "-i", name_, "-frames:v", "1", file.string()})
                              .Wait();
    const auto bytes = r.exitCode == 0 ? engine::ReadFileBytes(file) : std::nullopt;
    return bytes && engine::DecodePng(bytes->data(), bytes->size(), image, nullptr);
  }

 private:
  // Xvfb writes the number once it accepts clients; a server that says nothing in a while is
  // taken as not started.
  void ReadDisplayNumber(int fd) {
    std::string number;
    pollfd p{fd, POLLIN, 0};
    char c;
    while (poll(&p, 1, 20000) > 0 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    if (number.empty()) {
      why_ = "Xvfb gave no display";
    } else {
      name_ = ":" + number;
    }
  }

  static constexpr const char* kFfmpeg = "/usr/bin/ffmpeg";
  std::string size_;  // WIDTHxHEIGHT
  pid_t pid_ = -1;
  std::string name_;
  std::string why_;
};

}  // namespace koma::testing
