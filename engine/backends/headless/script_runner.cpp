// The input script's steps, frame by frame.
#include "engine/backends/headless/script_runner.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/state_report.h"

namespace koma::engine::headless {
namespace {

// Frame times add up with rounding errors (0.1 × 10 falls short of 1.0).
constexpr double kTimeEpsilon = 1e-9;

// Finds whether a field of the condition's name holds its value, over the fields it is shown.
class FieldMatcher : public FieldVisitor {
 public:
  // Keeps a reference, not a copy: the condition must outlive the matcher.
  explicit FieldMatcher(const FieldCondition& wanted) : wanted_(wanted) {}
  bool matched() const { return matched_; }
  void Field(std::string_view n, int& v) override {
    Check<double>(n, [&](double want) { return v == want; });
  }
  void Field(std::string_view n, float& v) override {
    // The wanted number is rounded to float first: 0.1 as a float, widened back to double, is not
    // the double 0.1, so a direct comparison would never match a field set to 0.1f.
    Check<double>(n, [&](double want) { return v == static_cast<float>(want); });
  }
  void Field(std::string_view n, double& v) override {
    Check<double>(n, [&](double want) { return v == want; });
  }
  void Field(std::string_view n, bool& v) override {
    Check<bool>(n, [&](bool want) { return v == want; });
  }
  void Field(std::string_view n, std::string& v) override {
    Check<std::string>(n, [&](const std::string& want) { return v == want; });
  }
  // FieldValue has no kind for these, so a condition naming such a field is never met by it.
  void Field(std::string_view, Vec2&) override {}
  void Field(std::string_view, Vec3&) override {}
  void Field(std::string_view, Color&) override {}
  void Field(std::string_view, Rect&) override {}
  void Field(std::string_view, std::vector<int>&) override {}
  void Field(std::string_view, std::vector<float>&) override {}
  void Field(std::string_view, std::vector<std::string>&) override {}

 private:
  // A value of another kind than the field's never equals it.
  template <class T, class Equal>
  void Check(std::string_view n, Equal equal) {
    // Null when the condition's value is of another kind than the field's.
    const T* want = std::get_if<T>(&wanted_.equals);
    // Once true it stays true: a later field of the same name with another value can't undo the
    // match. `equal` runs only when `want` is set.
    matched_ = matched_ || (n == wanted_.name && want && equal(*want));
  }

