// The stage as a player meets it in `koma play`, on a small story of the demo's pictures and
// characters: camera framing at three window sizes, a shake, a camera reset before a CG, a
// character raised from a faint show, a pose change, a background change during a cross-fade
// and a decorative object half on screen. Each run is checked on its state reports and on the
// screenshots it takes.
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "tests/e2e/demo_story.h"

namespace koma::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The cuts, in order: 0 the stage at rest, 1 a shake, 2 a camera move, 3 a camera reset and a
// CG, 4 mori shown faintly, 5 raised, 6 in another pose, 7 a new background cross-fading for a
// pass shorter than the fade, 8 the first background again, 9 a lantern half out of view.
constexpr const char* kStory = R"(*
bg image=bg_dusk
camera isEnable=false posX=0 posY=0 size=7.5
all: The stage at rest.
*
shake isEnable=true durationSet=1.5 amplitudeSet=0.7 decFactor=1
all: A shake.
*
camera isEnable=true posX=1.5 posY=0.9 size=6 fintime=0.2
all: A camera move.
*
camera isEnable=false posX=0 posY=0 size=7.5
cg isEnable=true image=ev_0a isFadeIn=false
all: The camera is reset and a CG shown.
*
cg isEnable=false image=ev_0a isFadeIn=false
model name=mori posX=-300 opaValue=0.4
all: Mori, faintly.
*
model name=mori opaValue=1
all: Mori, raised.
*
model name=mori pose=casual
all: Mori, in another pose.
*
bg image=bg_room isFadeIn=true
pass 0.6
*
bg image=bg_dusk isFadeIn=true
all: Back again.
*
sdobj isEnable=true image=lantern startPosX=1040 startPosY=0 endPosX=1040 endPosY=0 fintime=0 isFadeIn=false
all: Half a lantern.
*
end
)";

constexpr int kMoveCut = 2, kResetCut = 3, kFaintCut = 4, kPoseCut = 6, kLanternCut = 9;
constexpr double kTyped = 2;  // seconds after which a line of the story is shown in full

class StagePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult built = fx.BuildStory(fx.Write("stage.story", kStory));
    ASSERT_EQ(built.exitCode, 0) << Describe(built);
  }
  PlaythroughResult Play(const Playthrough& p, int cut, const std::string& window = "1920x1080") {
    return fx.Run(p, {"--scene", "gamestart", "--cut", std::to_string(cut), "--window", window});
  }
  engine::DecodedImage Shot(const std::string& name) const {
    engine::DecodedImage image;
    const auto bytes = engine::ReadFileBytes(fx.out() / (name + ".png"));
    std::string error;
    if (!bytes || !engine::DecodePng(bytes->data(), bytes->size(), image, &error)) ADD_FAILURE() << name << error;
    return image;
  }
  DemoFixture fx;
};

const uint8_t* PixelAt(const engine::DecodedImage& image, int x, int y) {
  return &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
}

