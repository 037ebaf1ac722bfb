// `koma play --headless` on the test game: what the reports say, screenshots, the frame a
// scene switch falls in, repeatable runs, the language option and autoplay.
#include <gtest/gtest.h>

#include "tests/e2e/koma_process.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

TEST(PlayHeadless, ReportListsObjectsWithWhatTheEngineKnows) {
  PlayFixture fx;
  ProcessResult r = RunKoma(fx.Headless({"--frames", "2", "--report", (fx.out() / "last.json").string()}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json doc = ReadJson(fx.out() / "last.json");
  ASSERT_TRUE(doc.is_object()) << ReadText(fx.out() / "last.json");
  EXPECT_EQ(doc["scene"], "first");
  EXPECT_EQ(doc["frame"], 2);
  EXPECT_DOUBLE_EQ(doc["time"].get<double>(), 2.0 / 60);

  const json* picture = FindObject(doc["objects"], "Picture");
  ASSERT_TRUE(picture);
  EXPECT_EQ((*picture)["position"], json::parse("[-200, 100, 0]"));
  EXPECT_EQ((*picture)["scale"], json::parse("[20, 20, 1]"));
  const json* layer = FindComponent(*picture, "PictureLayer");
  ASSERT_TRUE(layer);
  EXPECT_EQ((*layer)["textureSize"], json::parse("[16, 8]"));
  EXPECT_EQ((*layer)["tint"], json::parse("[1, 1, 1, 1]"));
  EXPECT_EQ((*layer)["fade"], json::parse("[1, 1, 1, 1]"));

  const json* sound = FindComponent(*FindObject(doc["objects"], "Sound"), "AudioSource");
  ASSERT_TRUE(sound);
  EXPECT_EQ((*sound)["clip"], "Sound/beep");
  EXPECT_EQ((*sound)["volume"], 0.5);
  EXPECT_EQ((*sound)["loop"], false);
  EXPECT_EQ((*sound)["playing"], true);

  const json* camera = FindComponent(*FindObject(doc["objects"], "Main Camera"), "Camera");
  ASSERT_TRUE(camera);
  EXPECT_EQ((*camera)["size"], 540);
  EXPECT_EQ((*camera)["viewport"], json::parse("[0, 0, 1, 1]"));
  EXPECT_EQ((*camera)["enabled"], true);

  const json* timer = FindComponent(*FindObject(doc["objects"], "Flow"), "SceneSwitchTimer");
  ASSERT_TRUE(timer);
  EXPECT_EQ((*timer)["scene"], "second");
  EXPECT_EQ((*timer)["seconds"], 1.5);
  // The database key of game.ini is a secret: nowhere in what the run writes.
  EXPECT_EQ(ReadText(fx.out() / "last.json").find("test-key-never-shown"), std::string::npos);
  EXPECT_EQ(r.out.find("test-key-never-shown"), std::string::npos);
  EXPECT_EQ(r.err.find("test-key-never-shown"), std::string::npos);
}

TEST(PlayHeadless, TheSoundStopsWhenItsHalfSecondHasPassed) {
  PlayFixture fx;
  // At 1/60 s a frame, frame 29 is 0.483 s in and frame 31 0.517 s.
  const PlaythroughResult r = fx.Run(Playthrough().Frames(29).Report("before").Frames(2).Report("after"));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  auto playing = [&](const char* name) {
    const json& doc = r.Report(name);
    return (*FindComponent(*FindObject(doc["objects"], "Sound"), "AudioSource"))["playing"];
  };
  EXPECT_EQ(playing("before"), true);
  EXPECT_EQ(playing("after"), false);
}

// The IHDR of a PNG file: width and height, or {0, 0} when it is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  const std::string bytes = ReadText(file);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST(PlayHeadless, ScreenshotsArePngsOfTheWindowSize) {
  struct Case {
    std::vector<std::string> window;
    uint32_t width, height;
  };
  const Case cases[] = {{{}, 1920, 1080}, {{"--window", "320x180"}, 320, 180}};
  for (const auto& c : cases) {
    PlayFixture fx;
    const PlaythroughResult r = fx.Run(Playthrough().Frames(1).Screenshot("shot"), c.window);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(PngSize(fx.out() / "shot.png"), std::make_pair(c.width, c.height));
  }
}

TEST(PlayHeadless, ScenesSwitchAtTheFrameTheirTimersSay) {
  // Frames of 0.25 s. A timer counts from its scene's start, the first frame after the load:
  // "first" runs frames 1-7 (1.5 s from t = 0.25), "second" 8-16 (2 s from t = 2), then
  // "first" again.
  struct Case {
    std::string frames;
    std::string scene;
  };
  const Case cases[] = {{"7", "first"}, {"8", "second"}, {"16", "second"}, {"17", "first"}};
  for (const auto& c : cases) {
    PlayFixture fx;
    ProcessResult r = RunKoma(
        fx.Headless({"--fixed-dt", "0.25", "--frames", c.frames, "--report", (fx.out() / "last.json").string()}));
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const json doc = ReadJson(fx.out() / "last.json");
    EXPECT_EQ(doc["scene"], c.scene) << "after frame " << c.frames;
    EXPECT_EQ(doc["frame"], std::stol(c.frames));
  }
  PlayFixture fx;
  const PlaythroughResult r = fx.Run(
      Playthrough().UntilScene("second", 5).Report("a").UntilScene("first", 5).Report("b"), {"--fixed-dt", "0.25"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(r.Report("a")["frame"], 8);
  EXPECT_EQ(r.Report("b")["frame"], 17);
}

TEST(PlayHeadless, TwoRunsOfOneScriptGiveIdenticalReports) {
  const Playthrough script =
      Playthrough().Frames(10).Key("Return").ClickAt(100, 200).Wheel(1).Report("mid").UntilScene("second").Wait(0.5);
  std::vector<std::string> reports;
  for (int run = 0; run < 2; ++run) {
    PlayFixture fx;
    const PlaythroughResult r = fx.Run(script, {"--report", (fx.out() / "last.json").string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    reports.push_back(ReadText(fx.out() / "mid.json") + ReadText(fx.out() / "last.json"));
    EXPECT_EQ(ReadJson(fx.out() / "last.json")["scene"], "second");
  }
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]);
}

TEST(PlayHeadless, LangIsStoredBeforeTheStartAndTheExitStepSetsTheCode) {
  PlayFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough().Exit(5), {"--lang", "2"});
  EXPECT_EQ(r.exitCode, 5) << Describe(r);
  EXPECT_EQ(ReadJson(fx.data() / "prefs.json")["langIdx"], 2);
  EXPECT_TRUE(std::filesystem::exists(fx.data() / "koma.log"));
}

TEST(PlayHeadless, AutoplayReportsEachSceneAndScreenshotsIt) {
  PlayFixture fx;
  ProcessResult r = RunKoma({"play", "--game", fx.game().string(), "--data-dir", fx.data().string(), "--autoplay",
                             "--autoplay-limit", "5.5", "--fixed-dt", "0.25", "--window", "320x180"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const std::filesystem::path shots = fx.data() / "screenshots";
  EXPECT_EQ(r.out,
            "scene first at 0.0 s\nscene second at 1.8 s\nscene first at 4.0 s\n"
            "autoplay: stopped after 5.5 s of game time without progress\nscreenshots: " +
                shots.string() + "\n");
  for (const char* name : {"first.png", "second.png", "first-2.png"})
    EXPECT_EQ(PngSize(shots / name), std::make_pair(320u, 180u)) << name;
}

TEST(PlayHeadless, TheGameCanSeeAutoplayInItsRunSettings) {
  PlayFixture fx;
  fx.Write("game/scenes/flag.xml", "<scene><object name=\"auto-${run.autoplay}\"/></scene>");
  for (const bool autoplay : {false, true}) {
    std::vector<std::string> args = {"play",
                                     "--game",
                                     fx.game().string(),
                                     "--data-dir",
                                     fx.data().string(),
                                     "--scene",
                                     "flag",
                                     "--frames",
                                     "1",
                                     "--report",
                                     (fx.out() / "last.json").string()};
    args.push_back(autoplay ? "--autoplay" : "--headless");
    ProcessResult r = RunKoma(args);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(ReadJson(fx.out() / "last.json")["objects"][0]["name"], autoplay ? "auto-1" : "auto-0");
  }
}

}  // namespace
}  // namespace koma::e2e
