// The text form of the window size option, the first window's fit to displays of every shape,
// the kept window's return to the display, and the kept window's text.
#include <gtest/gtest.h>

#include "tools/play/window_size.h"

namespace koma::engine {
// How a failed check shows a rectangle.
void PrintTo(const ScreenRect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.width << "x" << r.height; }
}  // namespace koma::engine

namespace koma::tools {
namespace {

TEST(ParseWindowSize, AcceptsWidthByHeightOnly) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  const Case cases[] = {
      {"1920x1080", true, 1920, 1080}, {"640x480", true, 640, 480}, {"1x1", true, 1, 1},
      {"1920X1080", false, 0, 0},      {"1920x", false, 0, 0},      {"x1080", false, 0, 0},
      {"0x100", false, 0, 0},          {"-5x100", false, 0, 0},     {"20000x100", false, 0, 0},
      {"1280x720x3", false, 0, 0},     {" 1280x720", false, 0, 0},  {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(ParseWindowSize(c.text, width, height), c.ok) << c.text;
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
}

using engine::ScreenRect;
using engine::WindowBorders;

struct DisplayCase {
  const char* display;
  ScreenRect usable;
  WindowBorders borders;
  ScreenRect window;
};

class FirstWindowOn : public ::testing::TestWithParam<DisplayCase> {};

// The largest 16:9 inside that fits with the decorations, up to 1920 x 1080, centred in what the
// usable area leaves.
TEST_P(FirstWindowOn, IsTheLargestSixteenByNineThatFitsCentred) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(FirstWindow(c.usable, c.borders, {1920, 1080}), c.window) << c.display;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FirstWindowOn,
    ::testing::Values(
        // A panel of 32 at the bottom; a title bar of 28, a frame of 1.
        DisplayCase{"1366x768", {0, 0, 1366, 736}, {28, 1, 1, 1}, {59, 30, 1248, 702}},
        // A panel of 40 at the top, a title bar of 30: 1920 x 1080 does not fit any more.
        DisplayCase{"1920x1080", {0, 40, 1920, 1040}, {30, 0, 0, 0}, {64, 71, 1792, 1008}},
        DisplayCase{"2560x1440", {0, 0, 2560, 1440}, {0, 0, 0, 0}, {320, 180, 1920, 1080}},
        DisplayCase{"1080x1920 portrait", {0, 0, 1080, 1920}, {0, 0, 0, 0}, {4, 658, 1072, 603}},
        DisplayCase{"640x480", {0, 0, 640, 480}, {20, 2, 2, 2}, {8, 73, 624, 351}},
        DisplayCase{"1366x768 right of a 1920 wide screen", {1920, 0, 1366, 768}, {0, 0, 0, 0}, {1923, 1, 1360, 765}},
        DisplayCase{"10x10", {0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 16, 9}}),
    [](const ::testing::TestParamInfo<DisplayCase>& param) { return "Case" + std::to_string(param.index); });

TEST(KeptWindow, StaysAsItWasOrComesBackWholeOntoTheDisplay) {
  const ScreenRect usable{0, 0, 1920, 1040};
  const WindowBorders borders{30, 2, 2, 2};
  struct Case {
    const char* what;
    ScreenRect kept, window;
  };
  const Case cases[] = {
      {"on the display", {100, 200, 1000, 700}, {100, 200, 1000, 700}},
      {"partly off to the right and below", {1500, 900, 800, 450}, {1118, 588, 800, 450}},
      {"above and left of it", {-300, -50, 800, 450}, {2, 30, 800, 450}},
      {"on a screen that has gone", {4000, 100, 1280, 720}, {638, 100, 1280, 720}},
      {"larger than it, its own shape kept", {0, 0, 2560, 1440}, {2, 30, 1792, 1008}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptWindow(c.kept, usable, borders), c.window) << c.what;
}

TEST(WindowPlaceText, ReadsWhatItWritesAndNothingElse) {
  for (const ScreenRect& place : {ScreenRect{100, -20, 1280, 720}, ScreenRect{0, 0, 1, 1}})
    EXPECT_EQ(ParseWindowPlace(WindowPlaceText(place)), place);
  EXPECT_EQ(WindowPlaceText({100, -20, 1280, 720}), "100,-20,1280x720");
  for (const char* bad : {"", "1,2", "1,2,", "a,2,1280x720", "1,2,0x720", "1,2,1280x720,4", "1;2;1280x720"})
    EXPECT_FALSE(ParseWindowPlace(bad)) << bad;
}

}  // namespace
}  // namespace koma::tools
