// HelperWebView: the web view shown by our helper program, koma-webview-host
// (services/webview/host), started when the view is made and spoken to over a socket pair in
// the line protocol of web_view_protocol.h. The helper runs GTK and the web engine in its own
// process: if it crashes or cannot start, this object reports kEnded (after a kFailed saying
// why when it knows) and goes on accepting calls, which then do nothing.
//
// Starting it costs one posix_spawn and never waits on the helper; reading its events never
// blocks. Destroying the object asks the helper to close and ends it if it has not within a
// short grace time (a background thread reaps it, so the game never waits).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "services/webview/web_view.h"

namespace koma::services::webview {

class HelperWebView : public WebView {
 public:
  // `parentWindow`: the X11 window the page is laid into as a child, whose rectangles are the
  // view's. 0 for a window of the helper's own, kept above the others: its rectangles are then
  // offset by `windowOrigin`, where the game window lies on the screen, asked again at every
  // TakeEvents so that the view follows the game window when it moves.
  HelperWebView(const std::filesystem::path& helper, unsigned long parentWindow,
                std::function<PixelPoint()> windowOrigin = nullptr);
  ~HelperWebView() override;
  HelperWebView(const HelperWebView&) = delete;
  HelperWebView& operator=(const HelperWebView&) = delete;

  void Load(const std::string& url, PixelRect rect) override;
  void SetRect(PixelRect rect) override;
  void SetVisible(bool visible) override;
  void EvaluateScript(const std::string& script) override;
  std::vector<WebViewEvent> TakeEvents() override;

  pid_t helperPid() const { return pid_; }  // -1 once it has ended or when it never started
  // koma-webview-host beside the running program, where the build and the install put it.
  static std::filesystem::path DefaultHelper();

 private:
  void Send(const std::string& kind, const std::vector<std::string>& fields);
  PixelRect OnScreen(PixelRect rect) const;
  void FollowGameWindow();
  void Flush();
  void ReadAvailable();
  void ParseEvents();
  void Ended(const std::string& why);

  int socket_ = -1;
  pid_t pid_ = -1;
  std::function<PixelPoint()> windowOrigin_;
  PixelPoint origin_;   // where the game window was when the rectangle was last sent
  PixelRect rect_;      // the rectangle last asked for, in the game window
  std::string outbox_;  // commands the socket did not take yet
  std::string inbox_;   // the start of an event line still to come
  std::vector<WebViewEvent> events_;
};

}  // namespace koma::services::webview