  const FieldCondition& wanted_;
  bool matched_ = false;
};

// One match anywhere is enough, whichever object holds the component. A component shows its fields
// through both Reflect and ReportState, so a condition may also name a value that is only
// reported. An empty component name skips the type test.
bool AnyComponentField(const Scene& scene, const FieldCondition& condition) {
  FieldMatcher matcher(condition);
  scene.ForEachObject([&](GameObject& object) {
    for (auto& c : object.components()) {
      // Leaves this object only; ForEachObject still goes on to the next ones, each of which
      // returns here at its first component.
      if (matcher.matched()) return;
      if (c->destroyed() || (!condition.component.empty() && condition.component != c->TypeName())) continue;
      c->Reflect(matcher);
      c->ReportState(matcher);
    }
  });
  return matcher.matched();
}

std::string ValueText(const FieldValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const std::string* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  // The shortest text that reads back as the same number: 12, 0.5, not 12.000000.
  char text[32];
  // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
  // no terminating zero, hence the end taken from result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, std::get<double>(value));
  return std::string(text, result.ptr);
}

std::string Describe(const Condition& c) {
  switch (c.kind) {
    case Condition::Kind::kScene: return "scene \"" + c.text + "\"";
    case Condition::Kind::kLog: return "log \"" + c.text + "\"";
    case Condition::Kind::kField: {
      const std::string value = ValueText(c.field.equals);
      // An alias is shown as the script wrote it, such as `gold 12`; the "field" form spells out
      // its parts, such as `field Wallet.gold = 12`.
      if (!c.alias.empty()) return c.alias + " " + value;
      return "field " + (c.field.component.empty() ? "" : c.field.component + ".") + c.field.name + " = " + value;
    }
  }
  return "";
}

std::string FormatSeconds(double s) {
  // A stream drops trailing zeros, giving 60 or 0.5, where std::to_string would give 60.000000.
  std::ostringstream out;
  out << s;
  return out.str();
}

// The steps that send both a press and a release, in different frames. "down" and "up" send only
// one of them and are handled as one-frame steps.
bool IsPress(StepKind kind) {
  return kind == StepKind::kKey || kind == StepKind::kHold || kind == StepKind::kClick ||
         kind == StepKind::kRightClick || kind == StepKind::kClickXY;
}

// A key step's key or pad button goes down or up.
void PressKey(Engine& engine, const ScriptStep& s, bool press) {
  // The pad button decides when it is set, since ParseKey then leaves s.key at kUnknown.
  if (s.pad) press ? engine.input.PadDown(*s.pad) : engine.input.PadUp(*s.pad);
  else press ? engine.input.KeyDown(s.key) : engine.input.KeyUp(s.key);
}

}  // namespace

ScriptRunner::ScriptRunner(InputScript script, std::filesystem::path outputFolder, ScreenshotWriter writeScreenshot)
    : script_(std::move(script)),
      outputFolder_(std::move(outputFolder)),
      writeScreenshot_(std::move(writeScreenshot)) {}

void ScriptRunner::Start(Engine& engine) {
  // Log lines are collected only for scripts that wait for one, so other runs don't pile them up.
  const bool waitsForLog = std::any_of(script_.steps.begin(), script_.steps.end(), [](const ScriptStep& s) {
    return s.kind == StepKind::kUntil && s.condition.kind == Condition::Kind::kLog;
  });
  // Added before the first step runs, so lines logged by the leading steps count too. The listener
  // holds `this`: the runner must stay in place for as long as the log may call it.
  if (waitsForLog) engine.log.AddListener([this](std::string_view line) { logLines_.emplace_back(line); });
  index_ = 0;
  RunStepsWithoutFrames(engine);
}

bool ScriptRunner::capturing() const { return !finished() && step().kind == StepKind::kScreenshot; }

// Reads the position from the current step, so it must be called before index_ moves on.
void ScriptRunner::Fail(Engine& engine, const std::string& message) {
  failed_ = true;
  engine.Fail(FormatSourceError(script_.Where(step()), message));
}

// Runs steps in a row until one needs a frame, the script ends or fails, or the app is quitting. A
// report between two waits thus costs no frame, and nothing after an exit step is entered once the
// app is quitting.
void ScriptRunner::RunStepsWithoutFrames(Engine& engine) {
  while (!failed_ && index_ < script_.steps.size() && !engine.app.quitting()) {
    if (!Enter(engine)) return;
    ++index_;
  }
  // failed_ matters here: a report that fails as the last step has also moved index_ to the end,
  // and must not be followed by a quit with 0.
  if (index_ >= script_.steps.size() && !failed_) engine.app.Quit(0);
}

void ScriptRunner::Next(Engine& engine) {
  ++index_;
  RunStepsWithoutFrames(engine);
}

// True means the step is already complete and the next may start at once; false leaves it current
// for BeginFrame and EndFrame. The per-step state is reset first, since one set of members serves
// every step in turn.
bool ScriptRunner::Enter(Engine& engine) {
  const ScriptStep& s = step();
  startedAt_ = engine.time.unscaledTime;
  framesDone_ = 0;
  releasing_ = false;
  switch (s.kind) {
    case StepKind::kFrames: return s.count == 0;
    case StepKind::kWait: return s.seconds <= kTimeEpsilon;
    // A condition that already holds takes no frame, so its timeout never comes into play.
    case StepKind::kUntil: return ConditionHolds(engine);
    case StepKind::kReport: {
      std::string error;
      if (!WriteStateReport(engine, outputFolder_ / (s.text + ".json"), error)) Fail(engine, error);
      // True after a failure as well: failed_ is what stops the loop in RunStepsWithoutFrames.
      return true;
    }
    // The game may refuse, and the script then carries on with the next step.
    case StepKind::kQuit: engine.app.RequestQuit(); return true;
    case StepKind::kExit: engine.app.Quit(s.count); return true;
    default: return false;
  }
}

void ScriptRunner::PressOrRelease(Engine& engine, bool press) {
  const ScriptStep& s = step();
  if (s.kind == StepKind::kKey || s.kind == StepKind::kHold) return PressKey(engine, s, press);
  const MouseButton button = s.kind == StepKind::kRightClick ? MouseButton::kRight : MouseButton::kLeft;
  if (press) {
    if (s.kind == StepKind::kClickXY) {
      clickAt_ = s.point;
    } else {
      // Located at the press, in the scene as the last frame left it.
      auto at = engine.locateUiObject ? engine.locateUiObject(s.text) : std::nullopt;
      // Nothing has been sent to the input yet, so a failed click leaves no button down.
      if (!at) return Fail(engine, std::string(StepName(s.kind)) + " \"" + s.text + "\": no such UI object");
      clickAt_ = *at;
    }
    engine.input.Pointer(clickAt_);
    engine.input.MouseDown(button);
  } else {
    // The release goes to the point of the press, even if the object has moved or gone since.
    engine.input.Pointer(clickAt_);
    engine.input.MouseUp(button);
  }
}

void ScriptRunner::BeginFrame(Engine& engine) {
  if (finished()) return;
  const ScriptStep& s = step();
  // A press goes out in the step's first frame and the release once EndFrame has set releasing_;
  // the frames between, as in a long hold, send nothing.
  if (IsPress(s.kind)) {
    if (releasing_) PressOrRelease(engine, false);
    else if (framesDone_ == 0) PressOrRelease(engine, true);
    return;
  }
  switch (s.kind) {
    case StepKind::kDown: PressKey(engine, s, true); break;
    case StepKind::kUp: PressKey(engine, s, false); break;
    case StepKind::kWheel: engine.input.Wheel(s.wheel); break;
    case StepKind::kType: engine.input.Text(s.text); break;
    default: break;
  }
}

void ScriptRunner::EndFrame(Engine& engine) {
  if (finished()) return;
  const ScriptStep& s = step();
  ++framesDone_;
  const double elapsed = engine.time.unscaledTime - startedAt_ + kTimeEpsilon;
  bool done = false;
  switch (s.kind) {
    case StepKind::kFrames: done = framesDone_ >= s.count; break;
    case StepKind::kWait: done = elapsed >= s.seconds; break;
    case StepKind::kScreenshot: {
      std::error_code ec;
      std::filesystem::create_directories(outputFolder_, ec);
      std::string error;
      // Returning without Next keeps the failing step current. A missing writer, or one that gives
      // no reason, is reported as "nothing was drawn".
      if (!writeScreenshot_ || !writeScreenshot_(outputFolder_ / (s.text + ".png"), error))
        return Fail(engine, "screenshot: " + (error.empty() ? std::string("nothing was drawn") : error));
      done = true;
      break;
    }
    case StepKind::kUntil:
      // Tested before the time limit, so a condition that comes true in the very frame the timeout
      // runs out still counts.
      if (ConditionHolds(engine)) done = true;
      else if (elapsed >= s.seconds)
        return Fail(engine, "until " + Describe(s.condition) + ": timed out after " + FormatSeconds(s.seconds) + " s");
      break;
    default:
      // Presses pass through two stages. Key and click steps have seconds = 0, so their first
      // frame already sets releasing_ and the second ends the step. With frames of 0.1 s, a hold
      // of 0.5 s sets it after the fifth frame, sends the release in the sixth and is done at that
      // frame's end.
      if (!IsPress(s.kind)) done = true;  // down, up, wheel, type: one frame
      else if (releasing_) done = true;
      else if (elapsed >= s.seconds) releasing_ = true;
      break;
  }
  // Steps that need no frame run right here, so the next BeginFrame already finds a step that
  // does.
  if (done) Next(engine);
}

// Not a plain query: a log condition that holds uses up lines, so a true result must be acted on,
// as asking again looks for a further line.
bool ScriptRunner::ConditionHolds(Engine& engine) {
  const Condition& c = step().condition;
  switch (c.kind) {
    case Condition::Kind::kScene: return engine.scene() && engine.scene()->name() == c.text;
    case Condition::Kind::kField: return engine.scene() && AnyComponentField(*engine.scene(), c.field);
    case Condition::Kind::kLog: {
      // Each line satisfies one condition, so waiting twice for a text waits for two lines.
      auto it = std::find_if(logLines_.begin() + static_cast<long>(logLinesUsed_), logLines_.end(),
                             [&](const std::string& line) { return line.find(c.text) != std::string::npos; });
      // logLinesUsed_ stays as it was, so the next frame searches the same lines again along with
      // new ones.
      if (it == logLines_.end()) return false;
      // Uses up the lines before the match too. With the lines a, b, a, a wait for "a" sets this
      // to 1 and a second one to 3; a wait for "b" after that needs a new line.
      logLinesUsed_ = static_cast<size_t>(it - logLines_.begin()) + 1;
      return true;
    }
  }
  return false;
}

}  // namespace koma::engine::headless
