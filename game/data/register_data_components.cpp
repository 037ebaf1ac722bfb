// The registration of the data components.
#include "game/data/register_data_components.h"

#include "engine/core/registry.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/screen_shot_ctrl.h"
#include "game/data/player/sys_setting_link.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/data/story/db_rs_load_link.h"

namespace koma::game {

// Enters the data components in the engine's registry, each type with a short description. It has
// to run before a scene file that names one of them is loaded. No database is opened at this
// point: SysSettingLink and UserIOLink, for instance, open theirs in Start. A new data component
// needs a Register call of its own here.
void RegisterDataComponents(engine::Registry& registry) {
  registry.Register<DataLink>(
      "The cut cursor on the story database: the current cut, the scene being played and the backlog.");
  registry.Register<DBRsLoadLink>("The background and CG pictures of rsinfo.db, looked up by name.");
  registry.Register<SysSettingLink>("The named settings of sysinfo.db for every other component.");
  registry.Register<DataTransfer>(
      "The values handed from one scene to the next, kept in the persistent key-value store.");
  registry.Register<UserIOLink>(
      "The player's records in userinfo.db: save slots, the position to continue, scenes reached, CGs unlocked.");
  registry.Register<ScreenShotCtrl>(
      "Pictures of the stage for the player's records, drawn from the main camera and written as JPEG.");
}

}  // namespace koma::game
