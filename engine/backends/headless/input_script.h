// Input scripts of headless runs: one JSON object per line, each one step, run in order.
//
//   {"frames": N}                 let N frames pass
//   {"wait": SEC}                 let SEC seconds of frame time pass
//   {"key": NAME}                 press a key for one frame ("Return", "Left Ctrl", ...)
//   {"down": NAME}, {"up": NAME}  press or release a key (one frame)
//   {"hold": NAME, "seconds": S}  hold a key down for S seconds
//                                 (each of these four takes a pad button too: "Pad A", ...)
//   {"click": PATH}, {"right_click": PATH}   click the UI object at that path of names
//   {"click_xy": [X, Y]}          click a point in design units
//   {"wheel": DY}                 turn the wheel for one frame
//   {"type": TEXT}                type text into the focused field (one frame)
//   {"until": CONDITION, "timeout": SEC}   wait until CONDITION holds, one of
//       {"scene": NAME}                 the current scene is NAME
//       {"log": TEXT}                   a log line holding TEXT was written
//       {"field": {"component": TYPE, "name": FIELD, "equals": VALUE}}
//                                       a component of type TYPE (any, without "component")
//                                       has a reflected field FIELD equal to VALUE (a number,
//                                       a text, true or false)
//       {ALIAS: VALUE}                  a field condition under a name the game registered
//                                       (condition_aliases.h)
//   {"screenshot": NAME}          draw the next frame and write NAME.png
//   {"report": NAME}              write the state report NAME.json
//   {"quit": true}                ask the game to quit (it may refuse)
//   {"exit": CODE}                end the run now with that exit code
//
// The whole script is parsed before a run starts, against the engine's condition aliases; the
// first bad line fails the parse with "FILE:LINE: message". Blank lines are skipped.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/backends/headless/condition_aliases.h"
#include "engine/core/keys.h"
#include "engine/core/math.h"
#include "engine/core/pad_buttons.h"
#include "engine/core/source_error.h"

namespace koma::engine::headless {

enum class StepKind {
  kFrames,
  kWait,
  kKey,
  kDown,
  kUp,
  kHold,
  kClick,
  kRightClick,
  kClickXY,
  kWheel,
  kType,
  kUntil,
  kScreenshot,
  kReport,
  kQuit,
  kExit,
};
std::string_view StepName(StepKind kind);  // the step's key in the script: "frames", "click_xy", ...

// What a field condition waits for. A number equals an int or double field of that value, and
// a float field of that value rounded to float.
using FieldValue = std::variant<double, std::string, bool>;

struct FieldCondition {
  std::string component;  // the component type holding the field; empty: any component
  std::string name;       // the field's reflected name
  FieldValue equals;
};

struct Condition {
  enum class Kind { kScene, kLog, kField } kind = Kind::kScene;
  std::string text;  // the scene name or the log text
  FieldCondition field;
  std::string alias;  // the alias a field condition was written with; empty: the "field" form
};

struct ScriptStep {
  StepKind kind = StepKind::kFrames;
  int line = 0;        // 1-based line of the script
  int count = 0;       // frames; the exit code
  double seconds = 0;  // wait; hold; the until timeout
  Key key = Key::kUnknown;
  std::optional<PadButton> pad;  // a pad button instead of the key
  std::string text;              // UI path; typed text; screenshot or report name
  Vec2 point;                    // click_xy
  float wheel = 0;
  Condition condition;  // until
};

// An until step without "timeout" gives up after this many seconds of frame time.
inline constexpr double kDefaultUntilTimeout = 60;

struct InputScript {
  std::string fileName;  // as given; prefixes every message about the script
  std::vector<ScriptStep> steps;

  // False with `error` = "FILE:LINE: message" on the first line that is not a valid step;
  // conditions may use the names in `aliases`.
  static bool Parse(std::string_view text, const std::string& fileName, const ConditionAliases& aliases,
                    InputScript& out, std::string& error);
  static bool Load(const std::filesystem::path& file, const ConditionAliases& aliases, InputScript& out,
                   std::string& error);

  // Where a step stands in the script, for messages at run time.
  SourcePos Where(const ScriptStep& step) const;
};

}  // namespace koma::engine::headless
