// The demo's loading scene turns its ring: the frames the build ships under image/loadingAnime/
// are shown one after another on the scene's picture layer.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

TEST(DemoLoadingScene, ShowsTheShippedFramesOneAfterAnother) {
  DemoFixture fx;
  // Each frame is held for a few fixed steps; the scene moves on after a second or more.
  const PlaythroughResult r =
      fx.Run(Playthrough().Frames(2).Report("first").Frames(12).Report("later"), {"--scene", "loadingscene"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const auto first = r.Report("first"), later = r.Report("later");
  const auto& size = Field(first, "LoadingAnime", "PictureLayer", "textureSize");
  ASSERT_TRUE(size.is_array());
  EXPECT_GT(size[0].get<int>(), 0) << "no frame of image/loadingAnime/ is shown";
  EXPECT_EQ(Field(first, "LoadingAnime", "LoadingAnimationCtrl", "gifPath"), "image/loadingAnime/");
  const int steps = Field(first, "LoadingAnime", "LoadingAnimationCtrl", "playInteval").get<int>();
  const int before = Field(first, "LoadingAnime", "LoadingAnimationCtrl", "frameIdx").get<int>();
  const int after = Field(later, "LoadingAnime", "LoadingAnimationCtrl", "frameIdx").get<int>();
  EXPECT_NE(before / steps, after / steps) << "the ring stays on one frame";
}

}  // namespace
}  // namespace koma::e2e
