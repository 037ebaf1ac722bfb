// Registers the story-data and player-record components (DataLink, DBRsLoadLink,
// SysSettingLink, DataTransfer, UserIOLink, ScreenShotCtrl) so that scene files can create
// them by name.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterDataComponents(engine::Registry& registry);

}  // namespace koma::game
