// The config menu's window sizes: the resolution table's texts read as sizes, fitted to the
// display with their aspect ratio kept exactly, and asked of the application.
#include <gtest/gtest.h>

#include "engine/backends/null/scripted_platform.h"
#include "game/data/player/sys_resolution_define.h"
#include "game/ui/menus/screen_mode.h"

namespace koma::game {
namespace {

using engine::IntSize;

TEST(ScreenMode, EveryTableEntryReadsAsItsSize) {
  for (const char* entry : SysResolutionDefine::ResolutionDefine) {
    const auto size = ParseResolution(entry);
    ASSERT_TRUE(size) << entry;
    EXPECT_EQ(std::to_string(size->width) + "x" + std::to_string(size->height), entry);
    EXPECT_EQ(size->width * 9, size->height * 16) << entry << " is 16:9";
  }
}

TEST(ScreenMode, TextsThatAreNoSizeReadAsNone) {
  for (const char* text : {"", "1920", "x1080", "1920x", "0x720", "-5x10", "1280x720p", "axb", "1280 x720"})
    EXPECT_FALSE(ParseResolution(text)) << '"' << text << '"';
}

struct FitCase {
  IntSize wanted, display, fitted;
};

class FitToDisplayCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToDisplayCases, KeepsTheRatioWithinTheDisplay) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitToDisplay(c.wanted, c.display), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FitToDisplayCases,
    ::testing::Values(FitCase{{1280, 720}, {1920, 1080}, {1280, 720}},    // fits as it is
                      FitCase{{1920, 1080}, {1920, 1080}, {1920, 1080}},  // exactly the display
                      FitCase{{2560, 1440}, {1920, 1080}, {1920, 1080}},  // larger: the display's 16:9
                      FitCase{{2560, 1440}, {1366, 768}, {1360, 765}},    // no whole 16:9 at 1366: the next below
                      FitCase{{1920, 1080}, {1280, 1024}, {1280, 720}},   // a 5:4 display: bounded by its width
                      FitCase{{2560, 1440}, {3440, 1000}, {1776, 999}},   // a wide display: bounded by its height
                      FitCase{{1024, 576}, {10, 10}, {16, 9}}));          // never smaller than one step

TEST(ScreenMode, AppliesTheEntryFittedAndTheMode) {
  engine::null::ScriptedPlatform platform({1920, 1080});
  engine::Application app(&platform);
  platform.SetDisplaySize({1600, 1000});
  ApplyScreenMode(app, 0, false);  // 2560x1440 on a display of 1600 by 1000
  EXPECT_EQ(platform.screenSize(), (IntSize{1600, 900}));
  EXPECT_FALSE(platform.fullScreen());
  ApplyScreenMode(app, 3, true);
  EXPECT_EQ(platform.screenSize(), (IntSize{1280, 720}));
  EXPECT_TRUE(platform.fullScreen());
  ApplyScreenMode(app, 42, false);  // out of the table: the default entry, fitted
  EXPECT_EQ(platform.screenSize(), (IntSize{1600, 900}));
}

}  // namespace
}  // namespace koma::game
