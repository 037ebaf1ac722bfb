// The in-app web view as the player sees it: a page shown over the game window in a rectangle
// of its pixels, a script evaluated in it, and what happened since last asked (started, loaded,
// failed, a message from the page's script, a link the page wanted to follow, the view ended).
// Destroying the object closes the view.
//
// Two kinds: HelperWebView (helper_web_view.h) shows the page through a helper program of
// ours; RecordingWebView (below) shows nothing and keeps what it was asked, for headless runs
// and tests. Which one a scene gets is the engine's WebViewMaker service, set by whoever made
// the platform; without it a scene gets a RecordingWebView.
//
// Main thread only; nothing calls back: the owner takes the events once a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace koma::services::webview {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

enum class WebViewEventType { kStarted, kLoaded, kFailed, kMessage, kLink, kEnded };

struct WebViewEvent {
  WebViewEventType type = WebViewEventType::kStarted;
  std::string text;  // the address, the error, the message or the link; empty for kEnded
};

class WebView {
 public:
  virtual ~WebView() = default;
  // Shows `url` in `rect`; a view shows one page in its life.
  virtual void Load(const std::string& url, PixelRect rect) = 0;
  virtual void SetRect(PixelRect rect) = 0;
  // Hides the page (still loaded) while something of the game must be seen where it lies.
  virtual void SetVisible(bool visible) = 0;
  virtual void EvaluateScript(const std::string& script) = 0;
  // The events since the last call, in the order they happened.
  virtual std::vector<WebViewEvent> TakeEvents() = 0;
};

// Shows nothing: keeps the address, the rectangle and the scripts it was handed.
class RecordingWebView : public WebView {
 public:
  void Load(const std::string& url, PixelRect where) override {
    loadedUrl = url;
    rect = where;
  }
  void SetRect(PixelRect where) override { rect = where; }
  void SetVisible(bool shown) override { visible = shown; }
  void EvaluateScript(const std::string& script) override { scripts.push_back(script); }
  std::vector<WebViewEvent> TakeEvents() override { return {}; }

  std::string loadedUrl;
  PixelRect rect;
  bool visible = true;
  std::vector<std::string> scripts;
};

// The engine service that makes the web views of a run.
struct WebViewMaker {
  std::function<std::unique_ptr<WebView>()> make;
};

}  // namespace koma::services::webview
