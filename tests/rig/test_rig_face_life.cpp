// The face's own life: blink schedules that differ by seed and never settle into a beat, eyes
// that glance and come back, a mouth that follows a voice and closes after it, and the writing
// of all of it over a model's animated face without overruling what the animation says.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "rig/rig_face_life.h"
#include "tests/rig/rig_test_support.h"

namespace koma::rig {
namespace {

constexpr double kFrame = 1.0 / 60;

// The times at which blinks began over `seconds` of frames.
std::vector<double> BlinkTimes(uint64_t seed, double seconds) {
  EyeLife eyes(seed);
  std::vector<double> times;
  for (double t = 0; t < seconds; t += kFrame) {
    eyes.Step(kFrame);
    if (eyes.blinks() > static_cast<int>(times.size())) times.push_back(eyes.lastBlinkAt());
  }
  return times;
}

TEST(EyeLifeTest, BlinksComeAtVariedIntervalsSometimesTwiceAndDifferBySeed) {
  const std::vector<double> a = BlinkTimes(1, 120), b = BlinkTimes(2, 120);
  ASSERT_GT(a.size(), 15u) << "a blink every few seconds";
  EXPECT_LT(a.size(), 80u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, BlinkTimes(1, 120)) << "the same seed, the same schedule";
  std::set<int> intervals;  // in tenths of a second
  bool pair = false;
  for (size_t i = 1; i < a.size(); ++i) {
    const double gap = a[i] - a[i - 1];
    EXPECT_GT(gap, 0.25) << "a blink ends before the next begins";
    intervals.insert(static_cast<int>(gap * 10));
    pair = pair || gap < 0.5;
  }
  EXPECT_GT(intervals.size(), a.size() / 2) << "no steady beat";
  EXPECT_TRUE(pair) << "now and then two blinks in a row";
}

TEST(EyeLifeTest, TheLidsShutDuringABlinkAndTheEyesGlanceAndComeBack) {
  EyeLife eyes(7);
  float lowest = 1, farthest = 0;
  bool backAhead = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    eyes.Step(kFrame);
    lowest = std::min(lowest, eyes.openness());
    const engine::Vec2 g = eyes.glance();
    farthest = std::max(farthest, std::max(std::abs(g.x), std::abs(g.y)));
    backAhead = backAhead || (farthest > 0.05f && g.x == 0 && g.y == 0);
    EXPECT_LE(std::abs(g.x), 0.56f);
    EXPECT_LE(std::abs(g.y), 0.31f);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_GT(farthest, 0.05f);
  EXPECT_TRUE(backAhead);
}

TEST(MouthFollowerTest, OpensWithTheVoiceAndClosesWhenItIsSilent) {
  MouthFollower mouth;
  mouth.Step(0.005f, kFrame);
  EXPECT_EQ(mouth.opening(), 0) << "below the floor is silence";
  for (int i = 0; i < 10; ++i) mouth.Step(0.3f, kFrame);
  EXPECT_GT(mouth.opening(), 0.9f);
  for (int i = 0; i < 3; ++i) mouth.Step(0.08f, kFrame);
  const float partly = mouth.opening();
  EXPECT_GT(partly, 0.2f);
  EXPECT_LT(partly, 0.9f);
  for (int i = 0; i < 30; ++i) mouth.Step(0, kFrame);
  EXPECT_EQ(mouth.opening(), 0) << "closed, not nearly closed";
}

// A face with the parameters the runtime moves.
constexpr const char* kFace = R"({
  "canvas": {"width": 10, "height": 10},
  "parameters": [
    {"id": "ParamEyeLOpen", "default": 1}, {"id": "ParamEyeROpen", "default": 1},
    {"id": "ParamEyeBallX", "min": -1, "max": 1}, {"id": "ParamEyeBallY", "min": -1, "max": 1},
    {"id": "ParamEyeSmile"}, {"id": "ParamMouthOpen"}
  ],
  "parts": [{"id": "face"}]
})";

