// SettingsQueries: the named settings of sysinfo.db, their defaults and their texts.
#include "game/data/player/settings_queries.h"

#include "game/data/player/pref_keys.h"
#include "game/data/player/sys_language_define.h"
#include "game/data/player/sys_resolution_define.h"

namespace koma::game {

void SettingsQueries::CreateSysDB() {
  tables_.CreateTableFilledBy<SysInfo>([&] { InitSysDB(); });
}

void SettingsQueries::ResetSysDB() {
  tables_.ResetTable<SysInfo>([&] { CreateSysDB(); });
}

void SettingsQueries::InitSysDB() {
  const SysInfo defaults[] = {
      {0, pref_keys::kSliderBtnVol, 50},
      {1, pref_keys::kSliderBGMVol, 50},
      {2, pref_keys::kSliderSEVol, 50},
      {3, pref_keys::kSliderTextVelo, 60},
      {4, pref_keys::kSliderAutoTextVelo, 60},
      {5, pref_keys::kResolutionIdx, SysResolutionDefine::defaultResolutionIdx},
      {6, pref_keys::kFullScreenEn, 0},
      {7, pref_keys::kLangIdx, SysLanguageDefine::GetDefaultLangIdx(systemLanguage_)},
      {8, pref_keys::kSliderVoiceVol, 50},
  };
  tables_.connection().InTransaction([&] {
    for (const auto& row : defaults) tables_.Write(row, true);
  });
}

void SettingsQueries::UpdateSysInfo(const std::string& name, int setValue) {
  // One statement: the first row of that name keeps its id and name and takes the value. A name
  // without a row changes nothing, so the table keeps its nine settings.
  auto q = tables_.connection().Query(
      "insert or replace into SysInfo (id, sysName, value) "
      "select id, sysName, ? from SysInfo where sysName = ? order by id limit 1");
  q.Bind(1, setValue).Bind(2, name);
  q.Run();
}

int SettingsQueries::GetSysInfo(const std::string& name) {
  auto row = tables_.One<SysInfo>("where sysName = ? order by id", name);
  return row ? row->value : 0;
}

std::string SettingsQueries::GetSysInfoForResolution(const std::string& name) {
  return SysResolutionDefine::IdxResolutionToString(GetSysInfo(name));
}

std::string SettingsQueries::GetSysInfoForLang(const std::string& name) {
  return SysLanguageDefine::IdxLangToString(GetSysInfo(name), systemLanguage_);
}

}  // namespace koma::game
