// HelperWebView: starting koma-webview-host, the commands to it and the events from it.
#include "services/webview/helper_web_view.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "services/webview/web_view_protocol.h"

// Runs the web view as a child process and exchanges lines of text with it over a socket pair
// whose far end is the helper's standard input and output. Commands go through Send into outbox_,
// and Flush writes as much as the socket accepts. TakeEvents has to be called regularly: it
// follows the game window, reads replies into inbox_, turns them into events and retries unsent
// bytes. A positive pid_ marks a running helper; Ended sets it to -1 and queues the kEnded event,
// after which commands do nothing.
extern char** environ;

namespace koma::services::webview {
namespace {

// How long a helper asked to close may take before it is ended.
constexpr auto kCloseGrace = std::chrono::seconds(2);
// With a grace time of 2000 ms this gives at most 100 polls before the kill.
constexpr auto kReapPoll = std::chrono::milliseconds(20);

// Waits for the helper on a thread of its own, so the game never blocks on it: it gets its grace
// time to close by itself, then it is killed.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    for (auto waited = std::chrono::milliseconds(0); waited < kCloseGrace; waited += kReapPoll) {
      // Zero means the helper is still running; its pid means it has been reaped, and -1 that
      // there is no child to wait for, so both end the thread.
      if (waitpid(pid, nullptr, WNOHANG) != 0) return;
      std::this_thread::sleep_for(kReapPoll);
    }
    kill(pid, SIGKILL);
    // Collects the killed helper, which would otherwise remain as a zombie process.
    waitpid(pid, nullptr, 0);
  }).detach();
}

std::vector<std::string> RectFields(PixelRect r) {
  return {std::to_string(r.x), std::to_string(r.y), std::to_string(r.width), std::to_string(r.height)};
}

std::optional<WebViewEventType> EventTypeOf(std::string_view kind) {
  if (kind == "started") return WebViewEventType::kStarted;
  if (kind == "loaded") return WebViewEventType::kLoaded;
  if (kind == "failed") return WebViewEventType::kFailed;
  if (kind == "message") return WebViewEventType::kMessage;
  if (kind == "link") return WebViewEventType::kLink;
  return std::nullopt;
}

}  // namespace

std::filesystem::path HelperWebView::DefaultHelper() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read the bare name is left, which posix_spawn resolves against the
  // working directory, without searching PATH.
  return (ec ? std::filesystem::path() : self.parent_path()) / "koma-webview-host";
}

HelperWebView::HelperWebView(const std::filesystem::path& helper, unsigned long parentWindow,
                             std::function<PixelPoint()> windowOrigin)
    : windowOrigin_(parentWindow ? nullptr : std::move(windowOrigin)) {
  int ends[2];
  // SOCK_CLOEXEC keeps both original descriptors out of the helper; the copies that adddup2 makes
  // on its standard input and output do not carry the flag and stay open.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    Ended(std::string("the web view helper could not start: ") + std::strerror(errno));
    return;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
  const std::string program = helper.string();
  const std::string parent = std::to_string(parentWindow);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  if (parentWindow) {
    argv.push_back(const_cast<char*>("--parent"));
    argv.push_back(const_cast<char*>(parent.c_str()));
  }
  argv.push_back(nullptr);
  const int failed = posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // While the game still held this end, recv would not report end of file when the helper exits.
  close(ends[1]);
  socket_ = ends[0];
  if (failed) {
    // Cleared before Ended, which would otherwise pass a pid that a failed spawn leaves
    // unspecified to ReapLater.
    pid_ = -1;
    Ended(program + ": the web view helper could not start: " + std::strerror(failed));
    return;
  }
  fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
}

HelperWebView::~HelperWebView() {
  if (pid_ > 0) {
    Send("close", {});
    ReapLater(pid_);
  }
  if (socket_ >= 0) close(socket_);
}

void HelperWebView::Load(const std::string& url, PixelRect rect) {
  rect_ = rect;
  // Refreshed before OnScreen adds it to the rectangle.
  if (windowOrigin_) origin_ = windowOrigin_();
  std::vector<std::string> fields{url};
  for (std::string& f : RectFields(OnScreen(rect))) fields.push_back(std::move(f));
  Send("open", fields);
}

void HelperWebView::SetRect(PixelRect rect) {
  rect_ = rect;
  Send("rect", RectFields(OnScreen(rect)));
}

// Shifts a rectangle by the window's origin: x 10, y 20 with the origin at 100, 50 becomes 110,
// 70, the size unchanged. rect_ keeps the unshifted values, so that FollowGameWindow can apply a
// new origin without adding up old ones.
PixelRect HelperWebView::OnScreen(PixelRect rect) const {
  return {rect.x + origin_.x, rect.y + origin_.y, rect.width, rect.height};
}

void HelperWebView::FollowGameWindow() {
  if (!windowOrigin_ || pid_ <= 0) return;
  const PixelPoint now = windowOrigin_();
  if (now == origin_) return;
  origin_ = now;
  Send("rect", RectFields(OnScreen(rect_)));
}

void HelperWebView::SetVisible(bool visible) { Send("visible", {visible ? "1" : "0"}); }

void HelperWebView::EvaluateScript(const std::string& script) { Send("script", {script}); }

std::vector<WebViewEvent> HelperWebView::TakeEvents() {
  FollowGameWindow();
  ReadAvailable();
  Flush();
  return std::exchange(events_, {});
}

void HelperWebView::Send(const std::string& kind, const std::vector<std::string>& fields) {
  if (pid_ <= 0) return;
  outbox_ += EncodeMessage({kind, fields}) + "\n";
  Flush();
}

// MSG_NOSIGNAL: a helper that went away is noticed as an error here, never as a signal that
// would end the game.
void HelperWebView::Flush() {
  while (pid_ > 0 && !outbox_.empty()) {
    const ssize_t sent = send(socket_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      // A send may take only part of the queue: if 60 of 100 bytes go out, the other 40 stay in
      // front of later commands, in order.
      outbox_.erase(0, static_cast<size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else {
      // A full socket is no failure; the rest waits for the next Send or TakeEvents.
      if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Ended("the web view helper went away");
      return;
    }
  }
}

void HelperWebView::ReadAvailable() {
  char bytes[4096];
  while (pid_ > 0) {
    const ssize_t got = recv(socket_, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got > 0) {
      inbox_.append(bytes, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    ParseEvents();  // what it said before it went comes first
    // Sets pid_ to -1, which ends this loop.
    Ended("the web view helper ended");
  }
  ParseEvents();
}

void HelperWebView::ParseEvents() {
  for (const std::string& line : TakeLines(inbox_)) {
    const std::optional<Message> message = DecodeMessage(line);
    const std::optional<WebViewEventType> type = message ? EventTypeOf(message->kind) : std::nullopt;
    // Lines that do not decode or have an unknown kind are skipped, and a known kind without
    // fields gives an event with empty text.
    if (type) events_.push_back({*type, message->fields.empty() ? std::string() : message->fields.front()});
  }
}

void HelperWebView::Ended(const std::string& why) {
  // The pid is handed over before it is overwritten, since the waiting thread needs it to reap the
  // helper.
  if (pid_ > 0) ReapLater(pid_);
  pid_ = -1;
  outbox_.clear();
  events_.push_back({WebViewEventType::kEnded, why});
}

}  // namespace koma::services::webview
