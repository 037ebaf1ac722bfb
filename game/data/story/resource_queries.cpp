// ResourceQueries: the picture lookups on rsinfo.db.
#include "game/data/story/resource_queries.h"

namespace koma::game {

std::optional<RsBGInfo> ResourceQueries::GetRsBGInfo(const std::string& name) {
  return tables_.One<RsBGInfo>("where name = ? order by id", name);
}

std::optional<RsCGInfo> ResourceQueries::GetRsCGInfo(const std::string& name) {
  return tables_.One<RsCGInfo>("where name = ? order by id", name);
}

}  // namespace koma::game
