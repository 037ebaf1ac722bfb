// Field text forms, key names, the locale's language and random points in the unit ball.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/keys.h"
#include "engine/core/random.h"

namespace koma::engine {
namespace {

TEST(ParseField, AcceptsTheSceneFileFormsAndRejectsTheRest) {
  int i = 9;
  EXPECT_TRUE(ParseField(" 12 ", i));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(ParseField("12x", i));
  EXPECT_FALSE(ParseField("", i));
  EXPECT_EQ(i, 12);  // unchanged on failure
  float f = 0;
  EXPECT_TRUE(ParseField("-0.5", f));
  EXPECT_FLOAT_EQ(f, -0.5f);
  bool b = false;
  EXPECT_TRUE(ParseField("true", b));
  EXPECT_FALSE(ParseField("yes", b));
  Vec3 v;
  EXPECT_TRUE(ParseField("1, 2, 3", v));
  EXPECT_EQ(v, (Vec3{1, 2, 3}));
  EXPECT_FALSE(ParseField("1 2", v));
  Color c;
  EXPECT_TRUE(ParseField("#00FF00", c));
  EXPECT_EQ(c, (Color{0, 1, 0, 1}));
  EXPECT_FALSE(ParseField("#00FF0", c));
  EXPECT_FALSE(ParseField("#GG0000", c));
  EXPECT_TRUE(ParseField("0.5 0.5 0.5 0.5", c));
  std::vector<int> list;
  EXPECT_TRUE(ParseField("1,2, 3", list));
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(ParseField("1,b", list));
}

TEST(Keys, NamesRoundTripAndMatchWithoutCase) {
  for (int k = 1; k < static_cast<int>(Key::kCount); ++k) {
    auto key = static_cast<Key>(k);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("left ctrl"), Key::kLeftCtrl);
  EXPECT_EQ(KeyFromName("Return"), Key::kReturn);
  EXPECT_FALSE(KeyFromName("Hyper"));
}

TEST(SystemLanguage, ComesFromTheLocaleName) {
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::kChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::kChineseTraditional},
      {"zh_HK", SystemLanguage::kChineseTraditional},
      {"ja_JP.UTF-8", SystemLanguage::kJapanese},
      {"en_GB", SystemLanguage::kEnglish},
      {"de_DE.UTF-8", SystemLanguage::kOther},
      {"C", SystemLanguage::kUnknown},
      {"", SystemLanguage::kUnknown},
  };
  for (auto& [locale, language] : cases) EXPECT_EQ(SystemLanguageFromLocale(locale), language) << locale;
}

TEST(Random, PointsInsideTheUnitBallAreUniform) {
  Random random(1);
  int inner = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    Vec3 p = random.InsideUnitSphere();
    ASSERT_LE(p.Length(), 1.0f);
    if (p.Length() < 0.5f) ++inner;
  }
  // The ball of radius 1/2 holds 1/8 of the volume.
  EXPECT_NEAR(inner / double(n), 0.125, 0.01);
}

}  // namespace
}  // namespace koma::engine

namespace koma::engine {
namespace {

TEST(Affine2D, ProjectsTurnsAboutEveryAxisOntoTheDrawingPlane) {
  struct Case {
    Vec3 euler;
    Vec2 in, out;
  };
  const Case cases[] = {
      {{0, 0, 90}, {1, 0}, {0, 1}},    // a quarter turn about z
      {{0, 180, 0}, {1, 2}, {-1, 2}},  // a half turn about y mirrors x
      {{180, 0, 0}, {1, 2}, {1, -2}},  // about x mirrors y
      {{0, 60, 0}, {2, 0}, {1, 0}},    // a partial turn about y foreshortens x
      {{0, 180, 90}, {1, 0}, {0, 1}},  // z first, then the mirror: (0,1) stays
  };
  for (const auto& c : cases) {
    Vec2 p = Affine2D::FromTRS({0, 0, 0}, c.euler, {1, 1, 1}).Apply(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-5) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    EXPECT_NEAR(p.y, c.out.y, 1e-5) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
}

}  // namespace
}  // namespace koma::engine
