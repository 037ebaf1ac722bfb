// SampleWebView: the policy page's copy, its address, its place over the window and its events.
#include "services/webview/sample_web_view.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/engine.h"

namespace koma::services::webview {
namespace {

constexpr std::string_view kPageExtension = ".html";
// The page's companions, copied before it so that the page finds them when it loads; a game
// may leave either out.
constexpr std::string_view kCompanionExtensions[] = {".jpg", ".js"};
// The message bridge is the helper's (services/webview/host/webview_host.cpp).
constexpr const char* kUserAgentScript = "window.webkit.messageHandlers.koma.postMessage('ua=' + navigator.userAgent);";

// The page's copies get a folder of their own in the data directory, so that a game folder cannot
// name a page whose companions would overwrite the player's files (the screenshots are .jpg).
constexpr const char* kCopiesFolder = "PolicyPage";
// game.ini's [game] policy_page, the page of a scene that names none.
constexpr const char* kPolicyPageSetting = "game.policy_page";

bool IsRemote(std::string_view url) { return url.starts_with("http"); }

std::string BlanksEscaped(std::string_view url) {
  std::string out;
  for (char c : url) out += c == ' ' ? std::string("%20") : std::string(1, c);
  return out;
}

// A file path as the path of a file:// address: every byte but the unreserved ones and '/'
// percent-encoded, so that a data directory with a blank, '#' or '?' in its name still works.
std::string FileUrl(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool ProgramOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::filesystem::path dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_regular_file(dir / program, ec)) return true;
  }
  return false;
}

}  // namespace

Margins PrivacyMargins(engine::IntSize screen) {
  const int w = screen.width, h = screen.height;
  const int ideaH = w * 9 / 16, ideaW = h * 16 / 9;
  int side = 0, band = 0;
  if (h < ideaH) side = (w - ideaW) / 2;
  if (w < ideaW) {
    side = 0;
    band = (h - ideaH) / 2;
  }
  return {side + 50, band + 100, side + 50, band + 200};
}

PixelRect RectInside(engine::IntSize screen, Margins m) {
  return {m.left, m.top, screen.width - m.left - m.right, screen.height - m.top - m.bottom};
}

void SampleWebView::Reflect(engine::FieldVisitor& v) {
  v.Field("Url", Url);
  v.Field("pageLanguage", pageLanguage);
}

void SampleWebView::ReportState(engine::FieldVisitor& v) {
  bool isShown = shown();
  v.Field("shown", isShown);
  v.Field("shownUrl", shownUrl_);
  const Margins m = PrivacyMargins(placedFor_);
  std::vector<int> margins{m.left, m.top, m.right, m.bottom};
  if (shown()) v.Field("margins", margins);
  if (shown()) v.Field("pageVisible", pageVisible_);
}

void SampleWebView::Awake() {
  if (!Url.empty()) return;
  const auto page = engine().settings.find(kPolicyPageSetting);
  if (page != engine().settings.end()) Url = page->second;
}

void SampleWebView::SetPrivacyShow(bool isShow) {
  if (isShow) DisplayPrivacy();
}

void SampleWebView::DisplayPrivacy() {
  if (view_) return;  // one view at a time: opened again, the notice keeps the page it shows
  if (IsRemote(Url)) {
    Show(BlanksEscaped(Url));
    return;
  }
  const std::string url = CopyLocalPage();
  if (!url.empty()) Show(url);
}

// The page and its companions in the data directory, where the view may read them; the page's
// address, or empty (and the reason logged) when the page itself cannot be copied.
std::string SampleWebView::CopyLocalPage() {
  if (!Url.ends_with(kPageExtension)) {
    engine().log.Write("CallOnError[" + Url + ": the policy page's name does not end in .html]");
    return {};
  }
  const std::string stem = Url.substr(0, Url.size() - kPageExtension.size());
  for (std::string_view extension : kCompanionExtensions) CopyOut(stem + std::string(extension));
  const std::optional<std::filesystem::path> page = CopyOut(Url);
  if (!page) return {};
  return FileUrl(*page) + (pageLanguage.empty() ? std::string() : "?lang=" + pageLanguage);
}

std::optional<std::filesystem::path> SampleWebView::CopyOut(const std::string& name) {
  const auto bytes = engine().assets().LoadBytes(name, engine::AssetKind::kAny);
  if (!bytes) {
    if (name == Url) engine().log.Write("CallOnError[" + name + ": the policy page is not in the game folder]");
    return std::nullopt;
  }
  const std::filesystem::path target = engine().paths().persistentDataPath / kCopiesFolder / name;
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (!engine::WriteFileAtomically(target,
                                   std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))) {
    engine().log.Write("CallOnError[" + target.string() + ": the policy page could not be copied]");
    return std::nullopt;
  }
  return std::filesystem::absolute(target, ec);  // a file:// address needs the whole path
}

void SampleWebView::Show(const std::string& url) {
  const WebViewMaker* maker = engine().service<WebViewMaker>();
  view_ = maker && maker->make ? maker->make() : std::make_unique<RecordingWebView>();
  placedFor_ = ScreenSize();
  shownUrl_ = url;
  pageVisible_ = true;
  view_->Load(url, RectInside(placedFor_, PrivacyMargins(placedFor_)));
}

void SampleWebView::CloseWebViewer() { view_.reset(); }

void SampleWebView::SetPageVisible(bool visible) {
  if (!view_ || visible == pageVisible_) return;
  pageVisible_ = visible;
  view_->SetVisible(visible);
}

void SampleWebView::OnDestroy() { CloseWebViewer(); }

void SampleWebView::Update() {
  if (!view_) return;
  FollowWindowSize();
  for (const WebViewEvent& event : view_->TakeEvents()) {
    Handle(event);
    if (!view_) return;
  }
}

void SampleWebView::Handle(const WebViewEvent& event) {
  switch (event.type) {
    case WebViewEventType::kStarted: engine().log.Write("CallOnStarted[" + event.text + "]"); break;
    case WebViewEventType::kLoaded:
      engine().log.Write("CallOnLoaded[" + event.text + "]");
      view_->EvaluateScript(kUserAgentScript);
      break;
    case WebViewEventType::kFailed: engine().log.Write("CallOnError[" + event.text + "]"); break;
    case WebViewEventType::kMessage: engine().log.Write("CallFromJS[" + event.text + "]"); break;
    case WebViewEventType::kLink: OpenLink(event.text); break;
    case WebViewEventType::kEnded:
      engine().log.Write("CallOnError[" + event.text + "]");
      view_.reset();
      break;
  }
}

// Only web addresses leave the game: a page of the game folder must not make the system open
// a local file or run a handler of another scheme.
void SampleWebView::OpenLink(const std::string& url) {
  const bool web = url.starts_with("https://") || url.starts_with("http://");
  if (web && ProgramOnPath("xdg-open")) {
    engine().app.OpenURL(url);
  } else {
    engine().log.Write("LinkRefused[" + url + "]");
  }
}

void SampleWebView::FollowWindowSize() {
  const engine::IntSize now = ScreenSize();
  if (now == placedFor_) return;
  placedFor_ = now;
  view_->SetRect(RectInside(now, PrivacyMargins(now)));
}

engine::IntSize SampleWebView::ScreenSize() const { return engine().app.screenSize(); }

}  // namespace koma::services::webview