class FaceLifeTest : public testing::RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    Load(kFace);
  }
  float Value(const char* id) { return model->FindParameter(id)->value(); }
  void Set(const char* id, float v) { model->FindParameter(id)->SetValue(v); }
  // Runs frames in which the animation writes `eyes` to both eyes first, until `until` holds
  // after a frame's life was applied (or `frames` have run); whether it held.
  template <typename Until>
  bool RunFrames(FaceLife& life, int frames, float eyes, Until until, float loudness = 0) {
    for (int i = 0; i < frames; ++i) {
      Set("ParamEyeLOpen", eyes);
      Set("ParamEyeROpen", eyes);
      Set("ParamEyeBallX", 0);
      Set("ParamEyeBallY", 0);
      life.Step(kFrame, loudness);
      life.ApplyTo(*model, memory, kFrame);
      if (until()) return true;
    }
    return false;
  }
  FaceMemory memory;
};

TEST_F(FaceLifeTest, OpenEyesBlinkAndGlanceButShutOrSmilingEyesStayAsTheAnimationSays) {
  FaceLife life(3);
  EXPECT_TRUE(RunFrames(life, 600, 1, [&] { return Value("ParamEyeLOpen") < 0.1f; })) << "a blink";
  EXPECT_TRUE(RunFrames(life, 1200, 1, [&] { return Value("ParamEyeBallX") != 0; })) << "a glance";

  FaceLife shut(3);
  memory = FaceMemory{};  // another model's memory: what the animation held the eyes at is new
  EXPECT_FALSE(RunFrames(shut, 1200, 0, [&] { return Value("ParamEyeLOpen") > 0 || Value("ParamEyeBallX") != 0; }));

  FaceLife smiling(3);
  memory = FaceMemory{};
  Set("ParamEyeSmile", 1);
  EXPECT_FALSE(RunFrames(smiling, 1200, 1, [&] { return Value("ParamEyeLOpen") < 1; }));
}

TEST_F(FaceLifeTest, TheClipsOwnShortBlinkIsTakenOutButALastingCloseIsKept) {
  // Far from the life's first blink: only the clip's dip could close the eyes.
  FaceLife life(3);
  float lowest = 1;
  for (int frame = 0; frame < 12; ++frame) {  // 0.2 s of a clip blink
    Set("ParamEyeLOpen", frame == 0 ? 1.0f : 0.0f);
    Set("ParamEyeROpen", frame == 0 ? 1.0f : 0.0f);
    life.ApplyTo(*model, memory, kFrame);
    lowest = std::min(lowest, Value("ParamEyeLOpen"));
  }
  EXPECT_EQ(lowest, 1) << "the runtime's blinks are the only ones";
  EXPECT_TRUE(RunFrames(life, 30, 0, [&] { return Value("ParamEyeLOpen") == 0; })) << "the eyes close when told";
}

TEST_F(FaceLifeTest, WithNothingWritingTheFaceBetweenFramesNothingPilesUp) {
  FaceLife life(5);
  Set("ParamEyeBallX", 0.2f);  // as an animation left it once, never to write it again
  float farthest = 0, lowest = 1;
  bool reopened = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    life.Step(kFrame, 0);
    life.ApplyTo(*model, memory, kFrame);
    farthest = std::max(farthest, std::abs(Value("ParamEyeBallX") - 0.2f));
    lowest = std::min(lowest, Value("ParamEyeLOpen"));
    reopened = reopened || (lowest == 0 && Value("ParamEyeLOpen") == 1);
  }
  EXPECT_GT(farthest, 0.05f) << "the eyes glance";
  EXPECT_LE(farthest, 0.56f) << "about where the animation left them";
  EXPECT_TRUE(reopened) << "a blink ends with the eyes open again";
}

TEST_F(FaceLifeTest, TheMouthOpensOverTheFacesOwnMouthWhileTheVoiceIsLoud) {
  FaceLife life(3);
  Set("ParamMouthOpen", 0.4f);  // the face's own (a smile a little open)
  RunFrames(
      life, 20, 1, [] { return false; }, 0.3f);
  EXPECT_GT(Value("ParamMouthOpen"), 0.9f);
  RunFrames(
      life, 40, 1, [] { return false; }, 0);
  Set("ParamMouthOpen", 0.4f);
  life.ApplyTo(*model, memory, kFrame);
  EXPECT_FLOAT_EQ(Value("ParamMouthOpen"), 0.4f) << "silent: the face's mouth as it is";
}

}  // namespace
}  // namespace koma::rig
