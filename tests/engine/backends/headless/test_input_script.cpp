// Input scripts: every step parses to what it says; every bad line is refused with its line.
#include <gtest/gtest.h>

#include "engine/backends/headless/input_script.h"

namespace koma::engine::headless {
namespace {

// "cut" as the player registers it, and an alias of each other kind of value.
ConditionAliases TestAliases() {
  // Each alias gives the field's name, its component type, the kind of value it accepts and the
  // label used in error messages. With an empty label the message quotes the alias instead, as in
  // "volume" must be a number.
  ConditionAliases aliases;
  aliases.Add("cut", {"cutNoNow", "", AliasValue::kWholeNumber, "the cut number"});
  aliases.Add("volume", {"volume", "AudioSource", AliasValue::kNumber, ""});
  aliases.Add("label", {"text", "", AliasValue::kText, "the label"});
  aliases.Add("playing", {"playing", "", AliasValue::kTrueOrFalse, ""});
  return aliases;
}

// Parses a script of a single line and returns its step. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value, so an empty script must be handled too: it
// gives a default step instead of an index past the end.
ScriptStep ParseOne(const std::string& line) {
  InputScript script;
  std::string error;
  EXPECT_TRUE(InputScript::Parse(line, "s.jsonl", TestAliases(), script, error)) << line << ": " << error;
  EXPECT_EQ(script.steps.size(), 1u) << line;
  return script.steps.empty() ? ScriptStep{} : script.steps[0];
}

TEST(InputScript, EveryStepParses) {
  struct Case {
    const char* line;
    StepKind kind;
    // The lambdas below capture nothing, so they convert to this plain function pointer and can
    // judge only the step they are given.
    void (*check)(const ScriptStep&);
  };
  // Steps share their fields: count serves "frames" and "exit", seconds serves "wait", "hold" and
  // the timeout of "until", and text holds paths, typed text and file names. Key and pad names
  // match in any case, as "escape" and "pad right trigger" show. Zero frames and an empty "type"
  // are valid.
  const Case cases[] = {
      {R"({"frames": 12})", StepKind::kFrames, [](const ScriptStep& s) { EXPECT_EQ(s.count, 12); }},
      {R"({"frames": 0})", StepKind::kFrames, [](const ScriptStep& s) { EXPECT_EQ(s.count, 0); }},
      {R"({"wait": 1.5})", StepKind::kWait, [](const ScriptStep& s) { EXPECT_EQ(s.seconds, 1.5); }},
      {R"({"key": "Return"})", StepKind::kKey, [](const ScriptStep& s) { EXPECT_EQ(s.key, Key::kReturn); }},
      {R"({"down": "Left Ctrl"})", StepKind::kDown, [](const ScriptStep& s) { EXPECT_EQ(s.key, Key::kLeftCtrl); }},
      {R"({"up": "escape"})", StepKind::kUp, [](const ScriptStep& s) { EXPECT_EQ(s.key, Key::kEscape); }},
      {R"({"key": "Pad A"})", StepKind::kKey,
       [](const ScriptStep& s) {
         // A step names either a key or a pad button. A pad name fills pad and leaves key at
         // kUnknown.
         EXPECT_EQ(s.pad, PadButton::kA);
         EXPECT_EQ(s.key, Key::kUnknown);
       }},
      {R"({"hold": "pad right trigger", "seconds": 2})", StepKind::kHold,
       [](const ScriptStep& s) { EXPECT_EQ(s.pad, PadButton::kRightTrigger); }},
      {R"({"hold": "Space", "seconds": 0.5})", StepKind::kHold,
       [](const ScriptStep& s) {
         EXPECT_EQ(s.key, Key::kSpace);
         EXPECT_EQ(s.seconds, 0.5);
       }},
      {R"({"click": "BtnDirectorBtm/BtnSave"})", StepKind::kClick,
       [](const ScriptStep& s) { EXPECT_EQ(s.text, "BtnDirectorBtm/BtnSave"); }},
      {R"({"right_click": "Panel"})", StepKind::kRightClick, [](const ScriptStep& s) { EXPECT_EQ(s.text, "Panel"); }},
      {R"({"click_xy": [960, 540.5]})", StepKind::kClickXY,
       [](const ScriptStep& s) {
         // 540.5 has an exact float value, so the point can be compared without a tolerance.
         EXPECT_EQ(s.point, (Vec2{960, 540.5f}));
       }},
      {R"({"wheel": -3})", StepKind::kWheel, [](const ScriptStep& s) { EXPECT_EQ(s.wheel, -3); }},
      {R"({"type": "名前 abc"})", StepKind::kType, [](const ScriptStep& s) { EXPECT_EQ(s.text, "名前 abc"); }},
      {R"({"type": ""})", StepKind::kType, [](const ScriptStep& s) { EXPECT_EQ(s.text, ""); }},
      {R"({"until": {"scene": "gamestart"}, "timeout": 20})", StepKind::kUntil,
       [](const ScriptStep& s) {
         // A timeout that is given replaces the default and is kept in seconds.
         EXPECT_EQ(s.condition.kind, Condition::Kind::kScene);
         EXPECT_EQ(s.condition.text, "gamestart");
         EXPECT_EQ(s.seconds, 20);
       }},
      {R"({"until": {"cut": 42}})", StepKind::kUntil,
       [](const ScriptStep& s) {
         // An alias becomes an ordinary field condition: "cut" is looked up and turned into the
         // field cutNoNow, while the alias itself is kept beside it. The whole number 42 is stored
         // as the double 42.0.
         EXPECT_EQ(s.condition.kind, Condition::Kind::kField);
         EXPECT_EQ(s.condition.alias, "cut");
         EXPECT_EQ(s.condition.field.component, "");
         EXPECT_EQ(s.condition.field.name, "cutNoNow");
         EXPECT_EQ(s.condition.field.equals, FieldValue(42.0));
         // Without "timeout" the step still gets a limit, the default one.
         EXPECT_EQ(s.seconds, kDefaultUntilTimeout);
       }},
      {R"({"timeout": 2, "until": {"log": "saved"}})", StepKind::kUntil,
       [](const ScriptStep& s) {
         // Here "timeout" stands before "until", so the order of the members must not matter.
         EXPECT_EQ(s.condition.kind, Condition::Kind::kLog);
         EXPECT_EQ(s.condition.text, "saved");
         EXPECT_EQ(s.seconds, 2);
       }},
      {R"({"screenshot": "title-1"})", StepKind::kScreenshot,
       [](const ScriptStep& s) { EXPECT_EQ(s.text, "title-1"); }},
      {R"({"report": "after save"})", StepKind::kReport, [](const ScriptStep& s) { EXPECT_EQ(s.text, "after save"); }},
      {R"({"quit": true})", StepKind::kQuit, [](const ScriptStep&) {}},
      {R"({"exit": 3})", StepKind::kExit, [](const ScriptStep& s) { EXPECT_EQ(s.count, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptStep step = ParseOne(c.line);
    EXPECT_EQ(step.kind, c.kind);
    c.check(step);
  }
}

TEST(InputScript, FieldConditionsParseInTheirOwnFormAndThroughAliases) {
  struct Case {
    const char* condition;
    const char* alias;
    const char* component;
    const char* name;
    FieldValue equals;
  };
  // The first four rows use the "field" form, which leaves alias empty, and the last four go
  // through TestAliases. Either way a number is held as a double, so 7 compares equal to 7.0,
  // while texts and true or false keep their own types. A component left out is the empty string.
  const Case cases[] = {
      {R"({"field": {"name": "cutNoNow", "equals": 7}})", "", "", "cutNoNow", 7.0},
      {R"({"field": {"component": "AudioSource", "name": "playing", "equals": false}})", "", "AudioSource", "playing",
       false},
      {R"({"field": {"equals": "done", "name": "text"}})", "", "", "text", std::string("done")},
      {R"({"field": {"name": "volume", "equals": 0.25}})", "", "", "volume", 0.25},
      {R"({"cut": -3})", "cut", "", "cutNoNow", -3.0},
      {R"({"volume": 0.5})", "volume", "AudioSource", "volume", 0.5},
      {R"({"label": "Start"})", "label", "", "text", std::string("Start")},
      {R"({"playing": true})", "playing", "", "playing", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    // Wraps the condition into a whole step, for example {"until": {"cut": -3}}.
    const ScriptStep step = ParseOne(std::string(R"({"until": )") + c.condition + "}");
    // The condition means nothing in another kind of step, so the checks below it are not run
    // then.
    ASSERT_EQ(step.kind, StepKind::kUntil);
    EXPECT_EQ(step.condition.kind, Condition::Kind::kField);
    EXPECT_EQ(step.condition.alias, c.alias);
    EXPECT_EQ(step.condition.field.component, c.component);
    EXPECT_EQ(step.condition.field.name, c.name);
    EXPECT_EQ(step.condition.field.equals, c.equals);
  }
}

TEST(InputScript, AnUnknownConditionListsTheFormsWithTheGamesAliases) {
  InputScript script;
  std::string error;
  // The message names the fixed forms first and then the aliases in alphabetical order: cut,
  // label, playing, volume. That is not the order in which TestAliases adds them. Each alias is
  // shown with a placeholder for its kind of value.
  EXPECT_FALSE(InputScript::Parse(R"({"until": {"frame": 3}})", "s.jsonl", TestAliases(), script, error));
  EXPECT_EQ(error,
            "s.jsonl:1: unknown condition \"frame\": \"until\" takes one of {\"scene\": NAME}, {\"log\": TEXT}, "
            "{\"field\": {\"component\": TYPE, \"name\": FIELD, \"equals\": VALUE}}, {\"cut\": N}, "
            "{\"label\": TEXT}, {\"playing\": true or false}, {\"volume\": NUMBER}");
  // Without aliases "cut" is no condition at all.
  EXPECT_FALSE(InputScript::Parse(R"({"until": {"cut": 3}})", "s.jsonl", {}, script, error));
  // rfind with position 0 can match only at the start, so this checks the beginning of the message
  // and leaves the list of forms open.
  EXPECT_EQ(error.rfind("s.jsonl:1: unknown condition \"cut\": ", 0), 0u) << error;
}

TEST(InputScript, KeepsLineNumbersAcrossBlankLines) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      InputScript::Parse("{\"frames\": 1}\n\n   \r\n{\"key\": \"A\"}\r\n{\"exit\": 0}", "in.jsonl", {}, script, error))
      << error;
  ASSERT_EQ(script.steps.size(), 3u);
  EXPECT_EQ(script.steps[0].line, 1);
  EXPECT_EQ(script.steps[1].line, 4);
  EXPECT_EQ(script.steps[2].line, 5);
  // A step stores only its line number, and the script supplies the file name.
  EXPECT_EQ(FormatSourcePos(script.Where(script.steps[1])), "in.jsonl:4");
  // The script still holds three steps from the parse above. An empty text is a valid script
  // without steps, and parsing it must replace the old ones rather than add to them.
  EXPECT_TRUE(InputScript::Parse("", "empty.jsonl", {}, script, error));
  EXPECT_TRUE(script.steps.empty());
}

// The rows cover broken JSON, steps that are unknown or doubled, members that don't belong to the
// step, values of the wrong type or range, and names that cannot be used. File names for
// "screenshot" and "report" must be plain: a parent folder, a slash or a leading dot is refused.
TEST(InputScript, BadLinesAreRefusedWithTheirLine) {
  struct Case {
    const char* line;
    // Only the start of the message is given, so a row can stop before details such as the JSON
    // column or an upper limit.
    const char* message;  // after "bad.jsonl:2: "
  };
  // Some numbers sit at the edges of their types. 18446744073709551615 is the largest unsigned
  // 64-bit value and must fail the range check, not wrap round to -1. The longer
  // 99999999999999999999 fits no 64-bit integer and is refused as not whole. 1e400 is beyond the
  // largest double, about 1.8e308. 2147483648 is one more than a signed 32-bit integer can hold.
  // Exit codes stop at 255, the most a POSIX process can report.
  const Case cases[] = {
      {R"({"frames": 1)", "not valid JSON: column "},
      {R"(frames 1)", "not valid JSON: column "},
      {R"([1, 2])", "a step is a JSON object such as {\"frames\": 10}"},
      {R"({})", "a step is a JSON object such as {\"frames\": 10}"},
      {R"({"jump": 1})", "unknown step \"jump\""},
      {R"({"seconds": 1})", "no step on this line, only \"seconds\""},
      {R"({"key": "Return", "frames": 2})", "one step per line: found "},
      {R"({"key": "Return", "seconds": 2})", "unexpected \"seconds\" in a \"key\" step"},
      {R"({"frames": -1})", "\"frames\" must be from 0 to "},
      {R"({"frames": 1.5})", "\"frames\" must be a whole number"},
      {R"({"frames": 99999999999999999999})", "\"frames\" must be a whole number"},
      {R"({"frames": 18446744073709551615})", "\"frames\" must be from 0 to "},
      {R"({"wait": -1})", "\"wait\" may not be negative"},
      {R"({"wait": "1"})", "\"wait\" must be a number"},
      {R"({"wait": 1e400})", "a number on this line is too large"},
      {R"({"click_xy": [-1e999, 0]})", "a number on this line is too large"},
      {R"({"key": "Hyper"})", "unknown key \"Hyper\""},
      {R"({"key": "Pad Z"})", "unknown pad button \"Pad Z\" (Pad A, Pad B, "},
      {R"({"key": 13})", "\"key\" takes a key name such as \"Return\""},
      {R"({"down": ""})", "\"down\" takes a key name such as \"Return\""},
      {R"({"hold": "A"})", "\"hold\" needs \"seconds\""},
      {R"({"hold": "A", "seconds": -2})", "\"seconds\" may not be negative"},
      {R"({"click": ""})", "\"click\" takes a UI path such as \"Panel/Button\""},
      {R"({"right_click": 5})", "\"right_click\" takes a UI path such as \"Panel/Button\""},
      {R"({"click_xy": [1]})", "\"click_xy\" takes [X, Y] in design units"},
      {R"({"click_xy": [1, "2"]})", "Y must be a number"},
      {R"({"wheel": null})", "\"wheel\" must be a number"},
      {R"({"type": 3})", "\"type\" takes a text"},
      {R"({"until": "title"})", "\"until\" takes one of"},
      {R"({"until": {"scene": "a", "cut": 1}})", "\"until\" takes one of"},
      {R"({"until": {"frame": 3}})", "unknown condition \"frame\""},
      {R"({"until": {"cut": "3"}})", "the cut number must be a whole number"},
      {R"({"until": {"scene": ""}})", "\"scene\" takes a scene name"},
      {R"({"until": {"scene": "a"}, "timeout": -1})", "\"timeout\" may not be negative"},
      {R"({"until": {"cut": 2.5}})", "the cut number must be a whole number"},
      {R"({"until": {"cut": 2147483648}})", "the cut number must be from "},
      {R"({"until": {"volume": "loud"}})", "\"volume\" must be a number"},
      {R"({"until": {"label": 3}})", "the label must be a text"},
      {R"({"until": {"playing": 1}})", "\"playing\" must be true or false"},
      {R"({"until": {"field": "cutNoNow"}})",
       "\"field\" takes {\"component\": TYPE, \"name\": FIELD, \"equals\": VALUE}"},
      {R"({"until": {"field": {"name": "cutNoNow"}}})", "\"field\" takes {"},
      {R"({"until": {"field": {"equals": 1}}})", "\"field\" takes {"},
      {R"({"until": {"field": {"name": "", "equals": 1}}})", "\"name\" takes a field name"},
      {R"({"until": {"field": {"name": "a", "equals": 1, "component": 2}}})", "\"component\" takes a component type"},
      {R"({"until": {"field": {"name": "a", "equals": null}}})", "\"equals\" takes a number, a text, true or false"},
      {R"({"until": {"field": {"name": "a", "equals": [1]}}})", "\"equals\" takes a number, a text, true or false"},
      {R"({"until": {"field": {"name": "a", "equals": 1, "type": "X"}}})",
       "unexpected \"type\" in a \"field\" condition"},
      {R"({"screenshot": "../escape"})", "\"screenshot\" takes a plain file name"},
      {R"({"report": "a/b"})", "\"report\" takes a plain file name"},
      {R"({"report": ".hidden"})", "\"report\" takes a plain file name"},
      {R"({"screenshot": ""})", "\"screenshot\" takes a file name"},
      {R"({"quit": false})", "\"quit\" takes true"},
      {R"({"exit": 256})", "\"exit\" must be from 0 to 255"},
      {R"({"exit": -1})", "\"exit\" must be from 0 to 255"},
  };
  for (const auto& c : cases) {
    // A new script and message for each row, so the last checks see only what this parse left.
    InputScript script;
    std::string error;
    const std::string text = std::string("{\"frames\": 1}\n") + c.line + "\n{\"frames\": 1}\n";
    EXPECT_FALSE(InputScript::Parse(text, "bad.jsonl", TestAliases(), script, error)) << c.line;
    const std::string expected = std::string("bad.jsonl:2: ") + c.message;
    // Cuts the message to the expected length, which makes this a comparison of beginnings. A
    // message that is too short is compared whole and fails.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.line;
    EXPECT_TRUE(script.steps.empty()) << "a refused script keeps no steps";
  }
}

TEST(InputScript, LoadNamesAFileThatCannotBeRead) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(InputScript::Load("/no/such/input.jsonl", {}, script, error));
  // The path stands without a line number, since no line was reached. The reason in brackets is
  // the system's own text for a missing file.
  EXPECT_EQ(error, "/no/such/input.jsonl: the input script cannot be read (No such file or directory)");
}

}  // namespace
}  // namespace koma::engine::headless
