// sceneDefine: the names of the game's three scenes, as the scene files under scenes/ are named.
#pragma once

namespace koma::game::sceneDefine {

inline constexpr const char* OPENING_SCENE = "opentheme";     // the title
inline constexpr const char* LOADING_SCENE = "loadingscene";  // the start scene, before every entry into the story
inline constexpr const char* PLAYING_SCENE = "gamestart";     // the story

}  // namespace koma::game::sceneDefine
