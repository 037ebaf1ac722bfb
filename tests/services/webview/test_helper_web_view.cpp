// HelperWebView with the real helper program on a virtual display: a local page loads, a script
// runs in it and its message comes back; the page lies in its rectangle and can be hidden and
// shown again, and a window of its own follows the game window; the page cannot be navigated away from; a helper that
// is killed is reported and leaves the view harmless; closing the view ends the helper. Without
// Xvfb or the helper (no WebKitGTK at build time) these skip; a missing helper is reported.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "services/webview/helper_web_view.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

namespace koma::services::webview {
namespace {

const std::filesystem::path kHelper = std::filesystem::path(KOMA_BINARY_DIR) / "koma-webview-host";
// How long a step of the web engine may take on a loaded machine before the test gives up.
constexpr auto kPatience = std::chrono::seconds(60);

// The events until one of `type` arrives (included), or all there were when patience ran out.
std::vector<WebViewEvent> EventsUntil(WebView& view, WebViewEventType type) {
  std::vector<WebViewEvent> seen;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    for (WebViewEvent& e : view.TakeEvents()) {
      seen.push_back(std::move(e));
      if (seen.back().type == type) return seen;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return seen;
}

bool EndsWith(const std::vector<WebViewEvent>& events, WebViewEventType type) {
  return !events.empty() && events.back().type == type;
}

bool Ended(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (kill(pid, 0) != 0) return true;  // reaped: gone
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(HelperWebView, AHelperThatCannotStartIsReportedAndTheViewStaysHarmless) {
  HelperWebView view("/nonexistent/koma-webview-host", 0);
  view.Load("file:///nowhere.html", {0, 0, 10, 10});
  view.EvaluateScript("1");
  const std::vector<WebViewEvent> events = view.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, WebViewEventType::kEnded);
  EXPECT_NE(events[0].text.find("could not start"), std::string::npos) << events[0].text;
  EXPECT_EQ(view.helperPid(), -1);
}

class HelperOnADisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kHelper)) GTEST_SKIP() << "the web view helper was not built (no WebKitGTK 4.1)";
    if (!display.available()) GTEST_SKIP() << display.why();
    setenv("DISPLAY", display.name().c_str(), 1);
    page = dir.Write("policy.html",
                     "<html><body><h1>Policy</h1><a id='away' href='https://example.org/'>away</a></body></html>");
  }
  std::string PageUrl() const { return "file://" + page.string(); }

  koma::testing::VirtualDisplay display{"1280x720x24"};
  koma::testing::TempDir dir;
  std::filesystem::path page;
};

TEST_F(HelperOnADisplay, ALocalPageLoadsAndAScriptInItSendsAMessageBack) {
  HelperWebView view(kHelper, 0);
  view.Load(PageUrl(), {50, 100, 1180, 420});
  const std::vector<WebViewEvent> loading = EventsUntil(view, WebViewEventType::kLoaded);
  ASSERT_TRUE(EndsWith(loading, WebViewEventType::kLoaded));
  EXPECT_EQ(loading.front().type, WebViewEventType::kStarted);
  EXPECT_EQ(loading.front().text, PageUrl());
  view.EvaluateScript("window.webkit.messageHandlers.koma.postMessage('ua=' + navigator.userAgent);");
  const std::vector<WebViewEvent> answer = EventsUntil(view, WebViewEventType::kMessage);
  ASSERT_TRUE(EndsWith(answer, WebViewEventType::kMessage));
  EXPECT_TRUE(answer.back().text.starts_with("ua=Mozilla/")) << answer.back().text;
}

TEST_F(HelperOnADisplay, ThePageCannotLeadTheViewAway) {
  HelperWebView view(kHelper, 0);
  view.Load(PageUrl(), {0, 0, 640, 480});
  ASSERT_TRUE(EndsWith(EventsUntil(view, WebViewEventType::kLoaded), WebViewEventType::kLoaded));
  view.EvaluateScript("window.location.href = 'https://example.org/elsewhere';");
  view.EvaluateScript(
      "setTimeout(function () { window.webkit.messageHandlers.koma.postMessage(location.href); }, 200);");
  const std::vector<WebViewEvent> after = EventsUntil(view, WebViewEventType::kMessage);
  ASSERT_TRUE(EndsWith(after, WebViewEventType::kMessage));
  EXPECT_EQ(after.back().text, PageUrl());
  for (const WebViewEvent& e : after) EXPECT_NE(e.type, WebViewEventType::kStarted) << e.text;
}

