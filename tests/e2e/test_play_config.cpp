// The config panel of the demo's story through `koma play`: the sliders reach the sources and
// the settings, the language list restarts the story at the same cut in the new language, the
// reset restores every default, and the window size and full-screen mode the player chooses are
// recorded in the state report, applied at the next start and, under Xvfb, given to the window
// with the picture fitted to it. Screenshots of the panel in two languages and at two sizes are
// kept in test-output/config/.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The tests build a Playthrough of clicks and waits, run it against the built demo, and check the
// JSON reports taken at named points. Slider clicks are aimed at positions read from the demo's
// own panel files, so they follow the panel when it is laid out anew. Runs within one test share
// their stored settings, so the order of those runs matters. A choice that restarts the story
// closes the panel, and the script must wait for the reload and open the panel again before it
// goes on.
constexpr const char* kXvfbRun = "/usr/bin/xvfb-run";

// LC_ALL and LC_MESSAGES outrank LANG in the POSIX locale order, so both are overridden here; a
// value inherited from the machine running the tests would otherwise win over `lang`.
std::vector<std::string> SystemLanguage(const std::string& lang) { return {"LC_ALL=", "LC_MESSAGES=", "LANG=" + lang}; }

// The two numbers of the attribute `attribute="A,B"` of the element named `name` in a package
// file of the built demo; {0, 0} when the file has no such element.
engine::Vec2 PackagePair(const std::string& file, const std::string& name, const std::string& attribute) {
  const std::string text = ReadText(DemoGame() / "AVGUI" / (file + ".xml"));
  const size_t element = text.find("name=\"" + name + "\"");
  // A missing element hands its npos on to `at`, so the next line covers both failures.
  const size_t at = element == std::string::npos ? element : text.find(attribute + "=\"", element);
  // The attribute search runs on to the end of the file, so a hit beyond the element's closing '>'
  // belongs to a later element and counts as absent. An attribute written before name="..." is not
  // found, because the search starts at the name.
  if (at == std::string::npos || at > text.find('>', element)) return {0, 0};
  // Skips the attribute's name and the two characters =" after it: for xy="120,40" `begin` points
  // at the 1.
  const char* begin = text.data() + at + attribute.size() + 2;
  float a = 0, b = 0;
  auto [comma, ec] = std::from_chars(begin, text.data() + text.size(), a);
  // from_chars stops at the first character outside the number, which should be the comma. Reading
  // *comma is valid even at the end of the text, as a std::string ends in a null character. If the
  // first number fails or no comma follows, b stays 0.
  if (ec == std::errc() && *comma == ',') std::from_chars(comma + 1, text.data() + text.size(), b);
  return {a, b};
}

// The point `fraction` of the way along a slider's track, in design units of the full panel.
engine::Vec2 OnTrack(const std::string& slider, float fraction) {
  // The slider's place is in the main panel's file, while the track's offset and width come from
  // the file shared by the sliders, so the two have to be added.
  const engine::Vec2 at = PackagePair("ConfigMainPanel", slider, "xy");
  const engine::Vec2 track = PackagePair("ConfigSlider", "track", "xy");
  const engine::Vec2 size = PackagePair("ConfigSlider", "track", "size");
  // For a slider at x 100 with a track at 20 inside it and 200 wide, fraction 0.3 gives 100 + 20 +
  // 60 = 180. The fraction is not clamped, so callers keep it within 0 to 1. A misspelt slider
  // name raises no error here: it counts as {0, 0} and the click lands elsewhere.
  return {at.x + track.x + fraction * size.x, at.y + 24};
}

