// The weak cache of decoded picture files.
#include "engine/render/texture_cache.h"

#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/texture.h"

namespace koma::engine {

namespace fs = std::filesystem;

std::shared_ptr<Texture> TextureCache::Load(const fs::path& file, std::string* error) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  // Absolute and normalised, so that "a/../b.png" and "b.png" share one entry. If no absolute path
  // can be made, the path as given serves as the key.
  const std::string key = (ec ? file : absolute).lexically_normal().string();
  // Time and size are taken before the bytes are read: if the file changes in between, the entry
  // keeps the older stamp and the next load decodes again.
  const fs::file_time_type modified = fs::last_write_time(file, ec);
  const uintmax_t size = ec ? 0 : fs::file_size(file, ec);
  if (ec) {
    if (error) *error = "cannot be read (" + ec.message() + ")";
    return nullptr;
  }
  if (auto it = entries_.find(key); it != entries_.end() && it->second.modified == modified && it->second.size == size)
    if (auto texture = it->second.texture.lock()) return texture;

  static constexpr uint64_t kMaxPictureFileBytes = uint64_t{256} << 20;
  std::string why;
  auto bytes = ReadFileBytes(file, kMaxPictureFileBytes, &why);
  if (!bytes) {
    if (error) *error = why;
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  if (!texture->LoadImage(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), error)) return nullptr;
  // Entries of dead textures are swept on each successful decode, which keeps the map from growing
  // with every file ever loaded.
  DropExpired();
  entries_[key] = {texture, modified, size};
  return texture;
}

// Only counts: expired entries stay in the map until the next decode sweeps them.
size_t TextureCache::liveCount() const {
  size_t live = 0;
  for (const auto& [key, entry] : entries_) live += entry.texture.expired() ? 0 : 1;
  return live;
}

void TextureCache::DropExpired() {
  std::erase_if(entries_, [](const auto& item) { return item.second.texture.expired(); });
}

}  // namespace koma::engine
