// The director's picture steps on a test stage: the background with its black and white marks
// and cross-fade, the CG's fade-in from nothing, cross-fade and hide, the shades, the
// scrolling part and the gliding objects, each stepped at 1/64 s a frame.
#include <cmath>

#include "engine/render/texture.h"
#include "game/stage/bg_move_part_moving_ctrl.h"
#include "game/stage/obj_move_linear_ctrl.h"
#include "tests/game/director/director_test_support.h"

namespace koma::game::testing {
namespace {

constexpr Rgb kBgA{200, 40, 40}, kBgB{40, 40, 200}, kCg0a{30, 160, 60}, kCg0b{160, 30, 160};

directorBackGround Background(const char* image, bool isFadeIn) {
  directorBackGround r;
  r.image = image;
  r.isFadeIn = isFadeIn;
  return r;
}

directorEffCG Cg(bool isEnable, const char* image, bool isFadeIn) {
  directorEffCG r;
  r.isEnable = isEnable;
  r.image = image;
  r.isFadeIn = isFadeIn;
  return r;
}

class PictureSteps : public DirectorTest {};

TEST_F(PictureSteps, BlackAndWhiteMarksTintTheBackgroundAndKeepItsPicture) {
  director->BackGroundDirector(Background("bg_a", false));
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgA);
  EXPECT_EQ(Layer("BackGround")->texture()->size(), (engine::IntSize{48, 27}));

  director->BackGroundDirector(Background("b", false));
  EXPECT_EQ(Layer("BackGround")->tintColor, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgA);

