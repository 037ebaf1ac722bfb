// koma-webview-host: the player's web view, a program of its own so that GTK and the web engine
// never enter the player's process and a crash of either cannot take the game down.
//
//   koma-webview-host [--parent XID]
//
// It reads commands from its standard input and writes events to its standard output in the
// line protocol of services/webview/web_view_protocol.h. With --parent it lays its window into
// the player's X11 window XID as a child, so the page moves with the game window; without, it
// shows a borderless window kept above the others at the rectangle given. It shows only the page
// the "open" command names: a link that leads elsewhere is reported ("link URL") for the player
// to hand to the system's browser and is never followed here, and a local page (file://) reaches
// nothing on the network. It ends on "close", at the end of
// its input (the player went away) and when its window is destroyed.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "services/webview/web_view_protocol.h"

namespace {

namespace protocol = koma::services::webview;

// The discard port of this machine: nothing listens there, so a connection is refused at once.
constexpr const char* kNowhere = "http://127.0.0.1:9";

struct Host {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  unsigned long parent = 0;  // the player's X11 window, 0 for none
  std::string pageUrl;       // the one page this helper shows
  std::string pending;       // input bytes of a line still to come
};

void Send(const std::string& kind, const std::string& text) {
  const std::string line = protocol::EncodeMessage({kind, {text}}) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// The address without its fragment and query: the page itself, whatever it was handed.
std::string_view DocumentOf(std::string_view url) {
  const size_t cut = url.find_first_of("?#");
  return cut == std::string_view::npos ? url : url.substr(0, cut);
}

bool IsPage(const Host& host, std::string_view url) { return DocumentOf(url) == DocumentOf(host.pageUrl); }

void PlaceWindow(Host& host, int x, int y, int width, int height) {
  if (!host.window) return;
  width = width > 1 ? width : 1;
  height = height > 1 ? height : 1;
  gtk_window_resize(GTK_WINDOW(host.window), width, height);
  if (GdkWindow* own = gtk_widget_get_window(host.window); own && host.parent) {
    gdk_window_move_resize(own, x, y, width, height);
  } else {
    gtk_window_move(GTK_WINDOW(host.window), x, y);
  }
}

// Makes the realised window a child of the player's window; false when that window is gone.
bool AdoptIntoParent(Host& host, int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) return false;
  GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, host.parent);
  if (!parent) return false;
  gdk_window_reparent(gtk_widget_get_window(host.window), parent, x, y);
  g_object_unref(parent);
  return true;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && IsPage(host, url)) return FALSE;
  webkit_policy_decision_ignore(decision);
  if (webkit_navigation_action_is_user_gesture(action)) Send("link", url);
  return TRUE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  const char* uri = webkit_web_view_get_uri(view);
  if (event == WEBKIT_LOAD_STARTED) Send("started", uri ? uri : "");
  if (event == WEBKIT_LOAD_FINISHED) Send("loaded", uri ? uri : "");
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer) {
  Send("failed", std::string(uri ? uri : "") + ": " + (error ? error->message : "the page could not be loaded"));
  return FALSE;
}

void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) {
  Send("failed", "the web engine ended");
}

void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  char* text = jsc_value_to_string(value);
  Send("message", text ? text : "");
  g_free(text);
}

// A page of the game's own folder is plain local content: whatever it names on the network
// (a picture, a script, a form) goes to a proxy that is never there, so it reaches no one.
void KeepLocalPageOffTheNetwork(WebKitWebView* view) {
  WebKitWebContext* context = webkit_web_view_get_context(view);
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
  WebKitNetworkProxySettings* nowhere = webkit_network_proxy_settings_new(kNowhere, nullptr);
  webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, nowhere);
  webkit_network_proxy_settings_free(nowhere);
}

