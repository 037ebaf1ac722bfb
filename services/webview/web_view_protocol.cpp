// The web view helper's line protocol: escaping fields and splitting lines.
#include "services/webview/web_view_protocol.h"

namespace koma::services::webview {
namespace {

// Leaves no raw tab or line break in the output, so TakeLines can split on line breaks and
// DecodeMessage on tabs before either looks at escapes.
void AppendEscaped(std::string& out, std::string_view field) {
  for (char c : field) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string EncodeMessage(const Message& message) {
  std::string line;
  AppendEscaped(line, message.kind);
  for (const std::string& field : message.fields) {
    line += '\t';
    AppendEscaped(line, field);
  }
  return line;
}

std::optional<Message> DecodeMessage(std::string_view line) {
  if (line.empty()) return std::nullopt;
  // Starts with one empty part, so the kind below exists even when the line begins with a tab; a
  // trailing tab likewise yields an empty last field.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      parts.emplace_back();
    } else if (c != '\\') {
      parts.back() += c;
    } else if (++i == line.size()) {
      return std::nullopt;
    } else {
      // The increment above already consumed the escaped byte, so an escaped backslash followed by
      // "t" stays a backslash and a "t", not a tab.
      parts.back() += line[i] == 't' ? '\t' : line[i] == 'n' ? '\n' : line[i];
    }
  }
  Message message{std::move(parts.front()), {}};
  message.fields.assign(std::make_move_iterator(parts.begin() + 1), std::make_move_iterator(parts.end()));
  return message;
}

std::vector<std::string> TakeLines(std::string& buffer) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(buffer.substr(start, end - start));
  // With "ab\ncd" start ends at 3 and "cd" stays for the next call; without a line break it is 0
  // and nothing is erased.
  buffer.erase(0, start);
  return lines;
}

}  // namespace koma::services::webview
