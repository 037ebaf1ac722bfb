// SampleWebView: the margins of the policy page in windows of every shape, the copy of the page
// and its companions out of the game folder, the address it is shown at, and what the view's
// events become: log lines, the user-agent script, links handed to the browser or refused, and
// a view that ended by itself being dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/null/scripted_platform.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "services/webview/sample_web_view.h"
#include "tests/support/temp_dir.h"

namespace koma::services::webview {
namespace {

// Checks the margin arithmetic on its own first, then a SampleWebView component in a real engine
// and scene on a scripted platform. The fixture installs a view maker that hands out a scripted
// view, so no web engine runs. A test opens the page with DisplayPrivacy, puts events in the
// fixture's queue and runs a frame. In that frame the component takes the events, and the test
// reads the result from the log, the platform and what the scripted view recorded.
struct MarginCase {
  engine::IntSize screen;
  Margins margins;
};

class MarginsOfTheWindow : public ::testing::TestWithParam<MarginCase> {};

// Margins read left, top, right, bottom. At 2400x1080 the 16:9 area is 1920 wide, so each side bar
// is 240 and 240 + 50 gives 290. At 1024x768 it is 576 high, so each band is 96, giving 96 + 100 =
// 196 above and 96 + 200 = 296 below. The borders of 50, 100 and 200 do not shrink with the
// window, as 1280x720 shows.
TEST_P(MarginsOfTheWindow, LeaveTheCentredSixteenByNineAreaLessTheNoticesBorders) {
  EXPECT_EQ(PrivacyMargins(GetParam().screen), GetParam().margins);
}

INSTANTIATE_TEST_SUITE_P(Screens, MarginsOfTheWindow,
                         ::testing::Values(MarginCase{{2400, 1080}, {290, 100, 290, 200}},  // wider: side bars
                                           MarginCase{{1024, 768}, {50, 196, 50, 296}},     // narrower: bands
                                           MarginCase{{1920, 1080}, {50, 100, 50, 200}},
                                           MarginCase{{1280, 720}, {50, 100, 50, 200}}),
                         [](const ::testing::TestParamInfo<MarginCase>& param) {
                           // Becomes the case's name, such as 1024x768; gtest wants these unique,
                           // so a screen size can be listed only once.
                           return std::to_string(param.param.screen.width) + "x" +
                                  std::to_string(param.param.screen.height);
                         });

TEST(MarginsOfTheWindow, GiveTheRectangleBetweenThem) {
  // Width is 2400 - 290 - 290 = 1820 and height 1080 - 100 - 200 = 780.
  EXPECT_EQ(RectInside({2400, 1080}, PrivacyMargins({2400, 1080})), (PixelRect{290, 100, 1820, 780}));
}

// A view whose events the test says, and which keeps what it was asked.
struct ScriptedView : RecordingWebView {
  // Both pointers lead into the fixture and must be set before the view is used or destroyed, as
  // neither is checked for null.
  std::vector<WebViewEvent>* pending = nullptr;
  bool* destroyed = nullptr;
  // Empties the queue as it hands it over, so each event is delivered once however many frames
  // follow.
  std::vector<WebViewEvent> TakeEvents() override { return std::exchange(*pending, {}); }
  ~ScriptedView() override { *destroyed = true; }
};

class SampleWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "data");
    dir.Write("game/privacy/policy.html", "<html>policy</html>");
    dir.Write("game/privacy/policy.js", "// script");
    engine = std::make_unique<engine::Engine>(&platform, engine::Paths{dir.path() / "game", dir.path() / "data"});
    engine->log.SetStderr(false);
    engine->log.AddListener([this](std::string_view line) { log.emplace_back(line); });
    // Runs whenever a view is asked for, so a page opened again gets a new view and a cleared
    // destroyed flag.
    engine->SetService(std::make_shared<WebViewMaker>(WebViewMaker{[this]() -> std::unique_ptr<WebView> {
      auto scripted = std::make_unique<ScriptedView>();
      scripted->pending = &pending;
      scripted->destroyed = &destroyed;
      destroyed = false;
      // Kept before ownership passes to the caller; it dangles once that view is destroyed, which
      // is why the destroyed flag lives in the fixture.
      made = scripted.get();
      return scripted;
    }}));
    auto& scene = engine->SetScene(std::make_unique<engine::Scene>(*engine, "opentheme"));
    view = scene.CreateObject("PrivacyShow")->AddComponent<SampleWebView>();
    view->Url = "privacy/policy.html";
    view->pageLanguage = "en";
  }
  // Compares whole lines, so text around the expected one makes it fail.
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  koma::testing::TempDir dir;
  engine::null::ScriptedPlatform platform{{1920, 1080}};
  std::unique_ptr<engine::Engine> engine;
  SampleWebView* view = nullptr;
  ScriptedView* made = nullptr;
  std::vector<WebViewEvent> pending;
  bool destroyed = false;
  std::vector<std::string> log;
};

