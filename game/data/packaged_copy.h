// Keeping the data directory's copy of a packaged database (gamedata.db, rsinfo.db) in step with
// the game folder's file. The copy is derived data: it is made again whenever the packaged file
// differs from the one it was made from, or when the copy is damaged or does not open with the
// game's key. What it was made from (size, modification time, content hash) is kept beside it in
// COPY.source; a package whose size and time still match is taken as unchanged without reading it.
//
// Files are replaced atomically (a temporary file, flushed, renamed), the copy before its
// record, so a crash at any point leaves a copy that the next refresh mends. The caller makes
// sure no connection has the copy open. Safe to call from a worker thread.
#pragma once

#include <filesystem>
#include <string>

namespace koma::game {

struct PackagedCopy {
  std::filesystem::path packaged;  // the game folder's file
  std::filesystem::path copy;      // the data directory's file
  std::string keyText;             // the game's database key, which a sound copy opens with
};

enum class CopyOutcome { kKept, kWritten };

// Without a packaged file a copy already there is kept as it is (the tools open a data folder
// on its own). Throws DataServiceError naming the file when neither is there, the package
// cannot be read or the copy cannot be written; a failed refresh leaves the files as they were.
CopyOutcome RefreshPackagedCopy(const PackagedCopy& job);

// Where the record of what `copy` was made from is kept.
std::filesystem::path SourceRecordOf(const std::filesystem::path& copy);

}  // namespace koma::game
