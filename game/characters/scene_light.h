// The light a scene casts on the characters, read from the name of its background picture:
// the words of the name (split at "_", "-", "/" and ".", any case) that name a light tint the
// characters, several such words multiplying ("bg_room_night": indoors at night). A name with
// none of them is daylight, the characters fully lit; so are the plain black and white screens.
//
//   night, dark                 cool and dim
//   rain, rainy, storm, cloudy  grey and a little dim
//   dusk, evening, sunset       warm, the blue going first
//   room, home, house, indoor, inside, interior   a warm lamp-lit room
//
// The weather of a particle row is read the same way from its type ("rain"), and multiplies
// the background's light while it runs.
//
// L2DSceneLightDirector hands the background's light to both characters' fade components,
// which ease their tint towards it while the background cross-fades (or at once);
// L2DWeatherLightDirector hands them the weather's, eased in and out over the same time.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "game/characters/director_l2d_steps.h"

namespace koma::game {

engine::Color SceneLightOf(std::string_view backgroundPicture);

// Seconds over which the characters take a new background's light when it fades in.
inline constexpr float kSceneLightFadeTime = 1.0f;

void L2DSceneLightDirector(const L2DCharaRoots& l2DM_Chara, std::string_view backgroundPicture, bool isFadeIn);
void L2DWeatherLightDirector(const L2DCharaRoots& l2DM_Chara, std::string_view particleType, bool isEnable);

}  // namespace koma::game
