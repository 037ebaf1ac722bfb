// The scene's light on the characters: the light words of background picture names, and the
// characters' tint easing to a new background's (and the weather's) light while their opacity
// goes its own way.
#include "game/characters/scene_light.h"

#include "tests/game/characters/characters_test_support.h"

namespace koma::game::testing {
namespace {

// Checks the light colours first as plain values computed from picture names, then as they reach a
// character's material over stepped frames. Background and weather lights are set separately and
// multiply into the material's red, green and blue, while opacity is read through Alpha().
// Brightness averages the three colour channels and ignores alpha.
float Brightness(engine::Color c) { return (c.r + c.g + c.b) / 3; }

TEST(SceneLightTest, TheLightWordsOfAPictureNameTintTheCharacters) {
  // White is the neutral tint: multiplying by it changes nothing, so names without a light word
  // must return exactly this.
  const engine::Color day{1, 1, 1, 1};
  EXPECT_EQ(SceneLightOf("bg_harbour"), day);
  EXPECT_EQ(SceneLightOf("b"), day) << "the black screen is no scene";
  EXPECT_EQ(SceneLightOf("bg_midnightblue"), day) << "whole words only";
  EXPECT_EQ(SceneLightOf("bg_street_night"), SceneLightOf("NIGHT")) << "any case";
  EXPECT_EQ(SceneLightOf("bg/rain-street"), SceneLightOf("bg_rain"));

  const engine::Color night = SceneLightOf("bg_street_night"), rain = SceneLightOf("bg_rain"),
                      dusk = SceneLightOf("bg_dusk"), indoors = SceneLightOf("bg_room");
  EXPECT_LT(Brightness(night), 0.7f) << "not fully lit at night";
  EXPECT_GT(night.b, night.r) << "night is blue";
  EXPECT_LT(Brightness(rain), 0.85f);
  EXPECT_GT(dusk.r, dusk.b) << "dusk is warm";
  EXPECT_LT(dusk.b, 0.8f);
  EXPECT_LT(Brightness(indoors), 1.0f);
  EXPECT_GT(indoors.r, indoors.b);
  // Only the order is checked here: the room's factor must darken the night further, whatever the
  // exact colours.
  const engine::Color roomAtNight = SceneLightOf("bg_room_night");
  EXPECT_LT(Brightness(roomAtNight), Brightness(night)) << "two light words multiply";
}

class SceneLightOnStageTest : public CharacterTest {};

TEST_F(SceneLightOnStageTest, TheTintEasesToTheNewLightAndTheOpacityKeepsItsOwnWay) {
  // The second root is null, so every director call below must also cope with a listed character
  // that has no object.
  const L2DCharaRoots roots{{{"mori", "ruri"}}, {root, nullptr}};  // "ruri" has no root here
  L2DModelDirector(roots, Show(0.8f));
  Step(60);
  ASSERT_NEAR(Alpha(), 0.8f, 0.01f);
  const engine::Color night = SceneLightOf("bg_night");

  L2DSceneLightDirector(roots, "bg_night", true);
  // The cast drops any part frame, so this stops at or just before half the fade.
  Step(int(kSceneLightFadeTime / 2 / kDt));
  const engine::Color midway = renderer->materialColor;
  EXPECT_LT(midway.r, 1.0f);
  EXPECT_GT(midway.r, night.r + 0.1f) << "on its way";
  // A full fade time on top of the first half, so the easing is over and the exact night colour
  // can be expected.
  Step(int(kSceneLightFadeTime / kDt));
  EXPECT_NEAR(renderer->materialColor.r, night.r, 1e-5f);
  EXPECT_NEAR(renderer->materialColor.b, night.b, 1e-5f);
  EXPECT_NEAR(Alpha(), 0.8f, 0.01f) << "the light leaves the opacity alone";

  L2DModelDirector(roots, Show(0.3f));  // a fade keeps the light
  Step(60);
  EXPECT_NEAR(renderer->materialColor.r, night.r, 1e-5f);
  EXPECT_NEAR(Alpha(), 0.3f, 0.01f);

  L2DSceneLightDirector(roots, "bg_harbour", false);
  // No Step comes before this check: with false the colour must be set within the call itself.
  EXPECT_EQ(renderer->materialColor.r, 1) << "a background shown at once lights them at once";
  EXPECT_EQ(renderer->materialColor.g, 1);

  // Rain darkens whatever the background gives, and goes with the rain.
  L2DSceneLightDirector(roots, "bg_dusk", false);
  // Dusk was applied at once, so only the rain's factor is easing during these frames.
  L2DWeatherLightDirector(roots, "rain", true);
  Step(int(2 * kSceneLightFadeTime / kDt));
  const engine::Color dusk = SceneLightOf("bg_dusk"), rain = SceneLightOf("rain");
  EXPECT_NEAR(renderer->materialColor.r, dusk.r * rain.r, 1e-5f);
  EXPECT_NEAR(renderer->materialColor.b, dusk.b * rain.b, 1e-5f);
  // The same weather name with false takes its factor away, leaving the dusk colour alone.
  L2DWeatherLightDirector(roots, "rain", false);
  Step(int(2 * kSceneLightFadeTime / kDt));
  EXPECT_NEAR(renderer->materialColor.b, dusk.b, 1e-5f);
}

}  // namespace
}  // namespace koma::game::testing
