// The privacy notice of the demo's title played by `koma play --headless`: the first start
// writes the record with "0" and shows the notice with its page (recorded, not shown, in a
// headless run); accepting writes "1" at once, so that a kill right after keeps it, and the
// next start goes straight to the title; declining on the first showing ends the run; the
// title's "BtnPrivacy" shows it again and its "BtnReturn" then only closes it; the page lies at
// the notice's margins in windows of other shapes, and makes way for the quit confirmation. Screenshots of the notice
// in two window sizes are kept in the output folder.
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kOk = "PrivacyPanel/PanelStruct/BtnOk";
const std::string kReturn = "PrivacyPanel/PanelStruct/BtnReturn";

const json& Notice(const json& report, const std::string& entry) {
  return Field(report, "UIRoot", "UIRoot", "MainThemeMain/PrivacyPanel" + entry);
}
const json& WebView(const json& report, const std::string& field) {
  return Field(report, "PrivacyShow", "SampleWebView", field);
}
std::string Consent(const DemoFixture& fx) {
  const std::string text = ReadText(fx.PrivacyRecord());
  if (text.find("<PrivacyCheck>1</PrivacyCheck>") != std::string::npos) return "1";
  if (text.find("<PrivacyCheck>0</PrivacyCheck>") != std::string::npos) return "0";
  return "(" + text + ")";
}

// A data folder of a player who has never started the game.
struct FirstStart : DemoFixture {
  FirstStart() { fs::remove(PrivacyRecord()); }
};

TEST(PrivacyNotice, TheFirstStartWritesNotAcceptedAndShowsTheNoticeWithItsPage) {
  FirstStart fx;
  const PlaythroughResult r =
      fx.Run(Playthrough().UntilScene("opentheme", 30).Report("first").Wait(0.5).Report("shown"),
             {"--lang", std::to_string(kEnglish)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& first = r.reports.at("first");
  EXPECT_EQ(Field(first, "PrivacyShow", "PrivacyXMLCtrl", "PrivacyCheck"), "0");
  const json& shown = r.reports.at("shown");
  EXPECT_EQ(Notice(shown, "@PopCtrl"), "In");
  EXPECT_EQ(Notice(shown, ".shown"), true);
  EXPECT_EQ(Notice(shown, "/PanelStruct/BtnOk/title.text"), "Accept");
  EXPECT_EQ(WebView(shown, "shown"), true);
  const fs::path page = fs::absolute(fx.data() / "PolicyPage" / "privacy" / "policy.html");
  EXPECT_EQ(WebView(shown, "shownUrl"), "file://" + page.string() + "?lang=en");
  EXPECT_EQ(ReadText(page), ReadText(fx.game() / "privacy" / "policy.html"));
  EXPECT_EQ(ReadText(fx.data() / "PolicyPage" / "privacy" / "policy.js"),
            ReadText(fx.game() / "privacy" / "policy.js"));
  EXPECT_TRUE(fs::exists(fx.data() / "PolicyPage" / "privacy" / "policy.jpg"));
  EXPECT_EQ(WebView(shown, "margins"), json({50, 100, 50, 200}));
  EXPECT_EQ(Consent(fx), "0");  // the run ended without an answer
}

// The answer must be on disk the moment it is given: the run is killed (no quit, no saving)
// as soon as the frame after the click has been drawn.
TEST(PrivacyNotice, AcceptingWritesTheAnswerAtOnceSoThatAKillKeepsIt) {
  FirstStart fx;
  const fs::path script = fx.Write("accept.jsonl", Playthrough()
                                                       .UntilScene("opentheme", 30)
                                                       .Wait(0.5)
                                                       .Click(kOk)
                                                       .Frames(1)
                                                       .Screenshot("accepted")
                                                       .UntilLog("never written", 600)
                                                       .Script());
  std::vector<std::string> args = fx.Play({"--headless", "--input", script.string()});
  args.insert(args.begin(), KomaBinary().string());
  koma::testing::ChildProcess child = koma::testing::ChildProcess::Start(args);
  koma::testing::ChildWait wait;
  wait.limitSeconds = 120;
  wait.whileRunning = [&] {
    if (fs::exists(fx.out() / "accepted.png")) kill(child.pid(), SIGKILL);
  };
  const ProcessResult r = child.Wait(wait);
  ASSERT_EQ(r.signal, SIGKILL) << Describe(r);
  EXPECT_EQ(Consent(fx), "1");

  const PlaythroughResult next = fx.Run(Playthrough().UntilScene("opentheme", 30).Wait(0.5).Report("next"), {});
  ASSERT_EQ(next.exitCode, 0) << Describe(next);
  EXPECT_EQ(Notice(next.reports.at("next"), ".shown"), false);
  EXPECT_EQ(WebView(next.reports.at("next"), "shown"), false);
}

TEST(PrivacyNotice, DecliningOnTheFirstShowingEndsTheRunAndKeepsNotAccepted) {
  FirstStart fx;
  const PlaythroughResult r =
      fx.Run(Playthrough().UntilScene("opentheme", 30).Wait(0.5).Click(kReturn).Wait(5).Exit(3), {});
  EXPECT_EQ(r.exitCode, 0) << Describe(r);  // the decline quit before the script's own exit
  EXPECT_EQ(Consent(fx), "0");
}

TEST(PrivacyNotice, AfterConsentBtnPrivacyShowsItAgainAndReturnOnlyClosesIt) {
  DemoFixture fx;  // accepted before
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilScene("opentheme", 30)
                                         .Wait(0.5)
                                         .Report("title")
                                         .Click("BtnPrivacy")
                                         .Wait(0.5)
                                         .Report("again")
                                         .Click(kReturn)
                                         .Wait(0.5)
                                         .Report("closed"),
                                     {});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Notice(r.reports.at("title"), ".shown"), false);
  EXPECT_EQ(Notice(r.reports.at("again"), "@PopCtrl"), "In");
  EXPECT_EQ(WebView(r.reports.at("again"), "shown"), true);
  const json& closed = r.reports.at("closed");
  EXPECT_EQ(closed["scene"], "opentheme");
  EXPECT_EQ(Notice(closed, "@PopCtrl"), "Out");
  EXPECT_EQ(Notice(closed, ".shown"), false);
  EXPECT_EQ(WebView(closed, "shown"), false);
  EXPECT_EQ(Consent(fx), "1");
}

