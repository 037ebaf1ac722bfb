// Timers and multi-frame tasks of components, driven with a fixed frame time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/core/engine_test_support.h"

namespace koma::engine {
namespace {

using testing::MakeEngine;
using testing::TempDir;

class Holder : public Component {
  KOMA_COMPONENT(Holder)
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = MakeEngine(dir);
    auto scene = std::make_unique<Scene>(*engine, "code");
    object = scene->CreateObject("A");
    holder = object->AddComponent<Holder>();
    engine->SetScene(std::move(scene));
  }
  // Runs frames of `dt` until `frames` have passed.
  void Run(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  TempDir dir;
  std::unique_ptr<Engine> engine;
  GameObject* object = nullptr;
  Holder* holder = nullptr;
};

TEST_F(TimerTest, FiresOnceInTheFrameItFallsDue) {
  std::vector<long> firedAt;
  holder->Invoke([&] { firedAt.push_back(engine->time.frameCount); }, 0.3);
  Run(6);
  // Frames of 0.1 s: time reaches 0.3 at the third frame.
  EXPECT_EQ(firedAt, std::vector<long>{3});
}

TEST_F(TimerTest, RunOnDueOrderAndANewTimerWaitsForALaterPass) {
  std::vector<int> order;
  holder->Invoke([&] { order.push_back(2); }, 0.2);
  holder->Invoke(
      [&] {
        order.push_back(1);
        holder->Invoke([&] { order.push_back(3); }, 0);
      },
      0.1);
  Run(1);
  EXPECT_EQ(order, std::vector<int>{1});
  Run(1);
  // The new timer fell due at 0.1, before the one due at 0.2.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST_F(TimerTest, StillRunsWhenInactiveButNotAfterItsComponentIsGone) {
  int fired = 0;
  holder->Invoke([&] { ++fired; }, 0.1);
  object->SetActive(false);
  Run(2);
  EXPECT_EQ(fired, 1);

  object->SetActive(true);
  holder->Invoke([&] { ++fired; }, 0.2);
  holder->Destroy();
  Run(4);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(engine->scene()->pendingTimers(), 0u);
}

Task CountFrames(std::vector<long>& seen, Engine& engine) {
  seen.push_back(engine.time.frameCount);
  co_await NextFrame{};
  seen.push_back(engine.time.frameCount);
  co_await WaitSeconds{0.25};
  seen.push_back(engine.time.frameCount);
  co_await WaitUntil{[&] { return engine.time.frameCount >= 8; }};
  seen.push_back(engine.time.frameCount);
}

TEST_F(TimerTest, TaskRunsToItsFirstWaitAtOnceThenResumesPerFrame) {
  std::vector<long> seen;
  holder->StartTask(CountFrames(seen, *engine));
  EXPECT_EQ(seen, std::vector<long>{0});
  Run(10);
  // Next frame: 1; 0.25 s after 1 (t=0.1) is t>=0.35, frame 4; the condition at frame 8.
  EXPECT_EQ(seen, (std::vector<long>{0, 1, 4, 8}));
}

// Starts a CountFrames task during its first Update.
class Starter : public Component {
  KOMA_COMPONENT(Starter)
 public:
  std::vector<long>* seen = nullptr;
  bool started = false;
  void Update() override {
    if (started) return;
    started = true;
    StartTask(CountFrames(*seen, engine()));
  }
};

TEST_F(TimerTest, TaskStartedDuringAFrameWaitsAFullFrame) {
  std::vector<long> seen;
  Run(2);
  auto* starter = object->AddComponent<Starter>();
  starter->seen = &seen;
  Run(2);  // starts in frame 3, updates in frame 3, resumes in frame 4
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], seen[0] + 1);
}

TEST_F(TimerTest, TaskEndsWithItsComponent) {
  std::vector<long> seen;
  holder->StartTask(CountFrames(seen, *engine));
  holder->Destroy();
  Run(10);
  EXPECT_EQ(seen, std::vector<long>{0});
}

TEST_F(TimerTest, ScaledTimeWaitsFollowTheTimeScale) {
  int fired = 0;
  engine->time.timeScale = 0.5;
  holder->Invoke([&] { ++fired; }, 0.1);
  Run(1);
  EXPECT_EQ(fired, 0);
  Run(1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace koma::engine

namespace koma::engine {
namespace {

// Sets a timer of 0.15 s during its first Update.
class LateSetter : public Component {
  KOMA_COMPONENT(LateSetter)
 public:
  std::vector<double>* firedAt = nullptr;
  bool set = false;
  void Update() override {
    if (set) return;
    set = true;
    Invoke([this] { firedAt->push_back(engine().time.time); }, 0.15);
  }
};

TEST_F(TimerTest, ADelaySetDuringAFrameCountsFromThatFramesTime) {
  Run(3, 1.0 / 64);
  std::vector<double> firedAt;
  auto* setter = object->AddComponent<LateSetter>();
  setter->firedAt = &firedAt;
  const double setAt = engine->time.time + 1.0 / 64;  // it first updates in the next frame
  Run(20, 1.0 / 64);
  ASSERT_EQ(firedAt.size(), 1u);
  EXPECT_GE(firedAt[0] - setAt, 0.15 - 1e-9);
  EXPECT_LT(firedAt[0] - setAt, 0.15 + 1.0 / 64);
}

}  // namespace
}  // namespace koma::engine