// The mean colour of a square of `side` design pixels at design point (x, y) of the stage, in a
// screenshot whose stage is drawn in the viewport `viewport` (x, y, width, height fractions).
std::array<double, 3> MeanAt(const engine::DecodedImage& image, const json& viewport, double x, double y,
                             double side = 24) {
  const double left = viewport[0].get<double>() * image.width, top = viewport[1].get<double>() * image.height;
  const double scale = viewport[2].get<double>() * image.width / 1920;
  std::array<double, 3> sum{};
  int n = 0;
  for (int py = int(top + y * scale); py < int(top + (y + side) * scale); ++py)
    for (int px = int(left + x * scale); px < int(left + (x + side) * scale); ++px, ++n)
      for (size_t k = 0; k < 3; ++k) sum[k] += PixelAt(image, px, py)[k];
  for (double& s : sum) s /= std::max(n, 1);
  return sum;
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

const json& ObjectField(const json& report, const std::string& object, const std::string& field) {
  static const json missing;
  const json* o = FindObject(report["objects"], object);
  return o && o->contains(field) ? (*o)[field] : missing;
}

TEST_F(StagePlay, ACameraMoveFramesTheSamePictureAtEveryWindowSize) {
  // The same points of the stage, in design pixels, sampled inside each letterbox.
  const std::vector<std::pair<double, double>> points = {{200, 100}, {960, 200}, {1700, 120}, {400, 600}, {1500, 650}};
  std::vector<std::array<double, 3>> reference;
  for (const std::string window : {"1920x1080", "1280x1024", "2560x1080"}) {
    const std::string shot = "framing_" + window;
    const PlaythroughResult r =
        Play(Playthrough().Wait(1).Click("BtnDirectorBtm/BtnHideUI").Wait(1).Screenshot(shot).Report("framed"),
             kMoveCut, window);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const json& report = r.reports.at("framed");
    const json& position = ObjectField(report, "MainCamera", "position");
    ASSERT_TRUE(position.is_array()) << window;
    EXPECT_NEAR(position[0].get<double>(), 1.5, 1e-4) << window;
    EXPECT_NEAR(position[1].get<double>(), 0.9, 1e-4) << window;
    EXPECT_NEAR(Field(report, "MainCamera", "Camera", "size").get<double>(), 6, 1e-4) << window;
    const json& viewport = Field(report, "MainCamera", "Camera", "viewport");
    const engine::DecodedImage image = Shot(shot);
    for (size_t i = 0; i < points.size(); ++i) {
      const auto colour = MeanAt(image, viewport, points[i].first, points[i].second);
      if (reference.size() < points.size()) reference.push_back(colour);
      else
        EXPECT_LT(Distance(colour, reference[i]), 24)
            << window << " at " << points[i].first << ", " << points[i].second;
    }
  }
}

TEST_F(StagePlay, AShakeNeverShowsTheStagesEdgeAndSettlesBack) {
  Playthrough p;
  p.Wait(kTyped).Key("Return");
  std::vector<std::string> shots;
  for (int i = 0; i < 10; ++i) {
    shots.push_back("shake_" + std::to_string(i));
    p.Frames(9).Screenshot(shots.back());
    if (i == 2) p.Report("shaking");
  }
  p.Wait(1).Report("settled");
  const PlaythroughResult r = Play(p, 0);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_GT(Field(r.reports.at("shaking"), "MainCamera", "Camera", "zoom").get<double>(), 1.05);
  EXPECT_GT(Field(r.reports.at("shaking"), "CGCamera", "Camera", "zoom").get<double>(), 1.05);
  const json& settled = r.reports.at("settled");
  EXPECT_EQ(Field(settled, "MainCamera", "Camera", "zoom").get<double>(), 1);
  EXPECT_EQ(ObjectField(settled, "MainCamera", "position"), json::parse("[0, 0, -10]"));
  // The edge columns and the top row of the stage, above the text board, are the dusk sky,
  // never the black behind the stage.
  for (const std::string& shot : shots) {
    const engine::DecodedImage image = Shot(shot);
    int black = 0;
    for (int y = 0; y < 700; ++y)
      for (const int x : {0, 1, image.width - 2, image.width - 1}) {
        const uint8_t* px = PixelAt(image, x, y);
        black += px[0] + px[1] + px[2] < 24;
      }
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* px = PixelAt(image, x, 0);
      black += px[0] + px[1] + px[2] < 24;
    }
    EXPECT_EQ(black, 0) << shot << " shows the stage's edge";
  }
}

TEST_F(StagePlay, ACameraResetReachesTheLayerCamerasBeforeTheCg) {
  const PlaythroughResult r =
      Play(Playthrough().Wait(kTyped).Key("Return").Wait(1).Screenshot("reset_cg").Report("reset"), kMoveCut);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  const json& report = r.reports.at("reset");
  ASSERT_EQ(Director(report, "cutNoNow"), kResetCut) << Describe(r);
  for (const char* camera : {"MainCamera", "SDOCamera", "FrontCamera", "CGCamera", "TopCamera"})
    EXPECT_EQ(Field(report, camera, "Camera", "size").get<double>(), 7.5) << camera;
}

