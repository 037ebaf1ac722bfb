// Frame deadlines of the window's pacer, worked out on made-up clock readings: a steady grid
// that late wake-ups do not shift, a fresh start after a long stall or a new rate, and a sleep
// that never wakes before its deadline.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/sdl/frame_pacer.h"

namespace koma::engine::sdl {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds kPeriod50{20'000};  // 50 frames per second

struct PacerCase {
  const char* what;
  std::vector<microseconds> nows;  // clock readings at each call, from an arbitrary origin
  std::vector<microseconds> dues;  // the deadline each call must give
};

class FramePacerSchedule : public ::testing::TestWithParam<PacerCase> {};

TEST_P(FramePacerSchedule, GivesTheDeadlines) {
  const PacerCase& c = GetParam();
  ASSERT_EQ(c.nows.size(), c.dues.size());
  const Clock::time_point origin = Clock::now();
  FramePacer pacer;
  for (size_t i = 0; i < c.nows.size(); ++i)
    EXPECT_EQ(pacer.NextDue(origin + c.nows[i], 50) - origin, c.dues[i]) << c.what << ", call " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerSchedule,
    ::testing::Values(
        PacerCase{"the first frame waits a period", {microseconds{0}}, {kPeriod50}},
        PacerCase{"late wake-ups do not shift the grid",
                  {microseconds{0}, microseconds{20'300}, microseconds{40'900}, microseconds{60'050}},
                  {microseconds{20'000}, microseconds{40'000}, microseconds{60'000}, microseconds{80'000}}},
        PacerCase{"a slow frame is followed at once, on the grid",
                  {microseconds{0}, microseconds{20'000}, microseconds{65'000}, microseconds{66'000}},
                  {microseconds{20'000}, microseconds{40'000}, microseconds{60'000}, microseconds{80'000}}},
        PacerCase{"after a stall of several periods the schedule starts again",
                  {microseconds{0}, microseconds{20'000}, microseconds{200'000}, microseconds{200'500}},
                  {microseconds{20'000}, microseconds{40'000}, microseconds{200'000}, microseconds{220'000}}}),
    [](const ::testing::TestParamInfo<PacerCase>& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

TEST(FramePacer, ANewRateOrAResetStartsANewSchedule) {
  const Clock::time_point t = Clock::now();
  FramePacer pacer;
  EXPECT_EQ(pacer.NextDue(t, 50) - t, kPeriod50);
  EXPECT_EQ(pacer.NextDue(t + microseconds{20'100}, 100) - t, microseconds{30'100}) << "10 ms after this call";
  EXPECT_EQ(pacer.NextDue(t + microseconds{30'200}, 100) - t, microseconds{40'100}) << "the new grid";
  pacer.Reset();
  EXPECT_EQ(pacer.NextDue(t + microseconds{90'000}, 100) - t, microseconds{100'000});
}

TEST(FramePacer, SleepNeverWakesBeforeTheDeadline) {
  const Clock::time_point due = Clock::now() + milliseconds(15);
  FramePacer::SleepUntil(due);
  EXPECT_GE(Clock::now(), due);
  FramePacer::SleepUntil(Clock::now() - milliseconds(5));  // a deadline gone by: back at once
  FramePacer::SleepUntil(Clock::time_point{});
}

}  // namespace
}  // namespace koma::engine::sdl