  director->BackGroundDirector(Background("w", true));  // a mark is a mark, with or without fade
  EXPECT_EQ(Layer("BackGround")->tintColor, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgA);
  EXPECT_EQ(Alpha("BgForFade"), 0);
}

TEST_F(PictureSteps, CrossFadeDissolvesTheOldPictureAboveOverThreeQuartersOfASecond) {
  director->BackGroundDirector(Background("bg_a", false));
  director->BackGroundDirector(Background("b", false));
  director->BackGroundDirector(Background("bg_b", true));
  // The old picture, untinted, lies above at full alpha less the first step; the new one under it.
  EXPECT_EQ(ColorOf(Layer("BgForFade")), kBgA);
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgB);
  EXPECT_EQ(Layer("BackGround")->tintColor, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(Layer("BgForFade")->tintColor, (engine::Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(Alpha("BgForFade"), 1 - 1.0f / 48);
  Frames(23);
  EXPECT_FLOAT_EQ(Alpha("BgForFade"), 0.5f);  // the midpoint: 24 steps of 48
  Frames(23);
  EXPECT_GT(Alpha("BgForFade"), 0);
  Frames(1);
  EXPECT_EQ(Alpha("BgForFade"), 0);
  EXPECT_EQ(Alpha("BackGround"), 1);  // the background's own alpha is never changed
  // A second cross-fade starts again from the picture now shown.
  director->BackGroundDirector(Background("bg_a", true));
  EXPECT_EQ(ColorOf(Layer("BgForFade")), kBgB);
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgA);
}

// The red of the stage's centre as the background and its cross-fade copy above show it.
float CentreRed(const engine::PictureLayer* under, const engine::PictureLayer* over) {
  auto centre = [](const engine::PictureLayer* layer) {
    const engine::Texture& t = *layer->texture();
    return t.GetPixel(t.width() / 2, t.height() / 2);
  };
  const float a = over->color().a * centre(over).a;
  return centre(over).r * a + centre(under).r * (1 - a);
}

TEST_F(PictureSteps, ASecondChangeDuringACrossFadeGoesOnFromWhatIsOnScreen) {
  director->BackGroundDirector(Background("bg_a", false));
  director->BackGroundDirector(Background("bg_b", true));
  Frames(23);  // halfway: bg_a at alpha 0.5 over bg_b
  ASSERT_FLOAT_EQ(Alpha("BgForFade"), 0.5f);
  const float shown = CentreRed(Layer("BackGround"), Layer("BgForFade"));
  director->BackGroundDirector(Background("bg_a", true));
  // The copy holds the mix that was on screen, the larger picture's size, and dissolves from it
  // into the new picture: the screen does not jump back to either old picture.
  EXPECT_EQ(Layer("BgForFade")->texture()->size(), (engine::IntSize{48, 27}));
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgA);
  const float mixed = (kBgA.r + kBgB.r) / 2.0f / 255;
  EXPECT_NEAR(Layer("BgForFade")->texture()->GetPixel(24, 13).r, mixed, 1.0f / 255);
  EXPECT_NEAR(CentreRed(Layer("BackGround"), Layer("BgForFade")), shown, 4.0f / 255);
  // Where only bg_a reached, the mix is bg_a at half its alpha.
  EXPECT_NEAR(Layer("BgForFade")->texture()->GetPixel(0, 0).a, 0.5f, 1.0f / 255);
  float last = shown;
  for (int frame = 0; frame < 47; ++frame) {
    Frames(1);
    const float now = CentreRed(Layer("BackGround"), Layer("BgForFade"));
    EXPECT_GE(now, last - 1e-4f) << "steadily towards bg_a, frame " << frame;
    last = now;
  }
  EXPECT_EQ(Alpha("BgForFade"), 0);
  EXPECT_NEAR(last, kBgA.r / 255.0f, 1e-4f);
}

TEST_F(PictureSteps, TheFadeTimesFollowTheDirectorsFactors) {
  director->timing().timeFactor = 2;  // every fade and move twice as long
  director->BackGroundDirector(Background("bg_a", false));
  director->BackGroundDirector(Background("bg_b", true));
  Frames(94);  // 1.5 s is 96 steps, the first taken at the call
  EXPECT_GT(Alpha("BgForFade"), 0);
  Frames(1);
  EXPECT_EQ(Alpha("BgForFade"), 0);
}

// A CG sequence: each step's record, then what the two CG layers show right after it.
struct CgStep {
  directorEffCG record;
  float cgAlpha, copyAlpha;  // right after the call (the first step of a fade is taken at once)
  Rgb cg, copy;
  float cgAlphaLater, copyAlphaLater;  // one second later
};

TEST_F(PictureSteps, CgSequencesFadeInFromNothingOrCrossFadeFromTheCgOnScreen) {
  const Rgb none{0, 0, 0};
  const struct {
    const char* name;
    std::vector<CgStep> steps;
  } cases[] = {
      {"two fades in a row",
       {{Cg(true, "ev_0a", true), 1.0f / 32, 0, kCg0a, none, 1, 0},
        {Cg(true, "ev_0b", true), 1, 1 - 1.0f / 48, kCg0b, kCg0a, 1, 0}}},
      {"a hide with fade between",
       {{Cg(true, "ev_0a", true), 1.0f / 32, 0, kCg0a, none, 1, 0},
        {Cg(false, "ev_0a", true), 1 - 1.0f / 32, 0, kCg0a, none, 0, 0},
        {Cg(true, "ev_0b", true), 1.0f / 32, 0, kCg0b, none, 1, 0}}},
      {"without fade",
       {{Cg(true, "ev_0a", false), 1, 0, kCg0a, none, 1, 0},
        {Cg(false, "ev_0a", false), 0, 0, kCg0a, none, 0, 0},
        {Cg(true, "ev_0b", false), 1, 0, kCg0b, none, 1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadStage();  // a fresh stage for each sequence
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const CgStep& s = c.steps[i];
      director->EffCGDirector(s.record.isEnable, s.record);
      EXPECT_EQ(director->isCGFin(), !s.record.isEnable);
      EXPECT_FLOAT_EQ(Alpha("EffCG"), s.cgAlpha);
      EXPECT_FLOAT_EQ(Alpha("EffCGForFade"), s.copyAlpha);
      EXPECT_EQ(ColorOf(Layer("EffCG")), s.cg);
      if (s.copy.r || s.copy.g || s.copy.b) {
        EXPECT_EQ(ColorOf(Layer("EffCGForFade")), s.copy);
      }
      Seconds(1);
      EXPECT_FLOAT_EQ(Alpha("EffCG"), s.cgAlphaLater);
      EXPECT_FLOAT_EQ(Alpha("EffCGForFade"), s.copyAlphaLater);
    }
  }
}

TEST_F(PictureSteps, EveryCgShownIsRecordedInTheCollectionAndAHideIsNot) {
  director->EffCGDirector(true, Cg(true, "ev_0a", true));
  director->EffCGDirector(true, Cg(true, "ev_0b", false));
  director->EffCGDirector(false, Cg(false, "ev_0b", true));
  director->EffCGDirector(true, Cg(true, "ev_0b", false));  // shown again, as a restore does
  EXPECT_EQ(cgCollection->unlocked, (std::vector<std::string>{"ev_0a", "ev_0b", "ev_0b"}));
}

TEST_F(PictureSteps, TheCgCameraIsOffWhileTheCgIsTransparentAndOnFromTheFirstFrameItRises) {
  auto* cgCamera = scene->Find("MainCamera/CGCamera")->GetComponent<engine::Camera>();
  Frames(1);
  EXPECT_FALSE(cgCamera->enabled());
  director->EffCGDirector(true, Cg(true, "ev_0a", true));
  Frames(1);
  EXPECT_TRUE(cgCamera->enabled());
  director->EffCGDirector(false, Cg(false, "ev_0a", false));
  Frames(1);
  EXPECT_FALSE(cgCamera->enabled());
}

TEST_F(PictureSteps, PlainForegroundShadeIsAGreyRectangleOf1600By900) {
  directorEffFGShade shade;
  shade.isEnable = true;
  shade.image = "";
  shade.color = 0.4f;
  shade.startAlpha = 0.2f;
  shade.endAlpha = 0.8f;
  shade.fintime = 2;
  director->EffFGShadeDirector(true, shade);
  engine::PictureLayer* layer = Layer("EffFgShade");
  ASSERT_TRUE(layer->texture());
  EXPECT_EQ(layer->texture()->size(), (engine::IntSize{1600, 900}));
  EXPECT_EQ(layer->texture()->GetPixel(800, 450), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(layer->tintColor, (engine::Color{0.4f, 0.4f, 0.4f, 1}));
  EXPECT_FLOAT_EQ(layer->fadeColor.a, 0.2f + 0.6f / 128);
  Seconds(1);
  EXPECT_NEAR(layer->fadeColor.a, 0.5f + 0.6f / 128, 1e-6);
  Seconds(1);
  EXPECT_FLOAT_EQ(layer->fadeColor.a, 0.8f);
  shade.isEnable = false;
  director->EffFGShadeDirector(false, shade);
  EXPECT_EQ(layer->texture(), nullptr);
  EXPECT_EQ(layer->fadeColor.a, 0);
}

TEST_F(PictureSteps, ShadesWithPicturesFadeFromStartToEndOverTheirTime) {
  directorEffBGShade bgShade;
  bgShade.isEnable = true;
  bgShade.image = "shade_dusk";
  bgShade.startAlpha = 1;
  bgShade.endAlpha = 0.5f;
  bgShade.fintime = 0.5f;
  directorEffMainViewShade mainView;
  mainView.isEnable = true;
  mainView.image = "vignette";
  mainView.startAlpha = 0;
  mainView.endAlpha = 1;
  mainView.fintime = 0;  // at once
  directorEffFGShade fgShade;
  fgShade.isEnable = true;
  fgShade.image = "vignette";
  fgShade.color = 1;
  fgShade.startAlpha = 0;
  fgShade.endAlpha = 0.6f;
  fgShade.fintime = -1;  // at once
  director->EffBGShadeDirector(true, bgShade);
  director->EffMainViewShadeDirector(true, mainView);
  director->EffFGShadeDirector(true, fgShade);
  EXPECT_EQ(ColorOf(Layer("EffBgShade")), (Rgb{250, 150, 60}));
  EXPECT_EQ(ColorOf(Layer("EffMainViewShade")), (Rgb{10, 10, 10}));
  EXPECT_EQ(Layer("EffFgShade")->texture()->size(), (engine::IntSize{20, 10}));
  EXPECT_EQ(Alpha("EffMainViewShade"), 1);
  EXPECT_FLOAT_EQ(Alpha("EffFgShade"), 0.6f);
  Frames(31);
  EXPECT_FLOAT_EQ(Alpha("EffBgShade"), 0.5f);
  // Hiding: the background shade keeps its picture, the others lose theirs.
  director->EffBGShadeDirector(false, bgShade);
  director->EffMainViewShadeDirector(false, mainView);
  director->EffFGShadeDirector(false, fgShade);
  EXPECT_EQ(Alpha("EffBgShade"), 0);
  EXPECT_EQ(ColorOf(Layer("EffBgShade")), (Rgb{250, 150, 60}));
  EXPECT_EQ(Layer("EffMainViewShade")->texture(), nullptr);
  EXPECT_EQ(Layer("EffFgShade")->texture(), nullptr);
}

TEST_F(PictureSteps, ScrollingPartShowsItsPictureAndScrollsUntilDisabled) {
  directorEffBGMovePart part;
  part.isEnable = true;
  part.image = "part_cloud";
  part.isDirectRight = false;
  part.velo = 3;
  director->EffBGMovePartDirector(true, part);
  auto* mover = scene->FindWithTag("EffBgMovePart")->GetComponent<BGMovePartMovingCtrl>();
  EXPECT_EQ(ColorOf(Layer("EffBgMovePart")), (Rgb{230, 230, 230}));
  EXPECT_EQ(Alpha("EffBgMovePart"), 1);
  EXPECT_TRUE(mover->isPlay);
  EXPECT_FALSE(mover->isDirectRight);
  EXPECT_EQ(mover->defaultVelo, 3);
  Seconds(1);
  EXPECT_LT(scene->FindWithTag("EffBgMovePart")->localPosition.x, -100);  // 3 world units a second, leftwards
  director->EffBGMovePartDirector(false, part);
  EXPECT_EQ(Alpha("EffBgMovePart"), 0);
  EXPECT_FALSE(mover->isPlay);
  EXPECT_EQ(scene->FindWithTag("EffBgMovePart")->localPosition, (engine::Vec3{0, 0, 0}));
}

// Both gliding objects (moving shade, decorative object) take the same steps on their layers.
template <class Record>
Record Glide(const char* image, float fintime, bool isFadeIn) {
  Record r;
  r.isEnable = true;
  r.image = image;
  r.startPosX = -600;
  r.startPosY = 200;
  r.endPosX = 300;
  r.endPosY = -100;
  r.fintime = fintime;
  r.isFadeIn = isFadeIn;
  return r;
}

TEST_F(PictureSteps, MovingShadeWithFintimeZeroStandsAtItsEndFromTheNextFrame) {
  director->EffFGMoveShadeDirector(true, Glide<directorEffFGMoveShade>("petal", 0, false));
  director->EffSDObjDirector(true, Glide<directorEffSDObj>("petal", 0, false));
  for (const char* tag : {"EffFgMoveShade", "EffSDObj"}) {
    EXPECT_EQ(scene->FindWithTag(tag)->localPosition, (engine::Vec3{-600, 200, 0})) << tag;
    EXPECT_EQ(Alpha(tag), 1) << tag;
  }
  Frames(1);
  for (const char* tag : {"EffFgMoveShade", "EffSDObj"}) {
    EXPECT_EQ(scene->FindWithTag(tag)->localPosition, (engine::Vec3{300, -100, 0})) << tag;
    EXPECT_FALSE(scene->FindWithTag(tag)->GetComponent<ObjMoveLinearCtrl>()->GetMovingState()) << tag;
  }
}

TEST_F(PictureSteps, GlidingObjectsFadeInAndOutInHalfASecondWhenAskedTo) {
  director->EffSDObjDirector(true, Glide<directorEffSDObj>("petal", 5868.0f / 900, true));
  EXPECT_EQ(ColorOf(Layer("EffSDObj")), (Rgb{250, 180, 200}));
  EXPECT_FLOAT_EQ(Alpha("EffSDObj"), 1.0f / 32);
  Frames(31);
  EXPECT_EQ(Alpha("EffSDObj"), 1);
  // 900 units a second: 31 frames along the way.
  const engine::Vec3 p = scene->FindWithTag("EffSDObj")->localPosition;
  EXPECT_NEAR(std::hypot(p.x + 600, p.y - 200), 31 * 900.0 / 64, 0.5);
  director->EffSDObjDirector(false, Glide<directorEffSDObj>("petal", 1, true));
  EXPECT_FLOAT_EQ(Alpha("EffSDObj"), 1 - 1.0f / 32);
  Frames(31);
  EXPECT_EQ(Alpha("EffSDObj"), 0);
  director->EffSDObjDirector(true, Glide<directorEffSDObj>("petal", 1, false));
  director->EffSDObjDirector(false, Glide<directorEffSDObj>("petal", 1, false));
  EXPECT_EQ(Alpha("EffSDObj"), 0);
}

TEST_F(PictureSteps, TheMovingShadeColourLayerFadesOutOverFadeOutTime) {
  Layer("EffFgMoveShadeColor")->fadeColor.a = 1;
  director->timing().fadeOutTime = 0.25f;
  director->EffFGMoveShadeColorFadeOut();
  EXPECT_FLOAT_EQ(Alpha("EffFgMoveShadeColor"), 1 - 1.0f / 16);
  Frames(15);
  EXPECT_EQ(Alpha("EffFgMoveShadeColor"), 0);
  director->timing().fadeOutTime = 0;  // as the director has it: at once
  Layer("EffFgMoveShadeColor")->fadeColor.a = 1;
  director->EffFGMoveShadeColorFadeOut();
  EXPECT_EQ(Alpha("EffFgMoveShadeColor"), 0);
}

TEST_F(PictureSteps, MissingPicturesLeaveEachLayerWithWhatItShowed) {
  director->BackGroundDirector(Background("bg_a", false));
  director->BackGroundDirector(Background("no_such_bg", false));
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgA);
  director->BackGroundDirector(Background("Bg_A", true));  // names are case-sensitive
  Frames(60);
  EXPECT_EQ(ColorOf(Layer("BackGround")), kBgA);
  EXPECT_EQ(ColorOf(Layer("BgForFade")), kBgA);
  director->EffCGDirector(true, Cg(true, "ev_0a", false));
  director->EffCGDirector(true, Cg(true, "ev_9z", true));
  EXPECT_EQ(ColorOf(Layer("EffCG")), kCg0a);
  directorEffSDObj object = Glide<directorEffSDObj>("../../rsinfo", 0, false);
  director->EffSDObjDirector(true, object);  // outside the asset folder: not found
  EXPECT_EQ(Layer("EffSDObj")->texture(), nullptr);
  EXPECT_EQ(director->advances, 0);
}

}  // namespace
}  // namespace koma::game::testing
