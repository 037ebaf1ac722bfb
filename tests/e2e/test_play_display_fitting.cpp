// The demo's loading and title scenes keep the 16:9 design frame on any window: their camera's
// viewport is the largest centred 16:9 rectangle, with bars left and right or above and below.
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

struct FittingCase {
  const char* scene;
  const char* window;
  std::vector<double> viewport;  // x, y, width, height
};

class SceneFitting : public ::testing::TestWithParam<FittingCase> {};

TEST_P(SceneFitting, TheCameraGetsTheCentredDesignFrame) {
  const FittingCase& c = GetParam();
  DemoFixture fx;
  const PlaythroughResult r =
      fx.Run(Playthrough().Frames(3).Report("fitted"), {"--scene", c.scene, "--window", c.window});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& viewport = Field(r.reports.at("fitted"), "MainCamera", "Camera", "viewport");
  ASSERT_TRUE(viewport.is_array()) << c.scene;
  ASSERT_EQ(viewport.size(), c.viewport.size());
  for (size_t i = 0; i < c.viewport.size(); ++i)
    EXPECT_NEAR(viewport[i].get<double>(), c.viewport[i], 1e-4) << c.scene << " " << c.window << " [" << i << "]";
}

INSTANTIATE_TEST_SUITE_P(LoadingAndTitle, SceneFitting,
                         ::testing::Values(FittingCase{"loadingscene", "2560x1080", {0.125, 0, 0.75, 1}},
                                           FittingCase{"loadingscene", "1024x768", {0, 0.125, 1, 0.75}},
                                           FittingCase{"opentheme", "2560x1080", {0.125, 0, 0.75, 1}},
                                           FittingCase{"opentheme", "1024x768", {0, 0.125, 1, 0.75}},
                                           FittingCase{"opentheme", "1920x1080", {0, 0, 1, 1}}));

}  // namespace
}  // namespace koma::e2e
