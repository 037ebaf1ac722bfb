// The way from the title's load menu into the story, shared by its continue and scene replay
// tabs: the cut hand-over and the target "gamestart" through the DataTransfer of the shared
// data object (tagged "DataBase"), then the loading scene through its scene switch, which opens
// the story at that cut. Main thread only.
#pragma once

#include <string>

namespace koma::engine {
class GameObject;
class Scene;
}  // namespace koma::engine

namespace koma::game {

// Without a DataTransfer on `dataBase` the loading scene would open the title again, so the
// run ends with an error that names the scene instead.
void EnterStoryAt(engine::Scene& scene, const engine::GameObject* dataBase, int cutNo, int sceneNo,
                  const std::string& sceneName);

}  // namespace koma::game
