// Refreshing the copy of a packaged database from its source record, its soundness and the
// package's content hash.
#include "game/data/packaged_copy.h"

#include <openssl/evp.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/assets.h"
#include "game/data/key_derivation.h"
#include "game/data/sql_connection.h"

namespace koma::game {
namespace {

// A copy shorter than this cannot even hold a database header.
constexpr uintmax_t kSmallestSoundCopy = 10;
// The largest packaged database read (it is read whole to be hashed and copied).
constexpr uint64_t kMaxPackagedBytes = uint64_t{1} << 30;

struct SourceRecord {
  uintmax_t size = 0;
  long long modified = 0;  // the file clock's ticks
  std::string hash;        // SHA-256 of the content, in hexadecimal

  bool SameFile(const SourceRecord& other) const { return size == other.size && modified == other.modified; }
};

std::string HashOf(const std::vector<uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return HexOf(digest, length);
}

std::optional<SourceRecord> StatOf(const std::filesystem::path& file) {
  std::error_code ec;
  SourceRecord record;
  record.size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  record.modified = static_cast<long long>(modified.time_since_epoch().count());
  return record;
}

std::optional<SourceRecord> ReadSourceRecord(const std::filesystem::path& copy) {
  std::ifstream in(SourceRecordOf(copy));
  SourceRecord record;
  if (!(in >> record.size >> record.modified >> record.hash)) return std::nullopt;
  return record;
}

void WriteFileOrThrow(const std::filesystem::path& file, std::string_view bytes) {
  std::string why;
  if (!engine::WriteFileAtomically(file, bytes, &why))
    throw DataServiceError("Could not write the database file " + file.string() + ": " + why);
}

void WriteSourceRecord(const std::filesystem::path& copy, const SourceRecord& record) {
  std::ostringstream text;
  text << record.size << '\n' << record.modified << '\n' << record.hash << '\n';
  WriteFileOrThrow(SourceRecordOf(copy), text.str());
}

// Whether the copy is whole and opens with the game's key. The player adds to its copy (an
// index, the kept row count, the CG catalogue), so a sound copy is at least the size it was
// made with, not exactly that size.
bool CopyIsSound(const PackagedCopy& job, const SourceRecord& made) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(job.copy, ec);
  if (ec || size < kSmallestSoundCopy || size < made.size) return false;
  try {
    SqlOpenOptions options;
    options.keyText = job.keyText;
    SqlConnection(job.copy, options).Close();
    return true;
  } catch (const DataServiceError&) {
    return false;
  }
}

[[noreturn]] void RefusePackaged(const std::filesystem::path& packaged, const std::string& why) {
  throw DataServiceError("Could not read the packaged database file " + packaged.string() + ": it " + why);
}

// Whether the game folder holds a packaged file here at all; throws when what it holds is not a
// regular file within the limit inside the game folder (the file's own folder), links followed:
// a link out of the folder would have the player copy any file it can read into its data.
bool PackagedIsThere(const std::filesystem::path& packaged) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(packaged, ec))) return false;
  if (!engine::LiesInside(packaged.parent_path(), packaged)) RefusePackaged(packaged, "lies outside the game folder");
  std::string why;
  if (!engine::IsReadableRegularFile(packaged, kMaxPackagedBytes, &why)) RefusePackaged(packaged, why);
  return true;
}

std::vector<uint8_t> ReadPackaged(const std::filesystem::path& packaged) {
  std::string why;
  auto bytes = engine::ReadFileBytes(packaged, kMaxPackagedBytes, &why);
  if (!bytes) RefusePackaged(packaged, why);
  return std::move(*bytes);
}

void WriteCopy(const std::filesystem::path& copy, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(copy.parent_path(), ec);
  WriteFileOrThrow(copy, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

std::filesystem::path SourceRecordOf(const std::filesystem::path& copy) {
  std::filesystem::path record = copy;
  record += ".source";
  return record;
}

std::string InUseLogLine(const std::filesystem::path& copy) {
  return "Database in use, not refreshed: " + copy.string();
}

CopyOutcome RefreshPackagedCopy(const PackagedCopy& job) {
  std::optional<SourceRecord> package = PackagedIsThere(job.packaged) ? StatOf(job.packaged) : std::nullopt;
  if (!package) {
    if (std::filesystem::exists(job.copy)) return CopyOutcome::kKept;
    throw DataServiceError("Could not read the packaged database file: " + job.packaged.string());
  }
  const std::optional<SourceRecord> made = ReadSourceRecord(job.copy);
  const bool sound = made && CopyIsSound(job, *made);
  if (sound && made->SameFile(*package)) return CopyOutcome::kKept;

  const std::vector<uint8_t> bytes = ReadPackaged(job.packaged);
  package->hash = HashOf(bytes);
  // A package touched but not changed keeps its copy; only the record learns the new time.
  if (sound && made->hash == package->hash) {
    WriteSourceRecord(job.copy, *package);
    return CopyOutcome::kKept;
  }
  const bool replaced = SqlConnection::ReplaceUnlessOpen(job.copy, [&] {
    WriteCopy(job.copy, bytes);
    WriteSourceRecord(job.copy, *package);
  });
  return replaced ? CopyOutcome::kWritten : CopyOutcome::kInUse;
}

}  // namespace koma::game
