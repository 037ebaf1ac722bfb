// One place that knows every subsystem's registration.
#include "game/register_game_components.h"

#include "game/characters/register_character_components.h"
#include "game/data/register_data_components.h"
#include "game/director/register_director_components.h"
#include "game/shell/ads/register_ads_components.h"
#include "game/shell/register_shell_components.h"
#include "game/stage/register_stage_components.h"
#include "game/ui/gallery/register_gallery_ui_components.h"
#include "game/ui/ingame/register_ingame_ui_components.h"
#include "game/ui/menus/register_menu_ui_components.h"
#include "game/ui/privacy/register_privacy_components.h"
#include "game/ui/title/register_title_ui_components.h"

namespace koma::game {

// Passes one registry through the subsystems' own functions in the listed order, so a subsystem's
// components become known to it when its call here runs. A new subsystem needs both its include
// above and its call here; the include alone registers nothing. The ads code sits in a folder
// under the shell but has its own call, made before the shell's.
void RegisterGameComponents(engine::Registry& registry) {
  RegisterDataComponents(registry);
  RegisterStageComponents(registry);
  RegisterDirectorComponents(registry);
  RegisterAdsComponents(registry);
  RegisterShellComponents(registry);
  RegisterCharacterComponents(registry);
  RegisterInGameUiComponents(registry);
  RegisterTitleUiComponents(registry);
  RegisterMenuUiComponents(registry);
  RegisterGalleryUiComponents(registry);
  RegisterPrivacyComponents(registry);
}

}  // namespace koma::game
