// The file name of the resource image database.
#pragma once

namespace koma::game {

struct RSPathDefine {
  static constexpr const char* RS_DATA_NAME = "rsinfo.db";
};

}  // namespace koma::game