// Slide, Choose and Reloaded append steps to the Playthrough they are given, so calls can be
// nested or written as separate statements. They take a non-const reference and therefore need a
// named variable, not the temporary that OpenPanel returns.
class ConfigRun : public ::testing::Test {
 protected:
  // Into the story (past a scene board it may open with) and the panel open.
  static Playthrough OpenPanel() { return Playthrough().Wait(6).Click("BtnDirectorBtm/BtnCfg").Wait(0.5); }
  // Sets the slider with a single click on its track instead of a drag. The panel must be open,
  // and the two frames give the change time to show before a Report that follows.
  static Playthrough& Slide(Playthrough& p, const std::string& slider, float fraction) {
    const engine::Vec2 at = OnTrack(slider, fraction);
    return p.ClickAt(at.x, at.y).Frames(2);
  }
  // The item is found by its text, such as "1280x720". A new size does not restart the story, so
  // the panel stays open for further steps.
  static Playthrough& Choose(Playthrough& p, const std::string& resolution) {
    return p.Click("ConfigMainPanel/ResolutionDropdown/BtnDropArrow")
        .Click("ConfigMainPanel/ResolutionDropdown/ListDropdown/List/" + resolution)
        .Frames(2);
  }
  // Waiting for the loading scene first is what proves the restart: the story is already in
  // gamestart when the choice is made, so a wait for gamestart alone would be met at once.
  static Playthrough& Reloaded(Playthrough& p) { return p.UntilScene("loadingscene", 10).UntilScene("gamestart", 30); }

  // The system language is German unless a test says otherwise; the demo falls back to English
  // there, which the reset test relies on.
  PlaythroughResult Run(const Playthrough& p, std::vector<std::string> more = {},
                        const std::vector<std::string>& environment = SystemLanguage("de_DE.UTF-8")) {
    more.insert(more.begin(), {"--scene", "gamestart"});
    return fx.Run(p, more, environment);
  }
  // `entry` is a path below the panel ending in what to read: ".text" for a shown text, as in
  // "SliderBGMVol/value.text", or "@" and a name for a state, as in
  // "CheckTipFullScreen@CheckTipCtrl", which reads "on" or "off".
  static const json& Panel(const json& report, const std::string& entry) {
    return UiEntry(report, "/ConfigMainPanel/" + entry);
  }
  static json Volume(const json& report, const std::string& source) {
    return Field(report, source, "AudioSource", "volume");
  }

  // googletest builds a new ConfigRun, and with it a new fixture, for each test.
  DemoFixture fx;
};

TEST_F(ConfigRun, SlidersSetTheirSourcesSoundTheTestAndAreStored) {
  Playthrough p = OpenPanel();
  // Reported right after the click, because the test sound must still be playing; by the end of
  // the later slides it could be over.
  Slide(p, "SliderBGMVol", 0.3f).Report("music");
  Slide(p, "SliderTextVelo", 0);
  Slide(p, "SliderVoiceVol", 0.7f).Report("moved");
  const PlaythroughResult r = Run(p);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  // The comparison is exact, so the report has to write 0.3 itself: a float 0.3 widened to double
  // would read 0.30000001 and fail.
  EXPECT_EQ(Volume(r.Report("music"), "BGM"), 0.3);
  EXPECT_GE(Field(r.Report("music"), "BGM", "AudioSource", "oneShotsPlaying"), 1) << "the test sound";
  for (const char* voice : {"CharaVoice", "L2DM_mori", "L2DM_ruri", "ReplayVoice"})
    EXPECT_EQ(Volume(r.Report("moved"), voice), 0.7) << voice;
  // The text speed begins at 1, so a click at the left end of the track shows 1 and not 0.
  EXPECT_EQ(Panel(r.Report("moved"), "SliderTextVelo/value.text"), "1");

  // This run moves nothing, so the values can only come from what the first run stored. The
  // sources hold 0.3 and 0.7 where the panel shows 30 and 70.
  const PlaythroughResult next = Run(OpenPanel().Report("next"));
  ASSERT_EQ(next.exitCode, 0) << Describe(next);
  EXPECT_EQ(Panel(next.Report("next"), "SliderBGMVol/value.text"), "30");
  EXPECT_EQ(Panel(next.Report("next"), "SliderTextVelo/value.text"), "1");
  EXPECT_EQ(Panel(next.Report("next"), "SliderVoiceVol/value.text"), "70");
}