// The page is white on the black screen of the display.
bool White(const engine::DecodedImage& image, int x, int y) {
  const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
  return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

// A message asked for after a command comes back once the helper has done that command.
void RoundTrip(WebView& view) {
  view.EvaluateScript("window.webkit.messageHandlers.koma.postMessage('done');");
  EventsUntil(view, WebViewEventType::kMessage);
}

TEST_F(HelperOnADisplay, TheViewLiesInItsRectangleCanBeHiddenShownAndMoved) {
  if (!koma::testing::VirtualDisplay::CanGrab()) GTEST_SKIP() << "no ffmpeg with its X11 grabber";
  HelperWebView view(kHelper, 0);
  view.Load(PageUrl(), {200, 100, 600, 400});
  ASSERT_TRUE(EndsWith(EventsUntil(view, WebViewEventType::kLoaded), WebViewEventType::kLoaded));
  RoundTrip(view);
  engine::DecodedImage shown, hidden, again, moved;
  ASSERT_TRUE(display.Grab(dir.path() / "shown.png", shown));
  EXPECT_TRUE(White(shown, 500, 450));   // inside the rectangle, below the page's heading
  EXPECT_FALSE(White(shown, 150, 450));  // left of it
  EXPECT_FALSE(White(shown, 500, 550));  // below it
  view.SetVisible(false);
  RoundTrip(view);
  ASSERT_TRUE(display.Grab(dir.path() / "hidden.png", hidden));
  EXPECT_FALSE(White(hidden, 500, 450));
  view.SetVisible(true);
  RoundTrip(view);
  ASSERT_TRUE(display.Grab(dir.path() / "again.png", again));
  EXPECT_TRUE(White(again, 500, 450));
  view.SetRect({900, 300, 300, 300});  // as when the game window changes size
  RoundTrip(view);
  ASSERT_TRUE(display.Grab(dir.path() / "moved.png", moved));
  EXPECT_FALSE(White(moved, 500, 450));
  EXPECT_TRUE(White(moved, 1050, 550));
}

// Without a game window to be a child of, the helper's own window is placed where the game
// window lies on the screen and follows it when it moves.
TEST_F(HelperOnADisplay, AWindowOfItsOwnFollowsTheGameWindow) {
  if (!koma::testing::VirtualDisplay::CanGrab()) GTEST_SKIP() << "no ffmpeg with its X11 grabber";
  PixelPoint gameWindow{100, 0};
  HelperWebView view(kHelper, 0, [&gameWindow] { return gameWindow; });
  view.Load(PageUrl(), {200, 100, 300, 300});  // on the screen: 300, 100 to 600, 400
  ASSERT_TRUE(EndsWith(EventsUntil(view, WebViewEventType::kLoaded), WebViewEventType::kLoaded));
  RoundTrip(view);
  engine::DecodedImage before, after;
  ASSERT_TRUE(display.Grab(dir.path() / "before.png", before));
  EXPECT_TRUE(White(before, 450, 300));
  EXPECT_FALSE(White(before, 250, 300));
  gameWindow = {600, 300};  // on the screen now: 800, 400 to 1100, 700
  RoundTrip(view);
  ASSERT_TRUE(display.Grab(dir.path() / "after.png", after));
  EXPECT_FALSE(White(after, 450, 300));
  EXPECT_TRUE(White(after, 950, 600));
}

// A listening socket on this machine that counts who came.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    bind(fd_, reinterpret_cast<sockaddr*>(&at), size);
    listen(fd_, 8);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
  }
  ~Listener() { close(fd_); }
  int port() const { return port_; }
  bool Visited() const {
    const int visitor = accept(fd_, nullptr, nullptr);
    if (visitor >= 0) close(visitor);
    return visitor >= 0;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST_F(HelperOnADisplay, ALocalPageReachesNothingOnTheNetwork) {
  Listener server;
  const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  page = dir.Write("calls.html", "<html><body><img src='" + address + "p.png'><script src='" + address +
                                     "s.js'></script></body></html>");
  HelperWebView view(kHelper, 0);
  view.Load(PageUrl(), {0, 0, 640, 480});
  ASSERT_TRUE(EndsWith(EventsUntil(view, WebViewEventType::kLoaded), WebViewEventType::kLoaded));
  view.EvaluateScript("fetch('" + address +
                      "f').catch(function () {}).finally(function () {"
                      " window.webkit.messageHandlers.koma.postMessage('fetched'); });");
  const std::vector<WebViewEvent> after = EventsUntil(view, WebViewEventType::kMessage);
  ASSERT_TRUE(EndsWith(after, WebViewEventType::kMessage));
  EXPECT_EQ(after.back().text, "fetched");
  EXPECT_FALSE(server.Visited());
}

TEST_F(HelperOnADisplay, AKilledHelperIsReportedAndTheViewStaysHarmless) {
  HelperWebView view(kHelper, 0);
  view.Load(PageUrl(), {0, 0, 640, 480});
  ASSERT_TRUE(EndsWith(EventsUntil(view, WebViewEventType::kLoaded), WebViewEventType::kLoaded));
  const pid_t pid = view.helperPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGKILL);
  const std::vector<WebViewEvent> after = EventsUntil(view, WebViewEventType::kEnded);
  EXPECT_TRUE(EndsWith(after, WebViewEventType::kEnded));
  view.SetRect({1, 2, 3, 4});
  view.EvaluateScript("1");
  EXPECT_TRUE(view.TakeEvents().empty());
  EXPECT_TRUE(Ended(pid));
}

TEST_F(HelperOnADisplay, ClosingTheViewEndsTheHelper) {
  pid_t pid = -1;
  {
    HelperWebView view(kHelper, 0);
    view.Load(PageUrl(), {0, 0, 640, 480});
    ASSERT_TRUE(EndsWith(EventsUntil(view, WebViewEventType::kLoaded), WebViewEventType::kLoaded));
    pid = view.helperPid();
  }
  EXPECT_TRUE(Ended(pid));
}

}  // namespace
}  // namespace koma::services::webview
