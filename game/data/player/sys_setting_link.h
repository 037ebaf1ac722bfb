// SysSettingLink: the named settings of sysinfo.db for every other component. Opens the
// settings database when it starts (creating the nine defaults on a new file) and keeps it for
// the life of the scene; a database that cannot be opened ends the run with the error, and the
// getters then answer the defaults of an empty table.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/data/data_service.h"
#include "game/data/player/pref_keys.h"

namespace koma::game {

class SysSettingLink : public engine::Component {
  KOMA_COMPONENT(SysSettingLink)
 public:
  void Start() override { LinkSysBase(); }

  void LinkSysBase();
  int GetSysInfoByName(const std::string& sysName);
  std::string GetSysInfoByNameForResolution(const std::string& sysName);
  std::string GetSysInfoByNameForLang(const std::string& sysName);
  void UpdateSysInfoByName(const std::string& sysName, int setValue);
  void ResetSysDB();

  DataService* dataService() const { return ds.get(); }

 private:
  std::unique_ptr<DataService> ds;
};

}  // namespace koma::game
