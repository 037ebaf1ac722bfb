// SceneSwitchTimer: the switch falls in the right frame, in the first scene and in later ones.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::MakeEngine;
using testing::TempDir;

std::string TimerScene(const std::string& target, const std::string& seconds) {
  return "<scene><object name=\"Flow\"><component type=\"SceneSwitchTimer\" scene=\"" + target + "\" seconds=\"" +
         seconds + "\"/></object></scene>";
}

// The scene of each frame, frames 1..n, with frames of `dt`.
std::vector<std::string> ScenesPerFrame(Engine& engine, int frames, double dt) {
  std::vector<std::string> names;
  for (int i = 0; i < frames; ++i) {
    engine.Frame(dt);
    names.push_back(engine.scene() ? engine.scene()->name() : "");
  }
  return names;
}

TEST(SceneSwitchTimer, EachSceneRunsItsSecondsBeforeTheSwitch) {
  TempDir dir;
  dir.Write("game/scenes/a.xml", TimerScene("b", "1"));
  dir.Write("game/scenes/b.xml", TimerScene("a", "0.5"));
  auto engine = MakeEngine(dir);
  ASSERT_TRUE(engine->LoadSceneNow("a")) << engine->error();
  // Frames of 0.25 s. A scene's timer starts when its components start, in the first frame
  // after the load: "a" (loaded at t = 0, started at 0.25) runs 5 frames, to t = 1.25; "b"
  // (started at 1.5) 3 frames, to t = 2; then "a" again.
  std::vector<std::string> expected = {"a", "a", "a", "a", "a", "b", "b", "b", "a", "a"};
  // After each frame the scene shown is the one the next frame runs.
  std::vector<std::string> seen = ScenesPerFrame(*engine, 10, 0.25);
  seen.insert(seen.begin(), "a");
  seen.pop_back();
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(engine->error().empty()) << engine->error();
}

TEST(SceneSwitchTimer, ATimerWithoutASceneOrWithAMissingOneEndsTheRun) {
  struct Case {
    std::string scene;
    std::string error;  // the start of engine.error()
  };
  TempDir dir;
  const Case cases[] = {
      {TimerScene("", "1"), "SceneSwitchTimer of \"Flow\" in scene \"start\" names no scene"},
      {TimerScene("nowhere", "0"), (dir.path() / "game/scenes/nowhere.xml").string() + ": scene \"nowhere\" not found"},
  };
  for (const auto& c : cases) {
    dir.Write("game/scenes/start.xml", c.scene);
    auto engine = MakeEngine(dir);
    ASSERT_TRUE(engine->LoadSceneNow("start"));
    engine->Run();
    EXPECT_EQ(engine->app.exitCode(), 1);
    EXPECT_EQ(engine->error().rfind(c.error, 0), 0u) << engine->error();
  }
}

}  // namespace
}  // namespace koma::engine
