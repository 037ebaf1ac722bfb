// SampleWebView: the privacy policy page in the in-app web view, laid over the game window.
//
// `Url` (set in the scene, or else game.ini's [game] policy_page) names the page: a file of the
// game folder ending in ".html", which comes with an image and a script of the same name ending
// in ".jpg" and ".js", or a remote address ("http…"). DisplayPrivacy copies a local page and its
// companions from the game folder into the data directory's folder "PolicyPage", where they can
// overwrite nothing of the player's (a companion that is missing is skipped), and shows the copy,
// handing it `pageLanguage` in its address ("?lang=en"); CloseWebViewer closes the view.
//
// The view lies inside the centred 16:9 part of the window, 50 pixels from its sides, 100 from
// its top and 200 from its bottom (PrivacyMargins), recomputed whenever the window changes size.
// Its events are logged as "CallOnStarted[…]", "CallOnLoaded[…]", "CallOnError[…]" and
// "CallFromJS[…]"; once a page has loaded, a script in it sends the browser's user agent back
// as "ua=…". A link that leads away from the page opens in the system's browser when one is
// installed (xdg-open) and is otherwise refused with "LinkRefused[…]"; only web addresses are
// handed out. A view that ends by itself (its helper crashed) is logged and dropped, so the
// notice around it stays closable.
//
// The view comes from the engine's WebViewMaker service (services/webview/web_view.h), a
// RecordingWebView when there is none. Per-frame work only while a view is shown; main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "services/webview/web_view.h"

namespace koma::services::webview {

struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Margins&) const = default;
};

// The view's margins in a window of `screen` pixels.
Margins PrivacyMargins(engine::IntSize screen);
// The rectangle those margins leave.
PixelRect RectInside(engine::IntSize screen, Margins margins);

class SampleWebView : public engine::Component {
  KOMA_COMPONENT(SampleWebView)

 public:
  std::string Url;           // the policy page in the game folder, or a remote address
  std::string pageLanguage;  // handed to a local page as "?lang=…"; empty hands nothing

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void ReportState(engine::FieldVisitor& v) override;
  void Update() override;
  void OnDestroy() override;

  void SetPrivacyShow(bool isShow);
  void DisplayPrivacy();
  void CloseWebViewer();
  // Hides the page while a pop-up of the game lies over it, and shows it again.
  void SetPageVisible(bool visible);

  bool shown() const { return view_ != nullptr; }
  WebView* view() const { return view_.get(); }
  const std::string& shownUrl() const { return shownUrl_; }  // the address last loaded

 private:
  std::string CopyLocalPage();
  // Copies the game folder's file `name` into the copies' folder; the copy's whole path, or
  // nothing when the game folder has no such file or the copy could not be written (logged).
  std::optional<std::filesystem::path> CopyOut(const std::string& name);
  void Show(const std::string& url);
  void Handle(const WebViewEvent& event);
  void OpenLink(const std::string& url);
  void FollowWindowSize();
  engine::IntSize ScreenSize() const;  // the window's size in pixels

  std::unique_ptr<WebView> view_;
  std::string shownUrl_;
  engine::IntSize placedFor_;  // the window size the view's rectangle was computed for
  bool pageVisible_ = true;
};

}  // namespace koma::services::webview
