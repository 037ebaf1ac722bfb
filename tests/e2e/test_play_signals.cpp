// A run ends on SIGTERM, as a system shutting down expects of any program: headless once its
// offscreen renderer has started, and windowed even in a scene that answers a close of the
// window with a confirmation.
#include <gtest/gtest.h>

#include "tests/e2e/demo_story.h"
#include "tests/e2e/koma_process.h"

namespace koma::e2e {
namespace {

TEST(PlaySignals, TerminateEndsAHeadlessRunWhoseRendererHasStarted) {
  PlayFixture fx;
  // The screenshot starts the offscreen renderer; the wait would last far beyond the limit, even
  // at the pace a one-scene game runs its frames.
  koma::testing::ChildWait terminated;
  terminated.limitSeconds = 30;
  terminated.signalAfterSeconds = 2;
  const PlaythroughResult r = fx.Run(Playthrough().Screenshot("first").Wait(1e9), {}, terminated);
  EXPECT_FALSE(r.timedOut) << Describe(r);
  EXPECT_EQ(r.signal, SIGTERM) << Describe(r);
}

TEST(PlaySignals, TerminateEndsAWindowedStoryThatConfirmsAClosedWindow) {
  engine::testing::TempDir data;
  ProcessResult r = RunKoma({"play", "--game", DemoGame().string(), "--data-dir", data.path().string(), "--scene",
                             "gamestart", "--window", "640x360"},
                            30, 3);
  EXPECT_FALSE(r.timedOut) << Describe(r);
  EXPECT_EQ(r.exitCode, 0) << Describe(r);
}

}  // namespace
}  // namespace koma::e2e
