// Rebuilding a game folder's databases from the sources that changed.
#include "tools/play/source_rebuild.h"

#include <sstream>

#include "tools/story/built_databases.h"
#include "tools/story/story_tasks.h"

namespace koma::tools {

RebuildReport RebuildSources(const std::filesystem::path& gameFolder, SourceChange change) {
  RebuildReport report;
  report.change = change;
  std::ostringstream info, errors;
  std::string keyError;
  const std::optional<std::string> key = ReadKeyFrom(gameFolder / "game.ini", keyError);
  // Without a key no task runs and `built` stays false, so the watch thread keeps the change as
  // still unbuilt.
  if (!key) {
    report.errors = keyError + "\n";
    return report;
  }
  // Both tasks run even if the first fails, so one report holds the errors of both. If the story
  // builds and the pictures do not, `built` is false although gamedata.db was written.
  int failed = 0;
  if (change.story) failed += BuildTask({gameFolder / "story"}, gameFolder / "gamedata.db", *key, info, errors);
  if (change.pictures) failed += PackTask(gameFolder / "pictures", gameFolder / "rsinfo.db", *key, info, errors);
  report.built = failed == 0;
  report.info = info.str();
  report.errors = errors.str();
  return report;
}

SourceChange StaleSources(const std::filesystem::path& gameFolder) {
  SourceChange stale;
  for (const Diagnostic& problem : CheckBuiltDatabases(gameFolder, nullptr).problems) {
    // Only the file name is compared; a problem with another file sets neither flag.
    const std::filesystem::path database = problem.where.file;
    stale.story |= database.filename() == "gamedata.db";
    stale.pictures |= database.filename() == "rsinfo.db";
  }
  return stale;
}

}  // namespace koma::tools
