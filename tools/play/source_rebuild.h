// The rebuild of `koma play --watch`: the story database (gamedata.db) from story/ and the
// picture pack (rsinfo.db) from pictures/, in the game folder, by the same tasks as `koma build`
// and `koma pack`, keyed with game.ini's db_key. A source that does not build leaves its
// database as it was (the tasks write a database whole or not at all). Safe to run on a worker
// thread: it touches only the game folder's files and its own streams.
#pragma once

#include <filesystem>
#include <string>

#include "tools/play/source_watch.h"

namespace koma::tools {

struct RebuildReport {
  SourceChange change;  // the sources it built
  bool built = false;   // every database asked for was written
  std::string info;     // what the tasks wrote, as `koma build` prints it
  std::string errors;   // file:line messages, as `koma build` prints them; empty when built
};

// Rebuilds the databases of the sources in `change`.
RebuildReport RebuildSources(const std::filesystem::path& gameFolder, SourceChange change);

// The sources whose database is missing beside them or older than they are (built_databases.h).
SourceChange StaleSources(const std::filesystem::path& gameFolder);

}  // namespace koma::tools
