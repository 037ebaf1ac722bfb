// The scene's light on the characters: light words in the names of the background picture and
// of the weather.
#include "game/characters/scene_light.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/game_object.h"
#include "game/characters/l2d_fade_ctrl.h"

namespace koma::game {
namespace {

// Turns words found in a picture's or a weather's name into a tint and passes it to the
// characters. SceneLightOf starts from white and multiplies in the colour of each table word it
// meets. The two directors send the result to the L2DFadeCtrl found under each character root, as
// separate light sources, so a change of weather leaves the background's light in place.
struct LightWord {
  std::string_view word;
  engine::Color tint;
};

constexpr engine::Color kNight{0.56f, 0.6f, 0.78f, 1};
constexpr engine::Color kRain{0.72f, 0.76f, 0.84f, 1};
constexpr engine::Color kDusk{1.0f, 0.8f, 0.68f, 1};
constexpr engine::Color kIndoors{0.93f, 0.88f, 0.8f, 1};

// Entries must be lower case, since names are lowered before the comparison. Only whole words
// match: "midnight" does not count as "night".
constexpr LightWord kLightWords[] = {
    {"night", kNight},  {"dark", kNight},    {"rain", kRain},      {"rainy", kRain},     {"storm", kRain},
    {"cloudy", kRain},  {"dusk", kDusk},     {"evening", kDusk},   {"sunset", kDusk},    {"room", kIndoors},
    {"home", kIndoors}, {"house", kIndoors}, {"indoor", kIndoors}, {"inside", kIndoors}, {"interior", kIndoors},
};

bool IsSeparator(char c) { return c == '_' || c == '-' || c == '/' || c == '.'; }

}  // namespace

// For "bg_room_night", "bg" matches nothing, "room" gives (0.93, 0.88, 0.8) and "night" brings
// that to about (0.52, 0.53, 0.62). Alpha stays 1 because every tint has alpha 1.
engine::Color SceneLightOf(std::string_view backgroundPicture) {
  engine::Color light{1, 1, 1, 1};
  size_t at = 0;
  while (at < backgroundPicture.size()) {
    size_t end = at;
    while (end < backgroundPicture.size() && !IsSeparator(backgroundPicture[end])) ++end;
    // Two separators in a row give an empty word, which matches no entry.
    std::string word(backgroundPicture.substr(at, end - at));
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold in a non-ASCII name.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const LightWord& entry : kLightWords)
      if (entry.word == word) light = light * entry.tint;
    at = end + 1;
  }
  return light;
}

void L2DSceneLightDirector(const L2DCharaRoots& l2DM_Chara, std::string_view backgroundPicture, bool isFadeIn) {
  const engine::Color light = SceneLightOf(backgroundPicture);
  for (engine::GameObject* root : l2DM_Chara.roots)
    if (auto* fade = root ? root->GetComponentInChildren<L2DFadeCtrl>() : nullptr)
      fade->SetLight(L2DFadeCtrl::LightSource::kBackground, light, isFadeIn ? kSceneLightFadeTime : 0);
}

void L2DWeatherLightDirector(const L2DCharaRoots& l2DM_Chara, std::string_view particleType, bool isEnable) {
  // When the weather stops, white is sent whatever the type says, which takes the weather's tint
  // away again.
  const engine::Color light = isEnable ? SceneLightOf(particleType) : engine::Color{1, 1, 1, 1};
  for (engine::GameObject* root : l2DM_Chara.roots)
    if (auto* fade = root ? root->GetComponentInChildren<L2DFadeCtrl>() : nullptr)
      fade->SetLight(L2DFadeCtrl::LightSource::kWeather, light, kSceneLightFadeTime);
}

}  // namespace koma::game
