// The text form of the window size option.
#include <gtest/gtest.h>

#include "tools/play/window_size.h"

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

}  // namespace
}  // namespace koma::tools