TEST_F(StagePlay, ACharacterShownFaintlyIsRaisedByTheNextRow) {
  const PlaythroughResult r =
      Play(Playthrough().Wait(kTyped).Report("faint").Key("Return").Wait(1).Screenshot("raised").Report("raised"),
           kFaintCut);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(ObjectField(r.reports.at("faint"), "mori_miko", "active"), false);
  EXPECT_EQ(ObjectField(r.reports.at("raised"), "mori_miko", "active"), true);
  const json& color = Field(r.reports.at("raised"), "L2DD_mori", "MeshRenderer", "materialColor");
  ASSERT_TRUE(color.is_array()) << r.reports.at("raised").dump().substr(0, 300);
  EXPECT_NEAR(color[3].get<double>(), 1, 0.01);
}

TEST_F(StagePlay, APoseChangeCrossFadesWithoutTheCharacterBlinkingOut) {
  Playthrough p;
  p.Wait(kTyped).Key("Return");
  for (int i = 0; i < 8; ++i) p.Frames(4).Screenshot("pose_" + std::to_string(i)).Report("pose_" + std::to_string(i));
  p.Wait(1).Report("posed");
  const PlaythroughResult r = Play(p, kPoseCut - 1);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  bool bothSeen = false;
  for (int i = 0; i < 8; ++i) {
    const json& report = r.reports.at("pose_" + std::to_string(i));
    const json& color = Field(report, "L2DD_mori", "MeshRenderer", "materialColor");
    EXPECT_NEAR(color[3].get<double>(), 1, 0.01) << "frame group " << i;
    const bool miko = ObjectField(report, "mori_miko", "active") == true;
    const bool casual = ObjectField(report, "mori_casual", "active") == true;
    EXPECT_TRUE(miko || casual) << "no pose drawn, frame group " << i;
    if (miko && casual) {
      bothSeen = true;
      // casual is drawn over miko: where both cover her, she never shows through much.
      const double over = Field(report, "mori_casual", "RigModel", "opacity").get<double>();
      const double under = Field(report, "mori_miko", "RigModel", "opacity").get<double>();
      EXPECT_GE(over + (1 - over) * under, 0.87) << "frame group " << i;
    }
  }
  EXPECT_TRUE(bothSeen) << "the two poses were never drawn together";
  const json& posed = r.reports.at("posed");
  EXPECT_EQ(ObjectField(posed, "mori_miko", "active"), false);
  EXPECT_EQ(Field(posed, "mori_casual", "RigModel", "opacity").get<double>(), 1);
}

TEST_F(StagePlay, ABackgroundChangeDuringACrossFadeGoesOnFromTheScreen) {
  Playthrough p;
  p.Wait(kTyped).Key("Return");
  const int shots = 24;
  for (int i = 0; i < shots; ++i) p.Frames(3).Screenshot("crossfade_" + std::to_string(i));
  p.Report("after");
  const PlaythroughResult r = Play(p, kPoseCut);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  ASSERT_EQ(Director(r.reports.at("after"), "cutNoNow"), kPoseCut + 2) << Describe(r);
  // A part of the sky with no character in front: its colour leaves the first background and
  // comes back to it, a little each step, never by a jump.
  const json full = json::parse("[0, 0, 1, 1]");
  std::vector<std::array<double, 3>> sky;
  for (int i = 0; i < shots; ++i) sky.push_back(MeanAt(Shot("crossfade_" + std::to_string(i)), full, 1300, 80, 500));
  double farthest = 0, largestStep = 0;
  for (int i = 1; i < shots; ++i) {
    farthest = std::max(farthest, Distance(sky[size_t(i)], sky[0]));
    largestStep = std::max(largestStep, Distance(sky[size_t(i)], sky[size_t(i) - 1]));
  }
  ASSERT_GT(farthest, 30) << "the second background was never on its way";
  EXPECT_LT(largestStep, farthest * 0.35) << "the screen jumped: a step of " << largestStep;
}

TEST_F(StagePlay, ALanternHalfOutOfViewKeepsItsCamera) {
  const PlaythroughResult r = Play(Playthrough().Wait(1).Screenshot("lantern").Report("lantern"), kLanternCut);
  ASSERT_EQ(r.exitCode, 0) << Describe(r);
  EXPECT_EQ(Field(r.reports.at("lantern"), "SDOCamera", "Camera", "enabled"), true);
}

}  // namespace
}  // namespace koma::e2e
