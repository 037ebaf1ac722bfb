// Assets of the game folder, addressed by a relative path without extension ("Sound/SE/door").
// The lookup never leaves the game folder: absolute paths, ".." and symbolic links that lead
// out of it are refused as not found. A missing asset is an empty result, never an error.
// The folder's decoded pictures are shared through its own texture cache, so that two engines
// (or two game folders) never hand each other's textures out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koma::engine {

enum class AssetKind { kImage, kSound, kVideo, kText, kFont, kAny };

class TextureCache;

class Assets {
 public:
  explicit Assets(std::filesystem::path root);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;
  const std::filesystem::path& root() const { return root_; }

  // The textures decoded from this folder's picture files while anyone holds them
  // (LoadTextureAsset goes through it). Sharing a picture changes no result, so the cache is
  // reachable from a const Assets like the files it reads.
  TextureCache& textureCache() const { return *textureCache_; }

  // The file for `relativePath` with one of the kind's extensions (tried in a fixed order),
  // or nothing when absent or outside the root. When a file of that name is there but refused
  // (a link out of the folder, something that is not a regular file), `why` says so, naming it;
  // it is left empty when there is simply none.
  std::optional<std::filesystem::path> Resolve(std::string_view relativePath, AssetKind kind,
                                               std::string* why = nullptr) const;
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view relativePath, AssetKind kind) const;
  std::optional<std::string> LoadText(std::string_view relativePath) const;
  // Relative paths (without extension, sorted by name) of every asset of `kind` in a folder.
  std::vector<std::string> List(std::string_view folder, AssetKind kind) const;
  // Whether `file` (any path), with every symbolic link followed, lies inside this folder:
  // the check every reader of the game folder makes before it opens a file there.
  bool Contains(const std::filesystem::path& file) const;

  static const std::vector<std::string>& Extensions(AssetKind kind);

 private:
  // The path inside the root for a relative path, or nothing if it would leave the root.
  std::optional<std::filesystem::path> Confine(std::string_view relativePath) const;
  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
  std::unique_ptr<TextureCache> textureCache_;
};

// Whether `file`, with every symbolic link followed, lies inside `folder` (also followed).
bool LiesInside(const std::filesystem::path& folder, const std::filesystem::path& file);

// The most bytes a whole-file read takes unless its caller says less: a game folder is
// untrusted, and a file that never ends (a device) or a huge one must not exhaust memory.
inline constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;
// Reads a whole regular file of at most `maxBytes`; nothing if it cannot be read, and then
// `why` (when given) says why in words that follow the file's name: "is not a regular file",
// "is larger than 16 MB", "cannot be read (…)". A FIFO or a device is refused, never waited on.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file, uint64_t maxBytes = kMaxFileBytes,
                                                  std::string* why = nullptr);
// Whether `file` may be handed to a library that opens it by name itself (a font, a movie): the
// checks of ReadFileBytes without the read, with `why` in the same words.
bool IsReadableRegularFile(const std::filesystem::path& file, uint64_t maxBytes, std::string* why = nullptr);
// What kept a write to `file` from landing, for the system's error number, in words a player can
// act on: "the disk holding DIR is full", "DIR is read-only", or the system's own words.
std::string WriteFailureText(const std::filesystem::path& file, int error);
// Writes a whole file so that a crash midway leaves either the old file or the new one:
// a temporary file beside it, flushed to disk, then renamed over it. On failure `why` (when
// given) says why, as WriteFailureText does.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* why = nullptr);
// Removes the temporary files WriteFileAtomically left in `folder` and its subfolders (down to
// `maxDepth` levels, at most `maxEntries` entries looked at) when the process that wrote them
// no longer runs: a process killed between write and rename leaves one behind. Returns how many
// were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, int maxDepth = 3, int maxEntries = 100000);

}  // namespace koma::engine