TEST_F(SampleWebViewTest, CopiesThePageAndItsCompanionsAndShowsTheCopyInTheLanguageHandedOver) {
  view->DisplayPrivacy();
  ASSERT_TRUE(view->shown());
  const auto data = dir.path() / "data" / "PolicyPage" / "privacy";
  // An absent copy counts as zero bytes and fails the comparison instead of throwing.
  EXPECT_EQ(engine::ReadFileBytes(data / "policy.html").value_or(std::vector<uint8_t>{}).size(),
            std::string("<html>policy</html>").size());
  EXPECT_TRUE(std::filesystem::exists(data / "policy.js"));
  EXPECT_FALSE(std::filesystem::exists(data / "policy.jpg"));  // not in the game folder: skipped
  EXPECT_EQ(made->loadedUrl, "file://" + (data / "policy.html").string() + "?lang=en");
  EXPECT_EQ(made->rect, (PixelRect{50, 100, 1820, 780}));
}

TEST_F(SampleWebViewTest, ADataFolderWithBlanksAndMarksStillGivesAWorkingAddress) {
  // Replacing the engine destroys the first one with its scene, so the fixture's view must not be
  // used from here on.
  engine = std::make_unique<engine::Engine>(&platform, engine::Paths{dir.path() / "game", dir.path() / "my data #1"});
  auto& scene = engine->SetScene(std::make_unique<engine::Scene>(*engine, "opentheme"));
  std::filesystem::create_directories(dir.path() / "my data #1");
  auto* other = scene.CreateObject("PrivacyShow")->AddComponent<SampleWebView>();
  other->Url = "privacy/policy.html";
  other->DisplayPrivacy();
  // An unescaped # would begin the address's fragment and cut the path short.
  EXPECT_NE(other->shownUrl().find("/my%20data%20%231/PolicyPage/privacy/policy.html"), std::string::npos)
      << other->shownUrl();
}

TEST_F(SampleWebViewTest, APageOutsideTheGameFolderOrMissingIsNeverShown) {
  dir.Write("secret.html", "outside");
  // In turn: a file that exists but lies above the game folder, an absolute path, a missing page,
  // and a file that is in the game folder but is no HTML page.
  for (const std::string url : {"../secret.html", "/etc/hostname.html", "privacy/absent.html", "privacy/policy.js"}) {
    // Cleared for each address, so that exactly one error line per attempt can be checked.
    log.clear();
    view->Url = url;
    view->DisplayPrivacy();
    EXPECT_FALSE(view->shown()) << url;
    ASSERT_EQ(log.size(), 1u) << url;
    EXPECT_TRUE(log[0].starts_with("CallOnError[")) << log[0];
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "data"));  // nothing was copied anywhere
}

// The screenshot of the position last recorded is a .jpg of the data directory, as a page's
// picture is: a game naming its page after it must not replace it.
TEST_F(SampleWebViewTest, APageNamedAfterAPlayersFileOverwritesNothingOfThePlayers) {
  dir.Write("data/ScreenShot0000.jpg", "the player's picture");
  dir.Write("game/ScreenShot0000.html", "<html>page</html>");
  dir.Write("game/ScreenShot0000.jpg", "the game's picture");
  view->Url = "ScreenShot0000.html";
  view->DisplayPrivacy();
  ASSERT_TRUE(view->shown());
  // The two pictures differ in length, 20 bytes against 18, so the size alone tells which one is
  // there.
  EXPECT_EQ(engine::ReadFileBytes(dir.path() / "data" / "ScreenShot0000.jpg").value_or(std::vector<uint8_t>{}).size(),
            std::string("the player's picture").size());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "PolicyPage" / "ScreenShot0000.jpg"));
}

