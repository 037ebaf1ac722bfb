// Keeping the data directory's copy of a packaged database (gamedata.db, rsinfo.db) in step with
// the game folder's file. The copy is derived data: it is made again whenever the packaged file
// differs from the one it was made from, or when the copy is damaged or does not open with the
// game's key. What it was made from (size, modification time, content hash) is kept beside it in
// COPY.source; a package whose size and time still match is taken as unchanged without reading it.
//
// Files are replaced atomically (a temporary file, flushed, renamed), the copy before its
// record, so a crash at any point leaves a copy that the next refresh mends. A copy that a
// connection of this process has open is never replaced: it is kept as it is until a refresh
// finds it closed. Safe to call from a worker thread.
#pragma once

#include <filesystem>
#include <string>

namespace koma::game {

struct PackagedCopy {
  std::filesystem::path packaged;  // the game folder's file
  std::filesystem::path copy;      // the data directory's file
  std::string keyText;             // the game's database key, which a sound copy opens with
};

// kInUse: the copy needed making again but a connection of this process has it open.
enum class CopyOutcome { kKept, kWritten, kInUse };

// Without a packaged file a copy already there is kept as it is (the tools open a data folder
// on its own). Throws DataServiceError naming the file when neither is there, the package
// cannot be read or the copy cannot be written; a failed refresh leaves the files as they were.
CopyOutcome RefreshPackagedCopy(const PackagedCopy& job);

// The log line of a refresh that found its copy in use (kInUse).
std::string InUseLogLine(const std::filesystem::path& copy);

// Where the record of what `copy` was made from is kept.
std::filesystem::path SourceRecordOf(const std::filesystem::path& copy);

}  // namespace koma::game
