// End-to-end runs of the built demo game's story: autoplay plays it from its first cut to its
// end marker and quits by itself; `--cut N` starts the story scene at cut N.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/koma_process.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;

fs::path DemoGame() { return fs::path(KOMA_BINARY_DIR) / "games" / "demo"; }

// What the demo's story sources say about themselves: the number of cuts (one per `*` line
// over all files), the last scene marker, and the first jump (the cut holding `goto:` and the
// cut its label names).
struct StoryOutline {
  int cuts = 0;
  int lastSceneNo = 0;
  std::string lastSceneName;
  int jumpCut = -1;
  int jumpTarget = -1;
};

StoryOutline ReadStoryOutline() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(KOMA_SOURCE_DIR) / "content" / "demo" / "story"))
    if (entry.path().extension() == ".story") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  StoryOutline outline;
  // Words of a line, split at white space.
  auto words = [](const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  auto isLabel = [](const std::string& w) {
    if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
    return std::all_of(w.begin(), w.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  };
  std::map<std::string, int> labels;
  std::string jumpLabel;
  for (const auto& file : files) {
    std::istringstream lines(ReadText(file));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("*", 0) == 0) {  // a cut, "*" or "* label", with fields after it
        ++outline.cuts;
        const auto w = words(line.substr(1));
        if (!w.empty() && isLabel(w[0])) labels[w[0]] = outline.cuts - 1;
      } else if (line.rfind("scene ", 0) == 0) {  // "scene NUMBER NAME PICTURE"
        const auto w = words(line);
        if (w.size() >= 4) {
          outline.lastSceneNo = std::stoi(w[1]);
          outline.lastSceneName = w[2];
        }
      } else if (line.rfind("goto:", 0) == 0 && outline.jumpCut < 0) {
        const auto w = words(line.substr(5));
        if (!w.empty()) {
          outline.jumpCut = outline.cuts - 1;
          jumpLabel = w[0];
        }
      }
    }
  }
  if (labels.contains(jumpLabel)) outline.jumpTarget = labels[jumpLabel];
  return outline;
}

// A copy of the built demo game in a temporary folder, with its own data directory.
class DemoFixture {
 public:
  DemoFixture() { fs::copy(DemoGame(), game(), fs::copy_options::recursive); }
  fs::path game() const { return dir_.path() / "game"; }
  fs::path data() const { return dir_.path() / "data"; }
  fs::path out() const { return dir_.path() / "out"; }
  fs::path Write(const std::string& relative, const std::string& text) const { return dir_.Write(relative, text); }
  std::vector<std::string> Play(std::vector<std::string> more) const {
    std::vector<std::string> args = {"play", "--game", game().string(), "--data-dir", data().string(),
                                     "--screenshot-dir", out().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

 private:
  engine::testing::TempDir dir_;
};

const nlohmann::json& Field(const nlohmann::json& report, const std::string& object, const std::string& type,
                            const std::string& field) {
  static const nlohmann::json missing;
  const auto* o = FindObject(report["objects"], object);
  const auto* c = o ? FindComponent(*o, type) : nullptr;
  return c && c->contains(field) ? (*c)[field] : missing;
}

TEST(DemoStory, TheBuiltGameHasNoAdvertisingService) {
  // The runs below count on no advertisement standing between the scenes.
  EXPECT_NE(ReadText(DemoGame() / "game.ini").find("\nads = none"), std::string::npos);
  EXPECT_TRUE(fs::exists(DemoGame() / "gamedata.db"));
}

TEST(DemoStory, AutoplayPlaysTheStoryFromTheFirstCutToTheEndAndQuits) {
  const StoryOutline story = ReadStoryOutline();
  ASSERT_GE(story.cuts, 80);
  DemoFixture fx;
  const fs::path report = fx.out() / "last.json";
  const ProcessResult r =
      RunKoma(fx.Play({"--autoplay", "--scene", "gamestart", "--report", report.string()}), 240);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_NE(r.out.find("scene gamestart at 0.0 s\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("game-time limit"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(fx.out() / "gamestart.png"));

  const nlohmann::json last = ReadJson(report);
  ASSERT_TRUE(last.is_object()) << report;
  EXPECT_EQ(last["scene"], "gamestart");
  EXPECT_EQ(Field(last, "DirectorSystem", "DirectorCtrl", "cutNoNow"), story.cuts - 1);
  EXPECT_EQ(Field(last, "DataBase", "DataLink", "sceneNo"), story.lastSceneNo);
  EXPECT_EQ(Field(last, "DataBase", "DataLink", "sceneName"), story.lastSceneName);
}

TEST(DemoStory, TheCutHandOverStartsTheStorySceneAtThatCut) {
  const int lastCut = ReadStoryOutline().cuts - 1;
  for (const int cut : {0, 40, lastCut}) {
    SCOPED_TRACE("cut " + std::to_string(cut));
    DemoFixture fx;
    // Half a second covers the stage rebuild 0.1 s after the start; nothing advances the
    // story in a scripted run.
    const fs::path script = fx.Write("input.jsonl", "{\"wait\": 0.5}\n{\"report\": \"restored\"}\n");
    const ProcessResult r = RunKoma(fx.Play({"--headless", "--scene", "gamestart", "--cut", std::to_string(cut),
                                             "--input", script.string()}));
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const nlohmann::json restored = ReadJson(fx.out() / "restored.json");
    ASSERT_TRUE(restored.is_object());
    EXPECT_EQ(Field(restored, "DirectorSystem", "DirectorCtrl", "cutNoNow"), cut);
    EXPECT_EQ(Field(restored, "DataBase", "DataLink", "CutNo"), cut);
  }
}

TEST(DemoStory, AdvancingOntoTheJumpLineMovesTheCursorToItsTarget) {
  const StoryOutline story = ReadStoryOutline();
  ASSERT_GT(story.jumpCut, 0);
  // The jump leaves out at least the cut after its line, so its target cannot be reached by
  // a plain advance.
  ASSERT_GT(story.jumpTarget, story.jumpCut + 1);
  DemoFixture fx;
  // Started on the line before the jump: once it is typed out, Return advances onto the jump
  // line, which shows its text and sets the cursor to the target at once.
  const fs::path script =
      fx.Write("input.jsonl", "{\"wait\": 5}\n{\"key\": \"Return\"}\n{\"wait\": 0.5}\n{\"report\": \"jumped\"}\n");
  const ProcessResult r = RunKoma(fx.Play({"--headless", "--scene", "gamestart", "--cut",
                                           std::to_string(story.jumpCut - 1), "--input", script.string()}));
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const nlohmann::json jumped = ReadJson(fx.out() / "jumped.json");
  ASSERT_TRUE(jumped.is_object());
  EXPECT_EQ(Field(jumped, "DirectorSystem", "DirectorCtrl", "cutNoNow"), story.jumpTarget);
}

TEST(DemoStory, ACutBelowZeroOrNotANumberIsRefusedBeforeTheStart) {
  DemoFixture fx;
  for (const char* bad : {"-1", "forty"}) {
    const ProcessResult r = RunKoma(fx.Play({"--headless", "--scene", "gamestart", "--cut", bad, "--frames", "1"}));
    EXPECT_NE(r.exitCode, 0) << bad;
    EXPECT_NE(r.err.find("--cut"), std::string::npos) << Describe(r);
    EXPECT_FALSE(fs::exists(fx.data() / "gamedata.db")) << bad;
  }
}

}  // namespace
}  // namespace koma::e2e
