// Parsing of the dialogue markers and the small text helpers they need.
#include "game/data/story/dialog_markers.h"

#include <charconv>
#include <cstdlib>

namespace koma::game {
namespace {

// Classifies a dialogue text as a scene, pass, end or jump marker, or as a plain line, and
// supplies the text and number helpers for that. Parse picks the parser by the marker the text
// contains, and the parser returns both a marker and a problem text. ParseDialogMarker and
// MarkerProblem each run that same parse and hand out one half, so their answers agree. The number
// parsers accept a text only as a whole, which is how a malformed marker is noticed. JoinedLines
// stands apart from the parsing and folds line breaks for display as running text. Nothing is
// stored between calls.
std::string_view Trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The parse of a text that contains a marker, or the reason it is not one.
struct Parsed {
  // Holds DialogueLine both for ordinary dialogue and for a malformed marker; only a non-empty
  // problem tells the two apart.
  DialogMarker marker;
  std::string problem;
};

Parsed ParseScene(std::string_view text) {
  // Pieces after the fourth are ignored, so the name and picture cannot contain a dash. A minus
  // sign before the number also splits, which leaves an empty number piece and a problem.
  auto pieces = SplitAt(text, '-');
  if (pieces.size() < 4)
    return {DialogueLine{}, "scene marker \"" + std::string(text) + "\" is not SCENEINFO-number-name-picture"};
  auto number = ParseDecimalInt(pieces[1]);
  if (!number)
    return {DialogueLine{},
            "scene marker \"" + std::string(text) + "\": scene number \"" + pieces[1] + "\" is not a decimal integer"};
  return {SceneMarker{*number, WithoutLineBreaks(pieces[2]), WithoutLineBreaks(pieces[3])}, ""};
}

Parsed ParsePass(std::string_view text) {
  // Tested first, so a text with "exit" ends the story even if it also holds "clear" or a time.
  if (Contains(text, "exit")) return {EndMarker{}, ""};
  bool clear = Contains(text, "clear");
  std::string_view rest = text;
  // The clearing suffix is cut by length, not by where "clear" stands: "1.5(clear)" after the
  // marker loses its last 7 characters and leaves "1.5".
  if (clear) rest = rest.size() >= 7 ? rest.substr(0, rest.size() - 7) : std::string_view();
  // The marker is cut from the front by length as well, so it has to open the text. Nothing left
  // over becomes an empty view, which ParseDecimalReal rejects.
  rest = rest.size() > kPassMarker.size() ? rest.substr(kPassMarker.size()) : std::string_view();
  auto seconds = ParseDecimalReal(rest);
  if (!seconds)
    return {DialogueLine{}, "pass marker \"" + std::string(text) + "\": pass time \"" + std::string(rest) +
                                "\" is not a decimal number" +
                                (clear ? " (a clearing pass ends in exactly 7 characters holding \"clear\")" : "")};
  return {PassMarker{*seconds, clear}, ""};
}

Parsed ParseJump(std::string_view text) {
  // Parse has already found the marker, so the position is valid. The target stands before it and
  // the label is everything after its first occurrence, possibly empty.
  auto at = text.find(kJumpMarker);
  auto target = ParseDecimalInt(text.substr(0, at));
  if (!target)
    return {DialogueLine{}, "jump marker \"" + std::string(text) + "\": target \"" + std::string(text.substr(0, at)) +
                                "\" is not a decimal cut number"};
  return {JumpMarker{*target, std::string(text.substr(at + kJumpMarker.size()))}, ""};
}

Parsed Parse(std::string_view text) {
  // The order decides when a text contains several markers: a scene marker wins over pass, and
  // pass over jump. A failed parse does not fall through to the next kind.
  if (Contains(text, kSceneMarker)) return ParseScene(text);
  if (Contains(text, kPassMarker)) return ParsePass(text);
  if (Contains(text, kJumpMarker)) return ParseJump(text);
  return {DialogueLine{}, ""};
}

}  // namespace

DialogMarker ParseDialogMarker(std::string_view text) { return Parse(text).marker; }
std::string MarkerProblem(std::string_view text) { return Parse(text).problem; }

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // Runs one step past the end so that the last piece is emitted too. Empty pieces are kept:
  // "a--b" gives "a", "" and "b", and an empty text gives one empty piece.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      pieces.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\n' && c != '\r') out += c;
  return out;
}

namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// The code point of the UTF-8 character that starts at `at` (0 for a malformed one).
char32_t CodePointAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
  // A character cut off by the end of the text counts as malformed, which keeps the loop below
  // from reading past it.
  if (length == 0 || at + size_t(length) > text.size()) return 0;
  if (length == 1) return lead;
  char32_t cp = lead & (0x7F >> (length + 1));
  for (int i = 1; i < length; ++i) cp = cp << 6 | (static_cast<unsigned char>(text[at + size_t(i)]) & 0x3F);
  return cp;
}

// The code point of the UTF-8 character that ends just before `end`.
char32_t CodePointBefore(std::string_view text, size_t end) {
  // Needs end above 0, or the subtraction wraps around. The loop then backs over continuation
  // bytes to the lead byte.
  size_t at = end - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return CodePointAt(text, at);
}

// Chinese and Japanese: their radicals, punctuation, kana, ideographs and full-width forms.
bool WrittenWithoutSpaces(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// 0x3000 is the ideographic space.
bool IsBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

}  // namespace

// Turns a run of breaks into at most one space: "one\r\n\ntwo" becomes "one two", while two lines
// of kana join directly.
std::string JoinedLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (!IsLineBreak(text[i])) {
      out += text[i++];
      continue;
    }
    size_t next = i;
    while (next < text.size() && IsLineBreak(text[next])) ++next;
    // Breaks at the start or end vanish without a space. The test also guarantees a character on
    // both sides for the two lookups.
    if (!out.empty() && next < text.size()) {
      const char32_t before = CodePointBefore(out, out.size()), after = CodePointAt(text, next);
      if (!IsBlank(before) && !IsBlank(after) && !WrittenWithoutSpaces(before) && !WrittenWithoutSpaces(after))
        out += ' ';
    }
    i = next;
  }
  return out;
}

std::optional<int> ParseDecimalInt(std::string_view text) {
  text = Trim(text);
  // from_chars reads a leading minus but not a plus, so one plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects a value outside the range of int, and trailing characters such as in "12a".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimalReal(std::string_view text) {
  text = Trim(text);
  // Digits with an optional sign, point and exponent; no hexadecimal, infinities or NaN.
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // At least one digit is required on either side of the point: "5." and ".5" pass, "." and "-" do
  // not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // strtod needs a terminating null, which a view does not guarantee.
  std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

}  // namespace koma::game
