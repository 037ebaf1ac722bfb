// How the demo's frames are presented when every frame is drawn as a window draws them
// (`koma play --headless --draw-every-frame`): while both characters only idle on a line that
// is fully shown, the state report's presentation rate falls to the idle rate (game.ini's
// idle_frame_rate, 30 by default) and as many frames are presented in a second; the frame of
// a key press that goes on to the next line is presented at once, at 60 again, as the next
// line is typed. The frames it presents are the frames drawn whole: screenshots of the same
// moments with and without --draw-every-frame are the same pictures, while the characters idle,
// as the next line is typed and as the stage changes for it. The cuts come from the story
// sources: a line with both characters on stage, one with a character alone.
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

using nlohmann::json;

// The first line of the story with mori on stage and ruri shown or not as asked, followed by
// another line.
int LineWith(const StoryOutline& story, const std::vector<CastAtCut>& cast, bool ruri) {
  for (int c = 0; c + 1 < story.count(); ++c)
    if (StaysOnItsLine(story.at(c)) && StaysOnItsLine(story.at(c + 1)) && Shown(cast[size_t(c)], "mori") &&
        Shown(cast[size_t(c)], "ruri") == ruri)
      return c;
  return -1;
}

TEST(PlayPresentation, IdleCharactersArePresentedAtTheIdleRateAndAKeyBringsSixtyAtOnce) {
  const StoryOutline story = ReadStoryOutline();
  const std::vector<CastAtCut> cast = ReadCast();
  const int cut = LineWith(story, cast, true);
  ASSERT_GE(cut, 0);
  DemoFixture fx;
  // The stage is rebuilt and the line typed within the first seconds.
  const PlaythroughResult r = fx.Run(Playthrough()
                                         .Wait(4)
                                         .Report("idle")
                                         .Wait(1)
                                         .Report("second later")
                                         .Down("Return")
                                         .Report("pressed")
                                         .Up("Return")
                                         .Frames(1)
                                         .Report("typing"),
                                     {"--draw-every-frame", "--scene", "gamestart", "--cut", std::to_string(cut)});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& idle = r.Report("idle")["presentation"];
  const json& later = r.Report("second later")["presentation"];
  ASSERT_TRUE(idle.is_object()) << r.Report("idle").dump().substr(0, 300);
  EXPECT_EQ(idle["rate"], 30);
  EXPECT_EQ(later["rate"], 30);
  const int presented = later["presented"].get<int>() - idle["presented"].get<int>();
  EXPECT_NEAR(presented, 30, 1) << "frames presented in a second of idle motion";

  const json& pressed = r.Report("pressed")["presentation"];
  EXPECT_EQ(pressed["rate"], 60) << "the frame of the press";
  EXPECT_EQ(pressed["presented"], later["presented"].get<int>() + 1);
  const json& typing = r.Report("typing")["presentation"];
  EXPECT_EQ(typing["rate"], 60);
  EXPECT_EQ(typing["presented"], pressed["presented"].get<int>() + 2) << "every frame of the typed line";
  EXPECT_EQ(Director(r.Report("typing"), "cutNoNow"), cut + 1);
}

engine::DecodedImage Shot(const DemoFixture& fx, const std::string& name) {
  engine::DecodedImage image;
  const auto bytes = engine::ReadFileBytes(fx.out() / (name + ".png"));
  std::string error;
  if (!bytes || !engine::DecodePng(bytes->data(), bytes->size(), image, &error)) ADD_FAILURE() << name << error;
  return image;
}

TEST(PlayPresentation, TheFramesPresentedAreTheFramesDrawnWhole) {
  const StoryOutline story = ReadStoryOutline();
  // One character: her rectangles and the drifting clouds cover less than half the screen.
  const int cut = LineWith(story, ReadCast(), false);
  ASSERT_GE(cut, 0);
  const std::vector<std::string> moments = {"idling", "next line typed", "a moment later"};
  const Playthrough playthrough = Playthrough()
                                      .Wait(3)
                                      .Screenshot(moments[0])
                                      .Report("idling")
                                      .Key("Return")
                                      .Frames(3)
                                      .Screenshot(moments[1])
                                      .Wait(0.5)
                                      .Screenshot(moments[2]);
  for (const std::string window : {"1920x1080", "1280x720"}) {
    SCOPED_TRACE(window);
    DemoFixture whole, presented;
    const std::vector<std::string> options = {"--scene", "gamestart", "--cut", std::to_string(cut), "--window", window};
    std::vector<std::string> everyFrame = options;
    everyFrame.push_back("--draw-every-frame");
    const PlaythroughResult a = whole.Run(playthrough, options);
    const PlaythroughResult b = presented.Run(playthrough, everyFrame);
    ASSERT_EQ(a.exitCode, 0) << Describe(a);
    ASSERT_EQ(b.exitCode, 0) << Describe(b);
    EXPECT_EQ(b.Report("idling")["presentation"]["path"], "regions") << "the idling frame is redrawn in places";
    for (const std::string& moment : moments) {
      const engine::DecodedImage drawnWhole = Shot(whole, moment), drawnInPlaces = Shot(presented, moment);
      ASSERT_FALSE(drawnWhole.rgba.empty()) << moment;
      EXPECT_TRUE(drawnWhole.rgba == drawnInPlaces.rgba) << moment;
    }
  }
}

TEST(PlayPresentation, WithoutDrawingEveryFrameTheReportSaysNothingOfIt) {
  DemoFixture fx;
  const PlaythroughResult r = fx.Run(Playthrough().Frames(2).Report("plain"), {"--scene", "gamestart"});
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_FALSE(r.Report("plain").contains("presentation"));
  EXPECT_TRUE(r.Report("plain").contains("objects"));
}

}  // namespace
}  // namespace koma::e2e
