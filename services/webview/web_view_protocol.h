// The line protocol between the player and its web view helper (services/webview/host): one
// message a line, its kind and its fields separated by tabs, a tab, a line break or a backslash
// inside a field escaped with a backslash ("\t", "\n", "\\"). The player writes commands to the
// helper's standard input and reads events from its standard output.
//
// Commands: "open URL X Y W H" (show URL in the rectangle X, Y, W, H of the game window, in
// pixels), "rect X Y W H" (move and resize), "visible 1" or "visible 0" (show or hide the page,
// keeping it loaded), "script JS" (evaluate JS in the page), "close".
// Events: "started URL", "loaded URL", "failed TEXT", "message TEXT" (from the page's script),
// "link URL" (the page asked to leave for URL; the helper did not follow it).
// Plain C++ with no engine types, so the helper program can compile it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koma::services::webview {

struct Message {
  std::string kind;
  std::vector<std::string> fields;
};

// One line, without its line break.
std::string EncodeMessage(const Message& message);
// A line without its line break; nullopt for an empty line or a dangling escape.
std::optional<Message> DecodeMessage(std::string_view line);

// Splits complete lines off the front of `buffer` as bytes arrive from a pipe; what is left is
// the start of a line still to come.
std::vector<std::string> TakeLines(std::string& buffer);

}  // namespace koma::services::webview