// The page lies over the game's own drawing: while the quit confirmation is up it is hidden,
// or the question could not be seen.
TEST(PrivacyNotice, ThePageMakesWayForTheQuitConfirmation) {
  FirstStart fx;
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .UntilScene("opentheme", 30)
                                         .Wait(0.5)
                                         .Quit()
                                         .Wait(0.5)
                                         .Report("asked")
                                         .Click("TopBlock/QuitPanelMain/PanelStruct/BtnReturn")
                                         .Wait(0.5)
                                         .Report("answered"),
                                     {});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(WebView(r.reports.at("asked"), "shown"), true);
  EXPECT_EQ(WebView(r.reports.at("asked"), "pageVisible"), false);
  EXPECT_EQ(WebView(r.reports.at("answered"), "pageVisible"), true);
  EXPECT_EQ(Notice(r.reports.at("answered"), "@PopCtrl"), "In");
}

struct MarginCase {
  const char* window;
  std::vector<int> margins;
};

class PrivacyNoticeWindows : public ::testing::TestWithParam<MarginCase> {};

TEST_P(PrivacyNoticeWindows, ThePageLiesAtTheNoticesMarginsAndTheNoticeIsPictured) {
  FirstStart fx;
  const std::string window = GetParam().window;
  const PlaythroughResult r = fx.Run(
      Playthrough().UntilScene("opentheme", 30).Wait(0.5).Report("notice").Screenshot("privacy-notice-" + window),
      {"--window", window});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(WebView(r.reports.at("notice"), "margins"), json(GetParam().margins));
  EXPECT_TRUE(fs::exists(fx.out() / ("privacy-notice-" + window + ".png")));
  const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "privacy";
  fs::create_directories(kept);
  fs::copy_file(fx.out() / ("privacy-notice-" + window + ".png"), kept / ("notice-" + window + ".png"),
                fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PrivacyNoticeWindows,
    ::testing::Values(MarginCase{"2400x1080", {290, 100, 290, 200}}, MarginCase{"1024x768", {50, 196, 50, 296}},
                      MarginCase{"1920x1080", {50, 100, 50, 200}}, MarginCase{"1280x720", {50, 100, 50, 200}}),
    [](const ::testing::TestParamInfo<MarginCase>& param) { return std::string("W") + param.param.window; });

}  // namespace
}  // namespace koma::e2e
