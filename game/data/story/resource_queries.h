// ResourceQueries: the picture lookups on the resource database rsinfo.db, over its one open
// connection: a background-class picture or a CG page by name.
//
// Errors of the database throw DataServiceError; nothing here catches them. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "game/data/story/resource_records.h"
#include "game/data/table_queries.h"

namespace koma::game {

class ResourceQueries {
 public:
  explicit ResourceQueries(SqlConnection& connection) : tables_(connection) {}

  // The first row of that name, or nothing.
  std::optional<RsBGInfo> GetRsBGInfo(const std::string& name);
  std::optional<RsCGInfo> GetRsCGInfo(const std::string& name);

 private:
  TableQueries tables_;
};

}  // namespace koma::game
