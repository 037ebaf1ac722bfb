// The script runner: which frames each step's input lands in, waits, conditions, reports,
// quitting, and the failures that end a run with the step's line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "tests/engine/backends/headless/headless_test_support.h"

namespace koma::engine::headless {
namespace {

using testing::FrameInput;
using testing::HeadlessRun;
using testing::InputRecorder;
using Frames = std::vector<long>;
using koma::testing::Playthrough;

TEST(ScriptRunner, KeyStepsPressHoldAndRelease) {
  struct Case {
    Playthrough script;
    Frames held, pressed, released;
    long lastFrame;
  };
  const Case cases[] = {
      // Pressed for one frame, released in the next; the next step starts after that.
      {Playthrough().Frames(1).Key("Return").Frames(1), {2}, {2}, {3}, 4},
      // 0.5 s of 0.25 s frames: held two frames, released in the third.
      {Playthrough().Hold("Return", 0.5), {1, 2}, {1}, {3}, 3},
      {Playthrough().Down("Return").Frames(2).Up("Return"), {1, 2, 3}, {1}, {4}, 4},
      // A key that is not the recorder's leaves it alone.
      {Playthrough().Key("A"), {}, {}, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script.Script());
    HeadlessRun run;
    ASSERT_TRUE(run.Prepare(c.script)) << run.error;
    InputRecorder* rec = run.RecorderScene();
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.held; }), c.held);
    EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.pressed; }), c.pressed);
    EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.released; }), c.released);
    EXPECT_EQ(run.engine->time.frameCount, c.lastFrame);
  }
}

TEST(ScriptRunner, ClicksMoveThePointerAndPressForOneFrame) {
  HeadlessRun run;
  ASSERT_TRUE(run.Prepare(Playthrough().Click("Panel/Ok").RightClick("Panel/Ok").ClickAt(10, 20)));
  InputRecorder* rec = run.RecorderScene();
  std::vector<std::string> asked;
  run.engine->locateUiObject = [&](std::string_view path) -> std::optional<Vec2> {
    asked.emplace_back(path);
    return Vec2{960, 540};
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"Panel/Ok", "Panel/Ok"}));  // once per click, at the press
  EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.leftDown; }), (Frames{1, 5}));
  EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.left; }), (Frames{1, 5}));
  EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.leftUp; }), (Frames{2, 6}));
  EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.rightDown; }), (Frames{3}));
  EXPECT_EQ(rec->FramesWhere([](const FrameInput& f) { return f.rightUp; }), (Frames{4}));
  ASSERT_EQ(rec->frames.size(), 6u);
  EXPECT_EQ(rec->frames[0].pointer, (Vec2{960, 540}));
  EXPECT_EQ(rec->frames[5].pointer, (Vec2{10, 20}));
}

TEST(ScriptRunner, WheelAndTextLastOneFrame) {
  HeadlessRun run;
  ASSERT_TRUE(run.Prepare(Playthrough().Wheel(-2).Type("名前").Frames(1)));
  InputRecorder* rec = run.RecorderScene();
  EXPECT_EQ(run.Run(), 0);
  ASSERT_EQ(rec->frames.size(), 3u);
  EXPECT_EQ(rec->frames[0].wheel, -2);
  EXPECT_EQ(rec->frames[1].wheel, 0);
  EXPECT_EQ(rec->frames[1].typed, "名前");
  EXPECT_EQ(rec->frames[2].typed, "");
}

TEST(ScriptRunner, WaitsCountFrameTimeWithoutRoundingShort) {
  struct Case {
    Playthrough script;
    double dt;
    long frames;
  };
  const Case cases[] = {
      {Playthrough().Wait(1), 0.25, 4},
      {Playthrough().Wait(1), 0.1, 10},  // 0.1 added ten times falls just short of 1.0
      {Playthrough().Wait(1), 1.0 / 60, 60},
      {Playthrough().Wait(0.3), 0.25, 2},
      {Playthrough().Wait(0).Frames(0).Frames(3), 0.25, 3},
      {Playthrough(), 0.25, 0},  // an empty script ends the run before any frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script.Script());
    HeadlessRun run;
    ASSERT_TRUE(run.Prepare(c.script, c.dt));
    run.RecorderScene();
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.engine->time.frameCount, c.frames);
  }
}