// A restart would end in gamestart again, so the scene's name alone proves little; the open panel
// is the telling check. The second of waiting gives an unwanted restart time to begin.
TEST_F(ConfigRun, TheStoredLanguagePickedAgainRestartsNothing) {
  const PlaythroughResult r =
      Run(OpenPanel().Click("ConfigMainPanel/LangDropdown/ListDropdown/List/English").Wait(1).Report("after"),
          {"--lang", "2"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.Report("after")["scene"], "gamestart");
  EXPECT_EQ(UiEntry(r.Report("after"), "@mainCtrl"), "ConfigMainIn") << "the panel is still open: no restart";
}

// Simplified Chinese first, then English, each picked in the panel: every choice reloads the
// story at the cut it was on, with the bar in the language picked.
TEST_F(ConfigRun, EnglishInTheStoryReloadsItAtTheSameCutInEnglish) {
  const StoryOutline story = ReadStoryOutline();
  // The cut must have text and none of the marks for pass, end, movie or jump, since the story has
  // to be on this same number after both reloads.
  const int cut = story.Find(3, [](const StoryCut& c) {
    return !c.text().empty() && c.sceneNo == 0 && !c.pass && !c.end && c.movie.empty() && c.jumpLabel.empty();
  });
  ASSERT_GE(cut, 0) << "the story has no plain line after its opening";
  // The run starts in English, so Chinese has to be picked first: choosing the language already in
  // use would reload nothing.
  Playthrough p = OpenPanel().Click("ConfigMainPanel/LangDropdown/ListDropdown/List/简体中文");
  Reloaded(p).Wait(6).Click("BtnDirectorBtm/BtnCfg").Wait(0.5).Report("chinese");
  p.Click("ConfigMainPanel/LangDropdown/ListDropdown/List/English");
  // Both reloads happen in this one run; the statements above only added steps to p.
  const PlaythroughResult r = Run(Reloaded(p).Wait(6).Report("english"), {"--lang", "2", "--cut", std::to_string(cut)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& chinese = r.Report("chinese");
  EXPECT_EQ(Field(chinese, "DataBase", "DataLink", "CutNo"), cut);
  EXPECT_EQ(UiEntry(chinese, "/BtnDirectorBtm/BtnAutoText/title.text"), "自动");
  EXPECT_EQ(Panel(chinese, "LangDisp.text"), "简体中文");
  const json& english = r.Report("english");
  EXPECT_EQ(Field(english, "DataBase", "DataLink", "CutNo"), cut);
  EXPECT_EQ(UiEntry(english, "/BtnDirectorBtm/BtnAutoText/title.text"), "Auto");
  EXPECT_EQ(Panel(english, "LangDisp.text"), "English");
  // The index counts as `--lang` does, so 2 is English.
  EXPECT_EQ(ReadJson(fx.data() / "prefs.json")["langIdx"], 2) << "handed over to the story's text";
}

TEST_F(ConfigRun, ResetRestoresEveryDefaultAndReloads) {
  Playthrough p = OpenPanel();
  Slide(p, "SliderSEVol", 0.9f);
  // The "changed" report shows that the window had left its defaults; without it the test could
  // pass with a reset that does nothing.
  Choose(p, "1280x720").Click("ConfigMainPanel/CheckTipFullScreen").Report("changed");
  // The reset asks for confirmation, and the short wait lets that panel come up before its OK is
  // clicked.
  p.Click("ConfigMainPanel/BtnReset").Wait(0.3).Click("ConfigMainPanel/ResetPanelMain/PanelStruct/BtnOk");
  Reloaded(p).Wait(6).Click("BtnDirectorBtm/BtnCfg").Wait(0.5).Report("reset");
  // Language 3 is not English, so the English found after the reset must come from the default.
  const PlaythroughResult r = Run(p, {"--lang", "3"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.Report("changed")["window"], json({{"width", 1280}, {"height", 720}, {"fullScreen", true}}));
  const json& reset = r.Report("reset");
  for (const char* slider : {"SliderBtnVol", "SliderBGMVol", "SliderSEVol", "SliderVoiceVol"})
    EXPECT_EQ(Panel(reset, std::string(slider) + "/value.text"), "50") << slider;
  EXPECT_EQ(Panel(reset, "SliderTextVelo/value.text"), "60");
  EXPECT_EQ(Panel(reset, "ResolutionDisp.text"), "1920x1080");
  EXPECT_EQ(Panel(reset, "CheckTipFullScreen@CheckTipCtrl"), "off");
  EXPECT_EQ(Panel(reset, "LangDisp.text"), "English") << "the default of a German system";
  EXPECT_EQ(UiEntry(reset, "/BtnDirectorBtm/BtnAutoText/title.text"), "Auto");
  EXPECT_EQ(reset["window"], json({{"width", 1920}, {"height", 1080}, {"fullScreen", false}}));
}

// The box and the window are checked after each click, so one that changes without the other
// fails.
TEST_F(ConfigRun, TheFullScreenBoxClickedTwiceEndsWindowedAndShowsIt) {
  const PlaythroughResult r = Run(OpenPanel()
                                      .Click("ConfigMainPanel/CheckTipFullScreen")
                                      .Frames(2)
                                      .Report("once")
                                      .Click("ConfigMainPanel/CheckTipFullScreen")
                                      .Frames(2)
                                      .Report("twice"));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Panel(r.Report("once"), "CheckTipFullScreen@CheckTipCtrl"), "on");
  EXPECT_EQ(r.Report("once")["window"]["fullScreen"], true);
  EXPECT_EQ(Panel(r.Report("twice"), "CheckTipFullScreen@CheckTipCtrl"), "off");
  EXPECT_EQ(r.Report("twice")["window"]["fullScreen"], false);
}

TEST_F(ConfigRun, AChosenResolutionIsRecordedFittedAndAppliedAtTheNextStart) {
  Playthrough p = OpenPanel();
  // The order counts: 1280x720 is picked last and is thus the size stored for the runs below.
  Choose(p, "2560x1440").Report("large");
  Choose(p, "1280x720").Report("small");
  const PlaythroughResult r = Run(p);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.Report("large")["window"], json({{"width", 1920}, {"height", 1080}, {"fullScreen", false}}))
      << "larger than the 1920 x 1080 frame: the frame's size";
  EXPECT_EQ(r.Report("small")["window"], json({{"width", 1280}, {"height", 720}, {"fullScreen", false}}));

  // The panel is not opened here, so the size must come from the store at startup.
  const PlaythroughResult next = Run(Playthrough().Frames(2).Report("start"));
  ASSERT_EQ(next.exitCode, 0) << Describe(next);
  EXPECT_EQ(next.Report("start")["window"]["width"], 1280);
  // The store still holds 1280x720, so a width of 1920 can only come from the option.
  const PlaythroughResult given = Run(Playthrough().Frames(2).Report("start"), {"--window", "1920x1080"});
  ASSERT_EQ(given.exitCode, 0) << Describe(given);
  EXPECT_EQ(given.Report("start")["window"]["width"], 1920) << "--window keeps the stored choice out";
}

// Under Xvfb on a 5:4 screen: a window of the chosen size, then full screen with the picture
// letterboxed into its 16:9 band.
TEST_F(ConfigRun, UnderXvfbTheWindowTakesTheChosenSizeAndFullScreen) {
  if (!fs::exists(kXvfbRun)) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
  // Plays 90 frames in a real window on a virtual X server and returns the final report. Scripts
  // need --headless, so no clicks can be made here: a scripted Run must store the settings in the
  // same data folder first.
  auto windowed = [&](const std::string& name) {
    const fs::path report = fx.out() / (name + ".json");
    koma::testing::ChildWait wait;
    wait.limitSeconds = 90;
    // With -a xvfb-run looks for a free display number, so tests running side by side do not
    // collide; -s passes the screen's size to the server.
    const std::vector<std::string> args = {kXvfbRun,
                                           "-a",
                                           "-s",
                                           "-screen 0 1600x1280x24",
                                           KomaBinary().string(),
                                           "play",
                                           "--game",
                                           fx.game().string(),
                                           "--data-dir",
                                           fx.data().string(),
                                           "--scene",
                                           "gamestart",
                                           "--frames",
                                           "90",
                                           "--report",
                                           report.string()};
    // SDL is told to use X11, so the window opens on the virtual screen, and its dummy audio
    // driver needs no sound device.
    const auto result = koma::testing::ChildProcess::Start(args, koma::testing::ChildOutput::kCollect,
                                                           {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"})
                            .Wait(wait);
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
    return ReadJson(report);
  };
  Playthrough choose = OpenPanel();
  ASSERT_EQ(Run(Choose(choose, "1280x720")).exitCode, 0);
  const json window = windowed("window");
  EXPECT_EQ(window["window"], json({{"width", 1280}, {"height", 720}, {"fullScreen", false}}));
  // 1280 x 720 is itself 16:9, so the picture fills the window.
  EXPECT_EQ(Field(window, "MainCamera", "Camera", "viewport"), json({0, 0, 1, 1}));

  // The stored size is still 1280x720, but full screen takes the whole 1600 x 1280 screen.
  ASSERT_EQ(Run(OpenPanel().Click("ConfigMainPanel/CheckTipFullScreen")).exitCode, 0);
  const json full = windowed("full");
  EXPECT_EQ(full["window"], json({{"width", 1600}, {"height", 1280}, {"fullScreen", true}}));
  // 1600 x 1280 is 0.703 of 16:9's width to height: a band of that height, centred.
  const json& viewport = Field(full, "MainCamera", "Camera", "viewport");
  // Stops here when the field is missing, as indexing a value that is no array would throw.
  ASSERT_TRUE(viewport.is_array()) << full.dump().substr(0, 300);
  // A 16:9 picture 1600 wide is 900 high: 900 / 1280 = 0.7031 of the height, which leaves (1 -
  // 0.7031) / 2 = 0.1484 on either side.
  EXPECT_NEAR(viewport[1].get<double>(), 0.1484, 1e-3);
  EXPECT_NEAR(viewport[3].get<double>(), 0.7031, 1e-3);
}

// A panel created at the start of a run keeps the package's texts until the scene restarts, so
// each shot picks its language in the panel first.
struct ShotCase {
  // Must differ from the language in `pick`; otherwise nothing reloads and the wait for the
  // loading scene times out.
  const char* startLang;
  const char* pick;  // the language item picked
  const char* window;
  const char* returnButton;  // the panel's return in that language
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one ConfigRun already has.
class ConfigShots : public ConfigRun, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ConfigShots, ThePanelIsShownTranslated) {
  const ShotCase& c = GetParam();
  const std::string name = std::string("config_") + c.pick + "_" + c.window;
  Playthrough p = OpenPanel().Click(std::string("ConfigMainPanel/LangDropdown/ListDropdown/List/") + c.pick);
  Reloaded(p).Wait(6).Click("BtnDirectorBtm/BtnCfg").Wait(0.5);
  // The resolution list is opened so that its items are in the picture too.
  const PlaythroughResult r =
      Run(p.Click("ConfigMainPanel/ResolutionDropdown/BtnDropArrow").Wait(0.3).Screenshot(name).Report("shown"),
          {"--lang", c.startLang, "--window", c.window});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Panel(r.Report("shown"), "BtnReturn/title.text"), c.returnButton);
  // Kept under a fixed path in the build folder, replacing the picture of the previous run. A
  // wrong button text does not prevent the copy, since EXPECT_EQ lets the test go on.
  const fs::path kept = fs::path(KOMA_BINARY_DIR) / "test-output" / "config" / (name + ".png");
  fs::create_directories(kept.parent_path());
  fs::copy_file(fx.out() / (name + ".png"), kept, fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfigShots,
                         ::testing::Values(ShotCase{"3", "English", "1920x1080", "Return"},
                                           ShotCase{"3", "English", "1280x720", "Return"},
                                           ShotCase{"2", "Japanese", "1920x1080", "戻る"},
                                           ShotCase{"2", "Japanese", "1280x720", "戻る"}),
                         [](const auto& param) {
                           // Gives names such as EnglishAt1920. They must be unique, so two sizes
                           // with the same first four characters in one language would clash.
                           return std::string(param.param.pick) + "At" + std::string(param.param.window).substr(0, 4);
                         });

}  // namespace
}  // namespace koma::e2e
