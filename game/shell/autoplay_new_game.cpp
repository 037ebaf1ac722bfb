// The autoplay run's new game from the title, through the hand-over and the loading scene.
#include "game/shell/autoplay_new_game.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/data/player/data_transfer.h"
#include "game/director/loading_scene_switch.h"
#include "game/shell/scene_define.h"

namespace koma::game {

void AutoplayNewGame::Start() {
  Invoke([this] { StartNewGame(); }, seconds);
}

void AutoplayNewGame::Reflect(engine::FieldVisitor& v) { v.Field("seconds", seconds); }

void AutoplayNewGame::StartNewGame() {
  const engine::GameObject* dataBase = scene().FindWithTag("DataBase");
  auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr;
  // Without the hand-over the loading scene would open the title again, and the run would
  // circle there for ever; a scene file without it is a mistake that ending the run names.
  if (!transfer) {
    engine().Fail("AutoplayNewGame in scene \"" + scene().name() +
                  "\" finds no DataTransfer on the object tagged DataBase");
    return;
  }
  transfer->SetCutInfoForTransfer(0, 0, "");
  transfer->SetLoadingSceneForTransfer(sceneDefine::PLAYING_SCENE);
  SelectLoadingScene(scene(), dataBase);
}

}  // namespace koma::game