TEST(ScriptRunner, WaitsUseUnscaledTime) {
  HeadlessRun run;
  ASSERT_TRUE(run.Prepare(Playthrough().Wait(1)));
  run.RecorderScene();
  run.engine->time.timeScale = 0;  // a paused game
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.engine->time.frameCount, 4);
}

// A component whose field cutNoNow counts frames and which logs "tick" in frames 2 and 5.
class CutCounter : public Component {
  KOMA_COMPONENT(CutCounter)

 public:
  int cutNoNow = 0;
  void Update() override {
    cutNoNow = static_cast<int>(engine().time.frameCount);
    if (cutNoNow == 2 || cutNoNow == 5) engine().log.Write("tick " + std::to_string(cutNoNow));
  }
  void Reflect(FieldVisitor& v) override { v.Field("cutNoNow", cutNoNow); }
};

TEST(ScriptRunner, UntilWaitsForCutsLogLinesAndScenes) {
  struct Case {
    Playthrough script;
    long endFrame;
  };
  const Case cases[] = {
      {Playthrough().UntilCut(3).Exit(0), 3},
      // Each log line satisfies one wait; a line from before the step still counts.
      {Playthrough().UntilLog("tick").UntilLog("tick").Exit(0), 5},
      {Playthrough().Frames(4).UntilLog("tick 2").Exit(0), 4},
      // A condition that already holds takes no frame.
      {Playthrough().UntilScene("counted").Exit(0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script.Script());
    HeadlessRun run;
    ASSERT_TRUE(run.Prepare(c.script));
    run.engine->log.SetStderr(false);
    auto scene = std::make_unique<Scene>(*run.engine, "counted");
    scene->CreateObject("Director")->AddComponent<CutCounter>();
    run.engine->SetScene(std::move(scene));
    EXPECT_EQ(run.Run(), 0) << run.engine->error();
    EXPECT_EQ(run.engine->time.frameCount, c.endFrame);
  }
}

// Fields of every kind a field condition compares, each reaching a value in a known frame.
class Gauge : public Component {
  KOMA_COMPONENT(Gauge)

 public:
  float level = 0;    // frame / 10, as a float
  double total = 0;   // frame / 2
  bool done = false;  // from frame 4
  std::string label;  // "frame N"
  void Update() override {
    const long frame = engine().time.frameCount;
    level = static_cast<float>(frame) / 10.0f;
    total = static_cast<double>(frame) / 2;
    done = frame >= 4;
    label = "frame " + std::to_string(frame);
  }
  void Reflect(FieldVisitor& v) override {
    v.Field("level", level);
    v.Field("total", total);
    v.Field("done", done);
    v.Field("label", label);
  }
};

TEST(ScriptRunner, FieldConditionsWaitForTheValueInAFieldOfItsKind) {
  struct Case {
    const char* condition;
    int exitCode;
    long endFrame;
    const char* error;
  };
  const Case cases[] = {
      {R"({"field": {"name": "cutNoNow", "equals": 3}})", 0, 3, ""},
      {R"({"field": {"component": "CutCounter", "name": "cutNoNow", "equals": 2}})", 0, 2, ""},
      {R"({"field": {"name": "level", "equals": 0.3}})", 0, 3, ""},  // 0.3 rounded to float, as the field holds it
      {R"({"field": {"name": "total", "equals": 1.5}})", 0, 3, ""},
      {R"({"field": {"name": "done", "equals": true}})", 0, 4, ""},
      {R"({"field": {"name": "label", "equals": "frame 2"}})", 0, 2, ""},
      // The field of another component type, or a value of another kind, never matches.
      {R"({"field": {"component": "Gauge", "name": "cutNoNow", "equals": 2}})", 1, 4,
       "s.jsonl:1: until field Gauge.cutNoNow = 2: timed out after 1 s"},
      {R"({"field": {"name": "cutNoNow", "equals": "2"}})", 1, 4,
       "s.jsonl:1: until field cutNoNow = \"2\": timed out after 1 s"},
      {R"({"field": {"name": "done", "equals": 1}})", 1, 4, "s.jsonl:1: until field done = 1: timed out after 1 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    HeadlessRun run;
    ASSERT_TRUE(run.Prepare(std::string(R"({"until": )") + c.condition + R"(, "timeout": 1})")) << run.error;
    run.engine->log.SetStderr(false);
    auto scene = std::make_unique<Scene>(*run.engine, "counted");
    GameObject* holder = scene->CreateObject("Director");
    holder->AddComponent<CutCounter>();
    holder->AddComponent<Gauge>();
    run.engine->SetScene(std::move(scene));
    EXPECT_EQ(run.Run(), c.exitCode);
    EXPECT_EQ(run.engine->error(), c.error);
    EXPECT_EQ(run.engine->time.frameCount, c.endFrame);
  }
}

// Written as script text: the line named is the file's, blank lines counted.
TEST(ScriptRunner, FailuresEndTheRunNamingTheStepsLine) {
  struct Case {
    const char* script;
    const char* error;
    long endFrame;
  };
  const Case cases[] = {
      {"{\"frames\": 1}\n{\"click\": \"Nope/Button\"}", "s.jsonl:2: click \"Nope/Button\": no such UI object", 2},
      {"{\"right_click\": \"Gone\"}", "s.jsonl:1: right_click \"Gone\": no such UI object", 1},
      {"{\"frames\": 1}\n\n{\"until\": {\"scene\": \"never\"}, \"timeout\": 0.5}",
       "s.jsonl:3: until scene \"never\": timed out after 0.5 s", 3},
      {"{\"until\": {\"cut\": 99}, \"timeout\": 1}", "s.jsonl:1: until cut 99: timed out after 1 s", 4},
      {"{\"until\": {\"log\": \"never\"}, \"timeout\": 0.25}", "s.jsonl:1: until log \"never\": timed out after 0.25 s",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessRun run;
    ASSERT_TRUE(run.Prepare(c.script));
    run.RecorderScene();
    // The UI toolkit finds nothing for these paths.
    run.engine->locateUiObject = [](std::string_view) { return std::optional<Vec2>(); };
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(run.engine->error(), c.error);
    EXPECT_EQ(run.engine->time.frameCount, c.endFrame);
  }
}

TEST(ScriptRunner, ClickWithoutAUiToolkitFails) {
  HeadlessRun run;
  ASSERT_TRUE(run.Prepare(Playthrough().Click("Any")));
  run.RecorderScene();
  EXPECT_EQ(run.Run(), 1);
  EXPECT_EQ(run.engine->error(), "s.jsonl:1: click \"Any\": no such UI object");
}

TEST(ScriptRunner, ReportsQuitAndExit) {
  HeadlessRun run;
  ASSERT_TRUE(
      run.Prepare(Playthrough().Report("start").Frames(2).Quit().Report("after").Frames(1).Exit(7).Report("never")));
  run.RecorderScene();
  int asked = 0;
  run.engine->app.AddQuitHandler([&] { return ++asked > 1; });  // refuses the first request
  EXPECT_EQ(run.Run(), 7);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(run.engine->time.frameCount, 3);
  auto frameOf = [&](const char* name) {
    auto bytes = ReadFileBytes(run.outputFolder() / (std::string(name) + ".json"));
    return bytes ? nlohmann::json::parse(bytes->begin(), bytes->end())["frame"].get<long>() : -1;
  };
  EXPECT_EQ(frameOf("start"), 0);  // before the first frame
  EXPECT_EQ(frameOf("after"), 2);  // the refused quit let the run go on
  EXPECT_FALSE(std::filesystem::exists(run.outputFolder() / "never.json"));
}

TEST(ScriptRunner, AnAcceptedQuitEndsTheRunWithTheGamesCode) {
  HeadlessRun run;
  ASSERT_TRUE(run.Prepare(Playthrough().Frames(1).Quit().Frames(5)));
  run.RecorderScene();
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.engine->time.frameCount, 1);
}

}  // namespace
}  // namespace koma::engine::headless
