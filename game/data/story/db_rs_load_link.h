// DBRsLoadLink: the background and CG pictures of rsinfo.db by name. Opens the resource
// database when it starts (copying the packaged file into the data directory the first time)
// and keeps it for the life of the scene; a file that cannot be opened ends the run with the
// error, and the lookups then find nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/data/data_service.h"

namespace koma::game {

class DBRsLoadLink : public engine::Component {
  KOMA_COMPONENT(DBRsLoadLink)
 public:
  void Start() override { LinkResBase(); }

  void LinkResBase();
  std::optional<RsBGInfo> GetRsBGInfo(const std::string& name) {
    return ds ? ds->resources().GetRsBGInfo(name) : std::nullopt;
  }
  std::optional<RsCGInfo> GetRsCGInfo(const std::string& name) {
    return ds ? ds->resources().GetRsCGInfo(name) : std::nullopt;
  }

 private:
  std::unique_ptr<DataService> ds;
};

}  // namespace koma::game
