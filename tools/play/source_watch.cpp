// Looking at a game folder's story and picture sources for changes, at a bounded rate.
#include "tools/play/source_watch.h"

#include <system_error>

#include "engine/core/assets.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// A link counts only when what it points at lies in the game folder; other entries are the
// folder's own (the walk never follows a linked folder).
bool BelongsToGame(const fs::path& gameFolder, const fs::directory_entry& entry) {
  std::error_code ec;
  return !entry.is_symlink(ec) || engine::LiesInside(gameFolder, entry.path());
}

}  // namespace

SourceWatch::SourceWatch(fs::path gameFolder, size_t maxFiles)
    : gameFolder_(std::move(gameFolder)), maxFiles_(maxFiles) {
  built_ = last_ = LookNow();
}

SourceChange SourceWatch::Poll(Clock::time_point now) {
  if (now < nextLook_) return {};
  nextLook_ = now + kInterval;
  Look look = LookNow();
  const bool settled = look == last_;
  last_ = std::move(look);
  if (!settled || last_ == built_) return {};
  const SourceChange change{.story = last_.story != built_.story, .pictures = last_.pictures != built_.pictures};
  built_ = last_;
  return change;
}

SourceWatch::Look SourceWatch::LookNow() {
  size_t budget = maxFiles_;
  truncated_ = false;
  Look look;
  look.story = StampsUnder(gameFolder_ / "story", budget);
  look.pictures = StampsUnder(gameFolder_ / "pictures", budget);
  return look;
}

SourceWatch::Stamps SourceWatch::StampsUnder(const fs::path& folder, size_t& budget) {
  Stamps stamps;
  std::error_code ec;
  if (!fs::is_directory(folder, ec) || !BelongsToGame(gameFolder_, fs::directory_entry(folder, ec))) return stamps;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    // A file gone between the listing and its stamp is left to the next look; the walk goes on.
    std::error_code statError;
    if (!it->is_regular_file(statError) || !BelongsToGame(gameFolder_, *it)) continue;
    if (budget == 0) {
      truncated_ = true;
      break;
    }
    --budget;
    FileStamp stamp;
    stamp.size = it->file_size(statError);
    stamp.modified = static_cast<int64_t>(it->last_write_time(statError).time_since_epoch().count());
    stamps[it->path().string()] = stamp;
  }
  return stamps;
}

}  // namespace koma::tools
