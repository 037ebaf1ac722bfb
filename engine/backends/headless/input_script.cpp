// Parsing and checking input scripts, line by line.
#include "engine/backends/headless/input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/paths.h"

namespace koma::engine::headless {
namespace {

using Json = nlohmann::json;

// ParseLine reads this table from name to kind and StepName reads it back for messages, so a kind
// left out here can't be chosen by a script line and prints as "?".
constexpr auto kStepNames = MakeEnumNames<StepKind>({
    {StepKind::kFrames, "frames"},
    {StepKind::kWait, "wait"},
    {StepKind::kKey, "key"},
    {StepKind::kDown, "down"},
    {StepKind::kUp, "up"},
    {StepKind::kHold, "hold"},
    {StepKind::kClick, "click"},
    {StepKind::kRightClick, "right_click"},
    {StepKind::kClickXY, "click_xy"},
    {StepKind::kWheel, "wheel"},
    {StepKind::kType, "type"},
    {StepKind::kUntil, "until"},
    {StepKind::kScreenshot, "screenshot"},
    {StepKind::kReport, "report"},
    {StepKind::kQuit, "quit"},
    {StepKind::kExit, "exit"},
});

// The one other key a step may take beside its own.
constexpr auto kStepModifiers = MakeEnumNames<StepKind>({{StepKind::kHold, "seconds"}, {StepKind::kUntil, "timeout"}});

// Thrown inside one line's checks; caught once and turned into "FILE:LINE: message".
struct LineError {
  // Holds neither file nor line: Parse adds both, since the checks below only see one line's JSON.
  std::string message;
};

// For messages only: quotes inside the text are copied as they are, not escaped.
std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append(1, '"').append(s).append(1, '"');
  return out;
}

double Number(const Json& value, std::string_view what) {
  // The kind is tested first because get<double>() on a text or a boolean throws nlohmann's own
  // exception, which Parse doesn't catch; it catches LineError alone.
  if (!value.is_number() || !std::isfinite(value.get<double>()))
    throw LineError{std::string(what) + " must be a number"};
  return value.get<double>();
}

double Seconds(const Json& value, std::string_view what) {
  const double s = Number(value, what);
  if (s < 0) throw LineError{std::string(what) + " may not be negative"};
  return s;
}

// Both bounds are inclusive and must fit an int, since the result is cast to one; `max` may not be
// negative, as it is also compared unsigned. A number written with a fraction, even 10.0, is no
// whole number here.
int Integer(const Json& value, std::string_view what, int64_t min, int64_t max) {
  if (!value.is_number_integer()) throw LineError{std::string(what) + " must be a whole number"};
  // nlohmann keeps non-negative integers as uint64_t, and one above the int64_t range would wrap
  // when read as signed: 18446744073709551615 would become -1 and pass for an alias whose range
  // starts below zero. Comparing unsigned first catches it, and the signed read is then skipped.
  const bool tooLarge = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max);
  const int64_t n = tooLarge ? max : value.get<int64_t>();
  if (tooLarge || n < min || n > max)
    throw LineError{std::string(what) + " must be from " + std::to_string(min) + " to " + std::to_string(max)};
  return static_cast<int>(n);
}

// A text argument; `usage` says what the step takes when the value is not a (non-empty) text.
std::string Text(const Json& value, std::string_view usage, bool allowEmpty = false) {
  // The order matters: get_ref throws nlohmann's exception on a value that isn't a text. Refusing
  // empty texts also keeps {"log": ""} out, which would be found in every log line.
  if (!value.is_string() || (!allowEmpty && value.get_ref<const std::string&>().empty()))
    throw LineError{std::string(usage)};
  return value.get<std::string>();
}

