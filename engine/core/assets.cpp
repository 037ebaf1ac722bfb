// Asset lookup confined to the game folder, and whole-file reads and atomic writes.
#include "engine/core/assets.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>

#include "engine/render/texture_cache.h"

namespace koma::engine {
namespace fs = std::filesystem;

// Finds assets by checking a relative path as text, trying the kind's extensions, and then
// comparing the real location, links followed, with the canonical root computed here. That root is
// kept apart from the root as given, which is what returned paths are built on. The free functions
// below work on any path: reads open the file first and check what was opened, and writes go
// through a temporary file whose name carries the process id, which the clean-up later uses to
// tell abandoned files from live ones.
Assets::Assets(fs::path root) : root_(std::move(root)), textureCache_(std::make_unique<TextureCache>()) {
  std::error_code ec;
  canonicalRoot_ = fs::weakly_canonical(root_, ec);
  if (ec) canonicalRoot_ = root_.lexically_normal();
}

Assets::~Assets() = default;

const std::vector<std::string>& Assets::Extensions(AssetKind kind) {
  // The kAny entry is one empty extension, so Resolve tries the name exactly as given.
  static const std::map<AssetKind, std::vector<std::string>> table = {
      {AssetKind::kImage, {".png", ".jpg", ".jpeg"}},
      {AssetKind::kSound, {".ogg", ".wav", ".opus", ".mp3", ".flac"}},
      {AssetKind::kVideo, {".mp4", ".webm", ".mkv", ".ogv"}},
      {AssetKind::kText, {".xml", ".txt", ".json", ".html"}},
      {AssetKind::kFont, {".ttf", ".otf", ".ttc"}},
      {AssetKind::kAny, {""}},
  };
  return table.at(kind);
}

std::optional<fs::path> Assets::Confine(std::string_view relativePath) const {
  // A NUL byte would end the path early once it is passed to the system as a C string, so the file
  // opened would not be the one checked.
  if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path rel(relativePath);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  // Compares whole path parts: "a..b" is accepted, while "a/../b" is refused even though it would
  // stay inside.
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  return root_ / rel;
}

// True when `file`, with every symbolic link followed, still lies inside `root`.
static bool Inside(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  const fs::path real = fs::canonical(file, ec);
  // A path that does not exist cannot be made canonical and so counts as outside.
  if (ec) return false;
  // Walks both paths part by part, as a text prefix would put "/game2/x" inside "/game". The root
  // itself counts as inside.
  auto r = root.begin(), f = real.begin();
  for (; r != root.end(); ++r, ++f)
    if (f == real.end() || *r != *f) return false;
  return true;
}

std::optional<fs::path> Assets::Resolve(std::string_view relativePath, AssetKind kind, std::string* why) const {
  if (why) why->clear();
  auto base = Confine(relativePath);
  if (!base) return std::nullopt;
  for (const auto& ext : Extensions(kind)) {
    fs::path candidate = *base;
    // Appends rather than replaces, so "door.v2" becomes "door.v2.png" and not "door.png".
    candidate += ext;
    std::error_code ec;
    if (!fs::exists(candidate, ec)) continue;  // a link to nothing is no file either
    if (!Inside(canonicalRoot_, candidate)) {
      // A refusal does not end the search: a later extension may still be found, and that success
      // clears the reason. Otherwise the last refusal is the one reported.
      if (why) *why = candidate.string() + " lies outside the game folder";
    } else if (!fs::is_regular_file(candidate, ec)) {
      if (why) *why = candidate.string() + " is not a regular file";
    } else {
      if (why) why->clear();
      return candidate;
    }
  }
  return std::nullopt;
}

bool Assets::Contains(const fs::path& file) const { return Inside(canonicalRoot_, file); }

bool LiesInside(const fs::path& folder, const fs::path& file) {
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  return !ec && Inside(root, file);
}

std::optional<std::vector<uint8_t>> Assets::LoadBytes(std::string_view relativePath, AssetKind kind) const {
  auto file = Resolve(relativePath, kind);
  if (!file) return std::nullopt;
  return ReadFileBytes(*file);
}

std::optional<std::string> Assets::LoadText(std::string_view relativePath) const {
  auto bytes = LoadBytes(relativePath, AssetKind::kText);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::vector<std::string> Assets::List(std::string_view folder, AssetKind kind) const {
  std::vector<std::string> found;
  auto dir = folder.empty() ? std::optional<fs::path>(root_) : Confine(folder);
  std::error_code ec;
  if (!dir || !fs::is_directory(*dir, ec) || !Inside(canonicalRoot_, *dir)) return found;
  const auto& exts = Extensions(kind);
  for (const auto& entry : fs::directory_iterator(*dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (kind != AssetKind::kAny && std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
    if (!Inside(canonicalRoot_, entry.path())) continue;
    std::string rel = std::string(folder);
    if (!rel.empty() && rel.back() != '/') rel += '/';
    found.push_back(rel + entry.path().stem().string());
  }
  std::sort(found.begin(), found.end());
  // "door.png" and "door.jpg" both give "door", which is listed once; unique only drops
  // neighbours, so the sort must come first.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

namespace {

std::string SizeInWords(uint64_t bytes) {
  // Units are used only for exact multiples, so no limit is rounded: 2048 gives "2 KB", but 1536
  // gives "1536 bytes".
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

void Explain(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
}

std::optional<std::vector<uint8_t>> Refuse(std::string* why, std::string reason) {
  Explain(why, std::move(reason));
  return std::nullopt;
}

// Opens a regular file of at most `maxBytes` for reading and tells its size; -1 (and `why`)
// otherwise. Non-blocking, so that opening a FIFO cannot stall the run; the type is checked at
// once on what was opened, so a file swapped meanwhile is not taken on an earlier look.
int OpenRegularFile(const fs::path& file, uint64_t maxBytes, uint64_t& size, std::string* why) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Explain(why, std::string("cannot be read (") + std::strerror(errno) + ")");
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Explain(why, "is not a regular file");
    return -1;
  }
  size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
  if (size > maxBytes) {
    ::close(fd);
    Explain(why, "is larger than " + SizeInWords(maxBytes));
    return -1;
  }
  return fd;
}

}  // namespace

bool IsReadableRegularFile(const fs::path& file, uint64_t maxBytes, std::string* why) {
  uint64_t size = 0;
  const int fd = OpenRegularFile(file, maxBytes, size, why);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& file, uint64_t maxBytes, std::string* why) {
  uint64_t size = 0;
  const int fd = OpenRegularFile(file, maxBytes, size, why);
  if (fd < 0) return std::nullopt;
  // Read in large blocks (a voice line or a picture is read whole each time it is used); the
  // size is only the first block's length, and the read goes on to the end of the file, which
  // may have grown, though never past the limit.
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
  size_t used = 0;
  for (;;) {
    // The buffer starts one byte larger than the reported size, so a 10-byte file that has not
    // grown leaves room for the read that returns 0, and the buffer need not double.
    if (used == bytes.size()) {
      if (used > maxBytes) break;
      // Growth stops at one byte past the limit. With a limit of 100, a buffer filled to 101 bytes
      // proves the file too long without reading the rest.
      bytes.resize(static_cast<size_t>(std::min<uint64_t>(uint64_t{bytes.size()} * 2, maxBytes + 1)));
    }
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close, which may overwrite errno.
      const int error = errno;
      ::close(fd);
      return Refuse(why, std::string("cannot be read (") + std::strerror(error) + ")");
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  if (used > maxBytes) return Refuse(why, "is larger than " + SizeInWords(maxBytes));
  bytes.resize(used);
  return bytes;
}

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";  // followed by the writer's process id

// The id of the process that wrote a temporary file of this name; nothing for other names.
std::optional<pid_t> TemporaryFileWriter(const std::string& name) {
  // Takes the last suffix, so earlier ones stay part of the file's own name; a name that starts
  // with its only suffix has no target file and is rejected.
  const size_t at = name.rfind(kTemporarySuffix);
  if (at == std::string::npos || at == 0) return std::nullopt;
  const std::string digits = name.substr(at + kTemporarySuffix.size());
  // At most nine digits keeps the number within a 32-bit id, so the conversion cannot overflow.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return static_cast<pid_t>(std::stol(digits));
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not be
// signalled by us.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTemporaryFiles(const fs::path& folder, int maxDepth, int maxEntries) {
  int removed = 0, seen = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
  for (; !ec && it != end && seen < maxEntries; it.increment(ec), ++seen) {
    // Direct entries have depth 0, so with a depth of 3 "a/b/c/x" is looked at but "a/b/c/d/x" is
    // not.
    if (it.depth() >= maxDepth) it.disable_recursion_pending();
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::optional<pid_t> writer = TemporaryFileWriter(it->path().filename().string());
    // Files of this process or of one still running may be in the middle of a write and are kept.
    if (!writer || *writer == ::getpid() || ProcessRuns(*writer)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

std::string WriteFailureText(const fs::path& file, int error) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "the disk holding " + folder.string() + " is full";
    case EROFS:
    case EACCES:
    case EPERM: return folder.string() + " is read-only";
    default: return std::strerror(error);
  }
}

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string* why) {
  auto fail = [&](int error) {
    if (why) *why = WriteFailureText(file, error);
    return false;
  };
  std::error_code ec;
  // The error is not checked here, since a folder that could not be made shows up when the file is
  // opened.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  fs::path temp = file;
  // Staying in the same folder keeps the rename within one file system. Process 4321 writes
  // "save.json" as "save.json.tmp4321", the form TemporaryFileWriter parses.
  temp += std::string(kTemporarySuffix) + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  size_t written = 0;
  // A write may take only part of the data, so each round continues from what has landed.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(error);
    }
    written += static_cast<size_t>(n);
  }
  // The data reaches the disk before the rename makes it the file's content.
  const bool synced = ::fsync(fd) == 0;
  int error = synced ? 0 : errno;
  ::close(fd);
  // Renames only after a successful sync; on any failure the old file is untouched and the
  // temporary one is removed.
  if (synced && std::rename(temp.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return fail(error);
  }
  // The rename itself is made durable by syncing the folder.
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // The new content is already in place, so a failure to open or sync the folder does not fail the
  // write.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace koma::engine
