// SysSettingLink: forwarding to the settings queries.
#include "game/data/player/sys_setting_link.h"

#include "engine/core/engine.h"
#include "game/data/data_base_path_define.h"
#include "game/data/player/sys_language_define.h"
#include "game/data/player/sys_resolution_define.h"

namespace koma::game {

// Opens the settings database and forwards each getter and setter to its queries. LinkSysBase has
// to run first, since ds is null until then. A failed open or table creation resets ds again,
// after which reads answer fixed fallbacks and updates do nothing.
void SysSettingLink::LinkSysBase() {
  try {
    ds = std::make_unique<DataService>(engine(), DataBasePathDefine::SYS_DATA_BASE_NAME);
    ds->settings().CreateSysDB();
  } catch (const DataServiceError& e) {
    ds.reset();
    engine().Fail(e.what());
  }
}

int SysSettingLink::GetSysInfoByName(const std::string& sysName) { return ds ? ds->settings().GetSysInfo(sysName) : 0; }

std::string SysSettingLink::GetSysInfoByNameForResolution(const std::string& sysName) {
  // Index 0 is also what a missing row reads as, so without a database the text is "2560x1440",
  // the first entry, and not the default entry 1.
  return ds ? ds->settings().GetSysInfoForResolution(sysName) : SysResolutionDefine::IdxResolutionToString(0);
}

std::string SysSettingLink::GetSysInfoByNameForLang(const std::string& sysName) {
  return ds ? ds->settings().GetSysInfoForLang(sysName)
            : SysLanguageDefine::IdxLangToString(0, engine().app.systemLanguage());
}

void SysSettingLink::UpdateSysInfoByName(const std::string& sysName, int setValue) {
  if (ds) ds->settings().UpdateSysInfo(sysName, setValue);
}

void SysSettingLink::ResetSysDB() {
  if (ds) ds->settings().ResetSysDB();
}

}  // namespace koma::game