TEST_F(SampleWebViewTest, ARemoteAddressIsLoadedWithItsBlanksEscaped) {
  view->Url = "https://example.org/privacy policy.html";
  view->DisplayPrivacy();
  ASSERT_TRUE(view->shown());
  // The whole address is compared, so this also shows that no ?lang=en is added to a remote page.
  EXPECT_EQ(made->loadedUrl, "https://example.org/privacy%20policy.html");
}

TEST_F(SampleWebViewTest, EventsAreLoggedAndALoadedPageIsAskedForItsUserAgent) {
  view->DisplayPrivacy();
  pending = {{WebViewEventType::kStarted, "file:///p.html"},
             {WebViewEventType::kLoaded, "file:///p.html"},
             {WebViewEventType::kMessage, "ua=Test/1.0"},
             {WebViewEventType::kFailed, "file:///p.html: broken"}};
  // One frame handles all four queued events.
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(Logged("CallOnStarted[file:///p.html]"));
  EXPECT_TRUE(Logged("CallOnLoaded[file:///p.html]"));
  EXPECT_TRUE(Logged("CallFromJS[ua=Test/1.0]"));
  EXPECT_TRUE(Logged("CallOnError[file:///p.html: broken]"));
  // Only the loaded event leads to a script; its answer is scripted above, since this view merely
  // records what it is asked to run.
  ASSERT_EQ(made->scripts.size(), 1u);
  EXPECT_NE(made->scripts[0].find("'ua=' + navigator.userAgent"), std::string::npos);
}

TEST_F(SampleWebViewTest, AViewThatEndedByItselfIsDroppedAndCanBeOpenedAgain) {
  view->DisplayPrivacy();
  pending = {{WebViewEventType::kEnded, "the web view helper ended"}};
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(Logged("CallOnError[the web view helper ended]"));
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(view->shown());
  view->CloseWebViewer();  // closing the notice afterwards is harmless
  // Opening again calls the maker a second time, as the first view is gone.
  view->DisplayPrivacy();
  EXPECT_TRUE(view->shown());
}

TEST_F(SampleWebViewTest, TheViewFollowsTheWindowWhenItChangesSize) {
  view->DisplayPrivacy();
  platform.SetScreenSize({2400, 1080});
  engine->Frame(1.0 / 60);
  EXPECT_EQ(made->rect, (PixelRect{290, 100, 1820, 780}));
  platform.SetScreenSize({1024, 768});
  engine->Frame(1.0 / 60);
  // 1024 - 50 - 50 = 924 wide and 768 - 196 - 296 = 276 high.
  EXPECT_EQ(made->rect, (PixelRect{50, 196, 924, 276}));
}

TEST_F(SampleWebViewTest, ClosingDestroysTheView) {
  view->DisplayPrivacy();
  view->CloseWebViewer();
  // No frame runs in between: closing destroys the view at once.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(view->shown());
}

// Links: only web addresses reach the browser, and only when there is one to open them.
TEST_F(SampleWebViewTest, LinksLeaveForTheBrowserOrAreRefused) {
  koma::testing::TempDir bin;
  bin.Write("xdg-open", "#!/bin/sh\n");
  // Copied to a string because setenv may invalidate what getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  view->DisplayPrivacy();

  // PATH holds this folder alone, so the outcome does not depend on what the machine has
  // installed.
  setenv("PATH", bin.path().c_str(), 1);
  pending = {{WebViewEventType::kLink, "https://example.org/more"}, {WebViewEventType::kLink, "file:///etc/passwd"}};
  engine->Frame(1.0 / 60);
  EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://example.org/more"});
  EXPECT_TRUE(Logged("LinkRefused[file:///etc/passwd]"));

  // A folder that does not exist, so no xdg-open can be found.
  setenv("PATH", (bin.path() / "none").c_str(), 1);
  pending = {{WebViewEventType::kLink, "https://example.org/other"}};
  engine->Frame(1.0 / 60);
  // The environment belongs to the whole process, so it is put back for the tests that follow.
  setenv("PATH", oldPath.c_str(), 1);
  // The list keeps the first link, so a size of one means the second never reached the platform.
  EXPECT_EQ(platform.openedUrls().size(), 1u);
  EXPECT_TRUE(Logged("LinkRefused[https://example.org/other]"));
}

}  // namespace
}  // namespace koma::services::webview