// A key name, or a pad button's ("Pad A"): the pad's names all start so.
void ParseKey(const Json& value, std::string_view stepName, ScriptStep& step) {
  // Fills either step.key or step.pad. Key names are tried first, so a name known to both lists
  // means the key; the runner in turn looks at step.pad first and uses the key only when it is
  // empty.
  const std::string name = Text(value, Quoted(stepName) + " takes a key name such as \"Return\"");
  if (auto key = KeyFromName(name)) {
    step.key = *key;
    return;
  }
  if (auto pad = PadButtonFromName(name)) {
    step.pad = *pad;
    return;
  }
  constexpr std::string_view kPadPrefix = "pad ";
  // Only picks the better message. "PAD Q" has 5 characters and starts with "pad " once lowered,
  // so the error lists the pad buttons; "Pad" is too short and is reported as an unknown key. The
  // size test also keeps std::equal from reading past the end of the name, and the cast is needed
  // because tolower is undefined for negative chars.
  const bool padLike = name.size() > kPadPrefix.size() &&
                       std::equal(kPadPrefix.begin(), kPadPrefix.end(), name.begin(),
                                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  if (padLike) throw LineError{"unknown pad button " + Quoted(name) + " (" + PadButtonNames() + ")"};
  throw LineError{"unknown key " + Quoted(name)};
}

// Screenshots and reports are written into one folder: a name may not lead out of it.
std::string FileName(const Json& value, std::string_view step) {
  // The name comes without its extension: the runner appends ".png" or ".json" when it writes the
  // file.
  std::string name = Text(value, Quoted(step) + " takes a file name");
  if (!IsPlainFileName(name))
    throw LineError{Quoted(step) + " takes a plain file name (no folders, not starting with '.'): " + Quoted(name)};
  return name;
}

// The value an alias takes, as the list of conditions writes it.
std::string_view Placeholder(AliasValue value) {
  switch (value) {
    case AliasValue::kWholeNumber: return "N";
    case AliasValue::kNumber: return "NUMBER";
    case AliasValue::kText: return "TEXT";
    case AliasValue::kTrueOrFalse: return "true or false";
  }
  return "VALUE";
}

// The forms "until" takes, the game's aliases last.
std::string ConditionForms(const ConditionAliases& aliases) {
  // Built from the aliases at hand so that the message lists what this game accepts: an alias
  // "gold" taking a whole number adds `, {"gold": N}`.
  std::string forms =
      "\"until\" takes one of {\"scene\": NAME}, {\"log\": TEXT}, "
      "{\"field\": {\"component\": TYPE, \"name\": FIELD, \"equals\": VALUE}}";
  for (const auto& [name, alias] : aliases.entries())
    forms.append(", {").append(Quoted(name)).append(": ").append(Placeholder(alias.value)).append("}");
  return forms;
}

// The value of an alias, as the alias says it must be.
FieldValue AliasArgument(const Json& arg, const ConditionAlias& alias) {
  // Starts each error message below, so the user reads the alias's own word for its value.
  const std::string& what = alias.valueName;
  switch (alias.value) {
    case AliasValue::kWholeNumber:
      // FieldValue has no integer kind; a double holds every int exactly, so nothing is lost
      // before the comparison with the field.
      return static_cast<double>(Integer(arg, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    case AliasValue::kNumber: return Number(arg, what);
    case AliasValue::kText:
      // Text() isn't used here because an empty text is a valid value: a script may wait for a
      // field to become empty.
      if (!arg.is_string()) throw LineError{what + " must be a text"};
      return arg.get<std::string>();
    case AliasValue::kTrueOrFalse:
      if (!arg.is_boolean()) throw LineError{what + " must be true or false"};
      return arg.get<bool>();
  }
  return {};
}

// The value of the "field" form, of whichever kind the JSON value is.
FieldValue AnyFieldValue(const Json& value) {
  // The JSON kind decides which kind of field can match later: "equals": "5" waits for a text
  // field holding 5 and never matches a number field, and true never matches 1.
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() && std::isfinite(value.get<double>())) return value.get<double>();
  throw LineError{"\"equals\" takes a number, a text, true or false"};
}

FieldCondition ParseFieldCondition(const Json& arg) {
  static constexpr std::string_view kForm =
      "\"field\" takes {\"component\": TYPE, \"name\": FIELD, \"equals\": VALUE} (\"component\" may be left out)";
  // Both required members are checked up front, so the loop below only has to validate what is
  // there. Without "component" the name stays empty, which the runner takes as any component.
  if (!arg.is_object() || !arg.contains("name") || !arg.contains("equals")) throw LineError{std::string(kForm)};
  FieldCondition field;
  for (const auto& [key, value] : arg.items()) {
    if (key == "name") field.name = Text(value, "\"name\" takes a field name");
    else if (key == "equals") field.equals = AnyFieldValue(value);
    else if (key == "component")
      field.component = Text(value, "\"component\" takes a component type such as \"AudioSource\"");
    else throw LineError{"unexpected " + Quoted(key) + " in a \"field\" condition"};
  }
  return field;
}

Condition ParseCondition(const Json& value, const ConditionAliases& aliases) {
  // Exactly one member, so two conditions can't be combined in one step; the message then lists
  // every form.
  if (!value.is_object() || value.size() != 1) throw LineError{ConditionForms(aliases)};
  // The only member: its key and value, taken from an iterator that outlives them.
  const auto member = value.begin();
  const std::string name = member.key();
  const Json& arg = member.value();
  Condition c;
  if (name == "scene") {
    c.kind = Condition::Kind::kScene;
    c.text = Text(arg, "\"scene\" takes a scene name");
  } else if (name == "log") {
    c.kind = Condition::Kind::kLog;
    c.text = Text(arg, "\"log\" takes a text to look for");
  } else if (name == "field") {
    c.kind = Condition::Kind::kField;
    c.field = ParseFieldCondition(arg);
  } else if (const ConditionAlias* alias = aliases.Find(name)) {
    // Aliases come after the built-in names, so one registered as "scene", "log" or "field" is
    // never reached.
    c.kind = Condition::Kind::kField;
    c.alias = name;
    // An alias becomes an ordinary field condition here, so the runner evaluates both alike;
    // c.alias is kept only so that a timeout message can show the condition as it was written.
    c.field = {alias->component, alias->field, AliasArgument(arg, *alias)};
  } else {
    throw LineError{"unknown condition " + Quoted(name) + ": " + ConditionForms(aliases)};
  }
  return c;
}

// The step's argument is `arg`; `modifier` the value of its modifier key, if present.
void ParseArguments(ScriptStep& step, const Json& arg, const Json* modifier, const ConditionAliases& aliases) {
  const std::string_view name = StepName(step.kind);
  switch (step.kind) {
    // Zero is allowed: the runner passes such a step without letting a frame go by.
    case StepKind::kFrames: step.count = Integer(arg, "\"frames\"", 0, std::numeric_limits<int>::max()); break;
    case StepKind::kWait: step.seconds = Seconds(arg, "\"wait\""); break;
    case StepKind::kKey:
    case StepKind::kDown:
    case StepKind::kUp: ParseKey(arg, name, step); break;
    case StepKind::kHold:
      ParseKey(arg, name, step);
      // ParseLine has made sure that a modifier, if given, is the one this kind takes, but not
      // that it is there. Only "hold" insists on it.
      if (!modifier) throw LineError{"\"hold\" needs \"seconds\""};
      step.seconds = Seconds(*modifier, "\"seconds\"");
      break;
    case StepKind::kClick:
    case StepKind::kRightClick:
      step.text = Text(arg, Quoted(name) + " takes a UI path such as \"Panel/Button\"");
      break;
    case StepKind::kClickXY:
      if (!arg.is_array() || arg.size() != 2) throw LineError{"\"click_xy\" takes [X, Y] in design units"};
      step.point = {static_cast<float>(Number(arg[0], "X")), static_cast<float>(Number(arg[1], "Y"))};
      break;
    case StepKind::kWheel: step.wheel = static_cast<float>(Number(arg, "\"wheel\"")); break;
    // The one step whose text may be empty.
    case StepKind::kType: step.text = Text(arg, "\"type\" takes a text", true); break;
    case StepKind::kUntil:
      step.condition = ParseCondition(arg, aliases);
      // A timeout of 0 is valid: the condition is checked when the step starts and again at the
      // end of its first frame, and the step fails there if it still doesn't hold.
      step.seconds = modifier ? Seconds(*modifier, "\"timeout\"") : kDefaultUntilTimeout;
      break;
    case StepKind::kScreenshot:
    case StepKind::kReport: step.text = FileName(arg, name); break;
    case StepKind::kQuit:
      // JSON kinds aren't mixed in this comparison, so false, 1 and "true" are all refused.
      if (arg != Json(true)) throw LineError{"\"quit\" takes true"};
      break;
    // The range a POSIX process can hand to its parent as exit status.
    case StepKind::kExit: step.count = Integer(arg, "\"exit\"", 0, 255); break;
  }
}

// Finds the step's key first, then checks the remaining keys against it, so the order of keys on
// the line doesn't matter. nlohmann sorts an object's keys, so messages name them in that order:
// {"wait": 1, "key": "Return"} reports "key" and then "wait".
ScriptStep ParseLine(std::string_view line, const ConditionAliases& aliases) {
  Json object;
  try {
    object = Json::parse(line);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, "
    if (auto at = what.find("column "); at != std::string::npos) what = what.substr(at);
    throw LineError{"not valid JSON: " + what};
  } catch (const Json::out_of_range&) {
    // The reader refuses numbers beyond a double's range, such as 1e400.
    throw LineError{"a number on this line is too large"};
  }
  // Refusing an empty object here also lets the "no step" message below take the first key without
  // a test.
  if (!object.is_object() || object.empty()) throw LineError{"a step is a JSON object such as {\"frames\": 10}"};
  std::optional<StepKind> kind;
  for (const auto& [key, value] : object.items()) {
    const std::optional<StepKind> found = kStepNames.FromName(key);
    if (!found) continue;
    if (kind) throw LineError{"one step per line: found " + Quoted(StepName(*kind)) + " and " + Quoted(key)};
    kind = found;
  }
  if (!kind) {
    // A line of modifiers alone ("seconds", "timeout") or an empty key lacks its step; other keys are unknown.
    for (const auto& [key, value] : object.items())
      if (!key.empty() && !kStepModifiers.FromName(key)) throw LineError{"unknown step " + Quoted(key)};
    throw LineError{"no step on this line, only " + Quoted(object.begin().key())};
  }
  const std::string_view name = StepName(*kind);
  // Points into `object`, which must therefore stay alive and unchanged until ParseArguments has
  // read it.
  const Json* modifier = nullptr;
  for (const auto& [key, value] : object.items()) {
    if (key == name) continue;
    // Each kind has at most one modifier of its own: {"hold": "Return", "timeout": 3} fails here,
    // because "hold" takes "seconds".
    if (key != kStepModifiers.Name(*kind))
      throw LineError{"unexpected " + Quoted(key) + " in a " + Quoted(name) + " step"};
    modifier = &value;
  }
  ScriptStep step;
  step.kind = *kind;
  ParseArguments(step, object[std::string(name)], modifier, aliases);
  return step;
}

}  // namespace

std::string_view StepName(StepKind kind) { return kStepNames.Name(kind, "?"); }

bool InputScript::Parse(std::string_view text, const std::string& fileName, const ConditionAliases& aliases,
                        InputScript& out, std::string& error) {
  // Filled apart from `out`, which is assigned only after the last line has parsed: on failure the
  // caller's script is untouched.
  InputScript script;
  script.fileName = fileName;
  int lineNo = 0;
  for (size_t pos = 0; pos < text.size();) {
    ++lineNo;
    // Without a final newline, find returns npos and the end is clamped to the text's size; pos
    // then lands one past it and ends the loop. A newline at the very end starts no further line.
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Skipped lines have been counted already, so step.line matches what an editor shows. The '\r'
    // makes blank lines of files with Windows line ends count as blank; on other lines the JSON
    // parser skips it as white space.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    try {
      ScriptStep step = ParseLine(line, aliases);
      step.line = lineNo;
      script.steps.push_back(std::move(step));
    } catch (const LineError& e) {
      error = FormatSourceError({fileName, lineNo}, e.message);
      return false;
    }
  }
  out = std::move(script);
  return true;
}

bool InputScript::Load(const std::filesystem::path& file, const ConditionAliases& aliases, InputScript& out,
                       std::string& error) {
  // 64 MiB, or 67,108,864 bytes.
  static constexpr uint64_t kMaxScriptBytes = uint64_t{64} << 20;
  std::string why;
  auto bytes = ReadFileBytes(file, kMaxScriptBytes, &why);
  if (!bytes) {
    // No line number here, as nothing has been parsed; `why` continues the sentence begun by "the
    // input script".
    error = file.string() + ": the input script " + why;
    return false;
  }
  // The view points into `bytes`, which lives until Parse returns; the steps hold their own copies
  // of the texts.
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string(), aliases,
               out, error);
}

SourcePos InputScript::Where(const ScriptStep& step) const { return {fileName, step.line}; }

}  // namespace koma::engine::headless
