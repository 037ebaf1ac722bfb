// Windowed runs of the demo on SDL's offscreen video driver: the first window is a 16:9 one
// that fits the display, and the window a run ends in is where the next run opens; --window
// wins over it and is not kept.
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"
#include "tests/e2e/koma_process.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class WindowRun : public ::testing::Test {
 protected:
  // A windowed run of a few frames of the story with `more` options; its last state report.
  json Run(const std::string& name, std::vector<std::string> more = {}) {
    const fs::path report = fx.out() / (name + ".json");
    fs::create_directories(fx.out());
    std::vector<std::string> args = {
        KomaBinary().string(), "play",     "--game", fx.game().string(), "--data-dir",   fx.data().string(), "--scene",
        "gamestart",           "--frames", "20",     "--report",         report.string()};
    args.insert(args.end(), more.begin(), more.end());
    koma::testing::ChildWait wait;
    wait.limitSeconds = 90;
    const auto result = koma::testing::ChildProcess::Start(args, koma::testing::ChildOutput::kCollect,
                                                           {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"})
                            .Wait(wait);
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
    return ReadJson(report);
  }
  json Prefs() const { return ReadJson(fx.data() / "prefs.json"); }
  // The player's window as a run would have kept it.
  void KeepWindow(const std::string& place) const {
    json prefs = Prefs();
    prefs["windowPlace"] = place;
    ASSERT_TRUE(engine::WriteFileAtomically(fx.data() / "prefs.json", prefs.dump()));
  }

  DemoFixture fx;
};

TEST_F(WindowRun, TheFirstWindowFitsTheDisplayAndWhereARunEndsTheNextOneOpens) {
  const json first = Run("first");
  const int width = first["window"]["width"], height = first["window"]["height"];
  EXPECT_EQ(width * 9, height * 16) << "16:9";
  EXPECT_LE(width, 1920);
  const json kept = Prefs()["windowPlace"];
  ASSERT_TRUE(kept.is_string()) << Prefs().dump();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  EXPECT_EQ(kept.get<std::string>().substr(kept.get<std::string>().rfind(',') + 1), size);

  KeepWindow("10,20,640x360");  // the player made it smaller and moved it
  const json next = Run("next");
  EXPECT_EQ(next["window"], json({{"width", 640}, {"height", 360}, {"fullScreen", false}}));
  EXPECT_EQ(Prefs()["windowPlace"], "10,20,640x360");

  const json given = Run("given", {"--window", "800x450"});
  EXPECT_EQ(given["window"], json({{"width", 800}, {"height", 450}, {"fullScreen", false}}));
  EXPECT_EQ(Prefs()["windowPlace"], "10,20,640x360") << "a window asked for on the command line is not kept";
}

// A kept window larger than the display comes back shrunk onto it, its shape kept; a damaged
// text in the settings counts as none.
TEST_F(WindowRun, AKeptWindowComesBackOntoTheDisplayAndADamagedOneIsIgnored) {
  const json first = Run("first");
  KeepWindow("-5000,-5000,16000x9000");
  const json shrunk = Run("shrunk");
  EXPECT_EQ(shrunk["window"], first["window"]) << "the largest 16:9 the display holds";
  KeepWindow("nonsense");
  EXPECT_EQ(Run("damaged")["window"], first["window"]);
}

}  // namespace
}  // namespace koma::e2e
