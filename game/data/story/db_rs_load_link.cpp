// DBRsLoadLink: opening the resource picture database.
#include "game/data/story/db_rs_load_link.h"

#include "engine/core/engine.h"
#include "game/data/story/rs_path_define.h"

namespace koma::game {

void DBRsLoadLink::LinkResBase() {
  try {
    ds = std::make_unique<DataService>(engine(), RSPathDefine::RS_DATA_NAME);
  } catch (const DataServiceError& e) {
    ds.reset();
    engine().Fail(e.what());
  }
}

}  // namespace koma::game
