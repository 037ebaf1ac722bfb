// SettingsQueries: every query on the settings database sysinfo.db, over its one open
// connection: the nine named settings, their defaults and their texts.
//
// Errors of the database throw DataServiceError; nothing here catches them. Main thread only.
#pragma once

#include <string>

#include "engine/core/application.h"
#include "game/data/player/player_records.h"
#include "game/data/table_queries.h"

namespace koma::game {

class SettingsQueries {
 public:
  // `systemLanguage` chooses the default language and the text of a language index out of range.
  SettingsQueries(SqlConnection& connection, engine::SystemLanguage systemLanguage)
      : tables_(connection), systemLanguage_(systemLanguage) {}

  void CreateSysDB();
  void ResetSysDB();
  void InitSysDB();
  void UpdateSysInfo(const std::string& name, int setValue);
  int GetSysInfo(const std::string& name);
  std::string GetSysInfoForResolution(const std::string& name);
  std::string GetSysInfoForLang(const std::string& name);

 private:
  TableQueries tables_;
  engine::SystemLanguage systemLanguage_ = engine::SystemLanguage::kUnknown;
};

}  // namespace koma::game
