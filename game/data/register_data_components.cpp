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

void RegisterDataComponents(engine::Registry& registry) {
  registry.Register<DataLink>();
  registry.Register<DBRsLoadLink>();
  registry.Register<SysSettingLink>();
  registry.Register<DataTransfer>();
  registry.Register<UserIOLink>();
  registry.Register<ScreenShotCtrl>();
}

}  // namespace koma::game
