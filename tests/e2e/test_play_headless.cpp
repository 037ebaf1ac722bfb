// `koma play --headless` on the test game: what the reports say, screenshots, the language
// option, and autoplay through the demo's scene flow. The frame a scene switch falls in and
// repeatable runs through it are in test_scene_flow.cpp.
#include <gtest/gtest.h>

#include "tests/e2e/demo_story.h"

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

TEST(PlayHeadless, LangIsStoredBeforeTheStartAndTheExitStepSetsTheCode) {
  PlayFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough().Exit(5), {"--lang", "2"});
  EXPECT_EQ(r.exitCode, 5) << Describe(r);
  EXPECT_EQ(ReadJson(fx.data() / "prefs.json")["langIdx"], 2);
  EXPECT_TRUE(std::filesystem::exists(fx.data() / "koma.log"));
}

TEST(PlayHeadless, AutoplayReportsEachSceneAndScreenshotsIt) {
  // The demo from its start into the story: the loading scene, the title, the loading scene
  // again (its second screenshot numbered), then the story. When each comes is the scenes'
  // own business.
  DemoFixture fx;
  ProcessResult r = RunKoma(fx.Play({"--autoplay", "--fixed-dt", "0.25", "--frames", "40", "--window", "320x180"}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const std::filesystem::path shots = fx.out();  // the fixture's screenshot folder
  std::vector<std::string> scenes;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("scene ", 0) == 0) scenes.push_back(line.substr(6, line.find(" at ") - 6));
  EXPECT_EQ(scenes, (std::vector<std::string>{"loadingscene", "opentheme", "loadingscene", "gamestart"})) << r.out;
  EXPECT_EQ(r.out.rfind("scene loadingscene at 0.0 s\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("screenshots: " + shots.string() + "\n"), std::string::npos) << r.out;
  for (const char* name : {"loadingscene.png", "opentheme.png", "loadingscene-2.png", "gamestart.png"})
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