void CreateView(Host& host) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The page's script sends messages with window.webkit.messageHandlers.koma.postMessage(text).
  g_signal_connect(content, "script-message-received::koma", G_CALLBACK(OnScriptMessage), &host);
  webkit_user_content_manager_register_script_message_handler(content, "koma");
  host.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  g_object_unref(content);
  g_signal_connect(host.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &host);
  g_signal_connect(host.view, "load-changed", G_CALLBACK(OnLoadChanged), &host);
  g_signal_connect(host.view, "load-failed", G_CALLBACK(OnLoadFailed), &host);
  g_signal_connect(host.view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), &host);
  const GdkRGBA opaque = {1, 1, 1, 1};
  webkit_web_view_set_background_color(host.view, &opaque);
  if (std::string_view(host.pageUrl).starts_with("file://")) KeepLocalPageOffTheNetwork(host.view);
}

void CreateWindow(Host& host, int x, int y, int width, int height) {
  host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(host.window), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(host.window), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(host.window), TRUE);
  g_signal_connect(host.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  CreateView(host);
  gtk_container_add(GTK_CONTAINER(host.window), GTK_WIDGET(host.view));
  gtk_window_set_default_size(GTK_WINDOW(host.window), width > 1 ? width : 1, height > 1 ? height : 1);
  gtk_widget_realize(host.window);
  if (host.parent && !AdoptIntoParent(host, x, y)) host.parent = 0;
  PlaceWindow(host, x, y, width, height);
  gtk_widget_show_all(host.window);
}

bool ReadRect(const protocol::Message& m, size_t first, int rect[4]) {
  if (m.fields.size() < first + 4) return false;
  for (int i = 0; i < 4; ++i) rect[i] = std::atoi(m.fields[first + i].c_str());
  return true;
}

void Open(Host& host, const protocol::Message& m) {
  int rect[4];
  if (host.view || m.fields.empty() || !ReadRect(m, 1, rect)) return;
  host.pageUrl = m.fields[0];
  CreateWindow(host, rect[0], rect[1], rect[2], rect[3]);
  webkit_web_view_load_uri(host.view, host.pageUrl.c_str());
}

void Handle(Host& host, const protocol::Message& m) {
  int rect[4];
  if (m.kind == "open") {
    Open(host, m);
  } else if (m.kind == "rect" && ReadRect(m, 0, rect)) {
    PlaceWindow(host, rect[0], rect[1], rect[2], rect[3]);
  } else if (m.kind == "visible" && host.window && !m.fields.empty()) {
    gtk_widget_set_visible(host.window, m.fields[0] == "1");
  } else if (m.kind == "script" && host.view && !m.fields.empty()) {
    webkit_web_view_evaluate_javascript(host.view, m.fields[0].c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
  } else if (m.kind == "close") {
    gtk_main_quit();
  }
}

gboolean OnInput(GIOChannel* channel, GIOCondition condition, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  char bytes[4096];
  gsize got = 0;
  const GIOStatus status =
      (condition & G_IO_IN) ? g_io_channel_read_chars(channel, bytes, sizeof bytes, &got, nullptr) : G_IO_STATUS_EOF;
  host.pending.append(bytes, got);
  for (const std::string& line : protocol::TakeLines(host.pending))
    if (auto message = protocol::DecodeMessage(line)) Handle(host, *message);
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
    gtk_main_quit();
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// GTK, fontconfig and D-Bus keep their caches to the end of the program, which a sanitized build
// would report as leaks of ours: the helper is checked for memory errors, not for leaks. (A
// build without the sanitizers never calls this.)
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  Host host;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--parent") == 0) host.parent = std::strtoul(argv[++i], nullptr, 0);
  // A window inside an X11 window needs GDK's X11 backend, whatever the session prefers.
  if (host.parent) gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    Send("failed", "no display for the web view");
    return 1;
  }
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_channel_set_encoding(input, nullptr, nullptr);
  g_io_channel_set_buffered(input, FALSE);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, &host);
  gtk_main();
  g_io_channel_unref(input);
  return 0;
}
