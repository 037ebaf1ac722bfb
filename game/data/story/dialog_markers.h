// The dialogue markers of the story script: a scene start, a timed pass (with its clearing and
// end forms) and a jump, each written as the whole dialogue text. Parsed in the director's order:
// scene, pass, jump. A marker whose number does not parse is no marker: the text is then shown
// as a line of dialogue, and the story tools report it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace koma::game {

inline constexpr std::string_view kSceneMarker = "SCENEINFO-";
inline constexpr std::string_view kPassMarker = "pass-";
inline constexpr std::string_view kJumpMarker = "-CutToGo";
inline constexpr std::string_view kVoiceSeparator = "#charvoi@";

struct SceneMarker {
  int sceneNo = 0;
  std::string sceneName;
  std::string picture;  // title picture in RsBGInfo
};
struct PassMarker {
  double passTime = 0;
  bool clearText = false;
};
struct EndMarker {};
struct JumpMarker {
  int targetCut = 0;
  std::string line;  // the line shown before the jump; may be empty
};
struct DialogueLine {};  // no marker: the text is read

using DialogMarker = std::variant<DialogueLine, SceneMarker, PassMarker, EndMarker, JumpMarker>;

// What the dialogue text `text` asks for.
DialogMarker ParseDialogMarker(std::string_view text);
// Why a text that looks like a marker is not one ("" when it is a well-formed marker or
// plain dialogue): the tools report these.
std::string MarkerProblem(std::string_view text);

// The text split at every `separator`, empty pieces kept.
std::vector<std::string> SplitAt(std::string_view text, char separator);
std::string WithoutLineBreaks(std::string_view text);
// The text on one line, as the backlog shows a dialogue: each run of line breaks becomes one
// space between words, and nothing beside a space already there or beside a character of the
// scripts written without spaces (Chinese, Japanese), so "hour.\nEvery" reads "hour. Every"
// and "金色に\n染まる" reads "金色に染まる".
std::string JoinedLines(std::string_view text);
// Whole-text decimal numbers (white space around them allowed); nothing when they do not parse.
std::optional<int> ParseDecimalInt(std::string_view text);
std::optional<double> ParseDecimalReal(std::string_view text);

}  // namespace koma::game
