// The privacy notice's web view in a real window: `koma play` on a virtual display (Xvfb)
// shows the demo's policy page through its helper program over the title, at the notice's
// margins (a picture of the whole screen shows the page there), logs the page's start, its
// load and the user agent its script sends back; killing the helper leaves the game running
// and says so in the log. Skips without Xvfb, ffmpeg's screen grabber or the helper program.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/demo_story.h"
#include "tests/support/virtual_display.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kHelper = fs::path(KOMA_BINARY_DIR) / "koma-webview-host";
constexpr int kScreenW = 1920, kScreenH = 1080, kWindowW = 1280, kWindowH = 720;

// The helper program the player `pid` started, or -1.
pid_t HelperOf(pid_t pid) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.find("(koma-webview-ho)") == std::string::npos) continue;
    int parent = 0;
    if (std::sscanf(line.c_str() + line.rfind(')') + 2, "%*c %d", &parent) == 1 && parent == pid)
      return static_cast<pid_t>(std::stol(entry.path().filename().string()));
  }
  return -1;
}

bool Running(pid_t pid) {
  std::ifstream stat(fs::path("/proc") / std::to_string(pid) / "stat");
  std::string line;
  return std::getline(stat, line) && line.substr(line.rfind(')') + 2, 1) != "Z";
}

TEST(PrivacyWebView, ThePolicyPageShowsOverTheTitleAndItsHelperMayDieWithoutTheGame) {
  if (!fs::exists(kHelper)) GTEST_SKIP() << "the web view helper was not built (no WebKitGTK 4.1)";
  if (!koma::testing::VirtualDisplay::CanGrab()) GTEST_SKIP() << "no ffmpeg with its X11 grabber";
  koma::testing::VirtualDisplay display(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24");
  if (!display.available()) GTEST_SKIP() << display.why();

  DemoFixture fx;
  fs::remove(fx.PrivacyRecord());
  std::vector<std::string> args = {KomaBinary().string(),
                                   "play",
                                   "--game",
                                   fx.game().string(),
                                   "--data-dir",
                                   fx.data().string(),
                                   "--window",
                                   std::to_string(kWindowW) + "x" + std::to_string(kWindowH)};
  koma::testing::ChildProcess koma =
      koma::testing::ChildProcess::Start(args, koma::testing::ChildOutput::kCollect,
                                         {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});

  enum class Stage { kLoading, kHelperKilled, kDone } stage = Stage::kLoading;
  fs::create_directories(fx.out());
  const fs::path shot = fx.out() / "webview.png";
  bool grabbed = false, aliveAfter = false;
  engine::DecodedImage image;
  pid_t helper = -1;
  auto last = std::chrono::steady_clock::now();
  koma::testing::ChildWait wait;
  wait.limitSeconds = 180;
  wait.whileRunning = [&] {
    if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(100)) return;
    last = std::chrono::steady_clock::now();
    const std::string log = ReadText(fx.data() / "koma.log");
    if (stage == Stage::kLoading && log.find("CallFromJS[ua=") != std::string::npos) {
      grabbed = display.Grab(shot, image);
      helper = HelperOf(koma.pid());
      if (helper > 0) kill(helper, SIGKILL);
      stage = Stage::kHelperKilled;
    } else if (stage == Stage::kHelperKilled &&
               log.find("CallOnError[the web view helper ended]") != std::string::npos) {
      aliveAfter = Running(koma.pid());
      stage = Stage::kDone;
      kill(koma.pid(), SIGKILL);
    }
  };
  const ProcessResult r = koma.Wait(wait);
  const std::string log = ReadText(fx.data() / "koma.log");

  ASSERT_EQ(r.signal, SIGKILL) << "the game ended by itself\n" << Describe(r) << log;
  ASSERT_EQ(stage, Stage::kDone) << log;
  const std::string page =
      "file://" + fs::absolute(fx.data() / "PolicyPage" / "privacy" / "policy.html").string() + "?lang=en";
  EXPECT_NE(log.find("CallOnStarted[" + page + "]"), std::string::npos) << log;
  EXPECT_NE(log.find("CallOnLoaded[" + page + "]"), std::string::npos) << log;
  EXPECT_NE(log.find("CallFromJS[ua=Mozilla/"), std::string::npos) << log;
  EXPECT_GT(helper, 0);
  EXPECT_TRUE(aliveAfter) << "the game went with its helper";

  // The window is centred on the screen; the page lies 50 px in from its sides, 100 below its
  // top and 200 above its bottom, and is light where the notice around it is dark.
  ASSERT_TRUE(grabbed);
  const int left = (kScreenW - kWindowW) / 2, top = (kScreenH - kWindowH) / 2;
  auto light = [&](int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  };
  EXPECT_TRUE(light(left + kWindowW / 2, top + kWindowH - 200 - 20)) << "no page inside its margins";
  EXPECT_FALSE(light(left + 25, top + kWindowH / 2)) << "the page spills into its side margin";
  EXPECT_FALSE(light(left + kWindowW / 2, top + kWindowH - 100)) << "the page spills into its bottom margin";
  const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "privacy";
  fs::create_directories(kept);
  fs::copy_file(shot, kept / "webview-screen.png", fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace koma::e2e
