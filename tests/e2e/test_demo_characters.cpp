// The demo's characters when the story is entered in the middle (`koma play --cut N`, as a
// continue or a loaded save does): each character the story has on stage at that cut is shown,
// at its opacity, in its pose and at its place, and the others are not there. What is on stage comes
// from the story sources' `model` lines (ReadCast of demo_story.h).
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kStageUnitsPerPosition = 0.01388;  // the character controller's posScale

// The cuts to restore at, all lines: in every scene, the middle one of those that have both
// characters on stage; the first with mori alone; the first with nobody after the first of
// these.
std::vector<int> CutsToCheck(const StoryOutline& story, const std::vector<CastAtCut>& cast) {
  auto lineWith = [&](int from, int to, bool mori, bool ruri) {
    std::vector<int> found;
    for (int c = from; c < to; ++c)
      if (StaysOnItsLine(story.at(c)) && Shown(cast[size_t(c)], "mori") == mori &&
          Shown(cast[size_t(c)], "ruri") == ruri)
        found.push_back(c);
    return found;
  };
  std::vector<int> cuts;
  for (int scene = story.NextSceneCut(-1); scene >= 0; scene = story.NextSceneCut(scene)) {
    const int end = story.NextSceneCut(scene) < 0 ? story.count() : story.NextSceneCut(scene);
    if (auto both = lineWith(scene, end, true, true); !both.empty()) cuts.push_back(both[both.size() / 2]);
  }
  if (auto alone = lineWith(0, story.count(), true, false); !alone.empty()) cuts.push_back(alone.front());
  if (cuts.empty()) return cuts;
  if (auto nobody = lineWith(cuts.front(), story.count(), false, false); !nobody.empty())
    cuts.push_back(nobody.front());
  return cuts;
}

TEST(DemoCharacters, ARestoreInMidStoryShowsTheCharactersOnStageThereAndNoOthers) {
  const StoryOutline story = ReadStoryOutline();
  const std::vector<CastAtCut> cast = ReadCast();
  ASSERT_EQ(static_cast<int>(cast.size()), story.count());
  const std::vector<int> cuts = CutsToCheck(story, cast);
  // Both on stage in each scene, mori alone, nobody.
  ASSERT_EQ(static_cast<int>(cuts.size()), story.SceneCount() + 2);
  for (const int cut : cuts) {
    SCOPED_TRACE("cut " + std::to_string(cut));
    DemoFixture fx;
    // The stage is rebuilt 0.1 s after the start; a show fade is over well within a second.
    const PlaythroughResult r =
        fx.Run(Playthrough().Wait(1.5).Report("restored"), {"--scene", "gamestart", "--cut", std::to_string(cut)});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const json report = r.Report("restored");
    ASSERT_EQ(Director(report, "cutNoNow"), cut);
    for (const std::string chara : {"mori", "ruri"}) {
      SCOPED_TRACE(chara);
      const std::string root = "L2DM_" + chara, display = "L2DD_" + chara;
      const json& alpha = Field(report, display, "MeshRenderer", "materialColor");
      ASSERT_TRUE(alpha.is_array());
      // The pose models under the root that are active: the one shown, or none.
      std::vector<std::string> active;
      for (const auto& child : (*FindObject(report["objects"], root))["children"])
        if (child["name"] != display && child["active"] == true) active.push_back(child["name"]);
      if (!Shown(cast[size_t(cut)], chara)) {
        EXPECT_EQ(Field(report, root, "L2DModelCtrl", "isL2DVisible"), false);
        EXPECT_LT(alpha[3].get<double>(), 0.01);
        EXPECT_TRUE(active.empty());
        continue;
      }
      const OnStage& expected = cast[size_t(cut)].at(chara);
      EXPECT_EQ(Field(report, root, "L2DModelCtrl", "isL2DVisible"), true);
      ASSERT_GT(expected.opaValue, 0.5) << "a character is drawn only above half opacity";
      EXPECT_NEAR(Field(report, root, "L2DModelCtrl", "currOpaValue").get<double>(), expected.opaValue, 1e-6);
      EXPECT_NEAR(alpha[3].get<double>(), expected.opaValue, 0.05);
      EXPECT_EQ(Field(report, root, "L2DModelCtrl", "L2DModel_Pose"), expected.pose);
      EXPECT_EQ(active, std::vector<std::string>{chara + "_" + expected.pose});
      const json* shownAt = FindObject(report["objects"], display);
      ASSERT_NE(shownAt, nullptr);
      EXPECT_NEAR((*shownAt)["position"][0].get<double>(), kStageUnitsPerPosition * expected.posX, 0.01);
    }
  }
}

}  // namespace
}  // namespace koma::e2e
