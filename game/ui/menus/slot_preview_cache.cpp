// SlotPreviewCache: reading, scaled decoding and reuse of the slot previews.
#include "game/ui/menus/slot_preview_cache.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/assets.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"

namespace koma::game {
namespace {

// Start-of-frame markers of the JPEG processes libjpeg-turbo decodes (baseline, extended,
// progressive, lossless); each is followed by length, precision, height and width.
bool IsFrameMarker(uint8_t marker) { return marker >= 0xC0 && marker <= 0xC3; }

}  // namespace

int SlotPreviewCache::ScaleDenominatorFor(engine::IntSize image, engine::IntSize shown) {
  if (image.width <= 0 || image.height <= 0 || shown.width <= 0 || shown.height <= 0) return 1;
  // The picture is fitted into the cell keeping its shape, so it is drawn `fit` times its size.
  const double fit = std::min(double(shown.width) / image.width, double(shown.height) / image.height);
  for (int denominator : {8, 4, 2})
    if (fit * denominator <= 1.0) return denominator;
  return 1;
}

engine::IntSize SlotPreviewCache::JpegSize(const std::vector<uint8_t>& bytes) {
  size_t at = 2;  // after the start-of-image marker
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return {};
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    const size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (IsFrameMarker(marker)) {
      if (at + 9 > bytes.size()) return {};
      return {int(bytes[at + 7]) << 8 | bytes[at + 8], int(bytes[at + 5]) << 8 | bytes[at + 6]};
    }
    if (length < 2) return {};
    at += 2 + length;
  }
  return {};
}

std::shared_ptr<engine::Texture> SlotPreviewCache::Preview(const std::string& file, engine::IntSize shown) {
  std::error_code ec;
  const Stamp stamp{std::filesystem::file_size(file, ec), std::filesystem::last_write_time(file, ec)};
  if (ec || stamp.size == 0 || stamp.size > kMaxFileBytes) {
    entries_.erase(file);
    return nullptr;
  }
  Entry& entry = entries_[file];
  if (!entry.bytes || !(entry.stamp == stamp)) {
    auto bytes = engine::ReadFileBytes(file);
    entry = Entry{stamp, 0,
                  std::make_shared<const std::vector<uint8_t>>(bytes ? std::move(*bytes) : std::vector<uint8_t>()),
                  nullptr};
    Decode(entry, shown);
  } else if (entry.texture && entry.scale != ScaleDenominatorFor(JpegSize(*entry.bytes), shown)) {
    Decode(entry, shown);
  }
  return entry.texture;
}

void SlotPreviewCache::Decode(Entry& entry, engine::IntSize shown) {
  const engine::IntSize image = JpegSize(*entry.bytes);
  entry.scale = image.width > 0 ? ScaleDenominatorFor(image, shown) : 1;
  ++decodes_;
  auto texture = std::make_shared<engine::Texture>();
  if (texture->LoadImage(entry.bytes, nullptr, entry.scale)) {
    entry.texture = std::move(texture);
    return;
  }
  // A damaged file is remembered by its stamp alone, so that it is not read again unchanged.
  entry.texture = nullptr;
  entry.bytes = std::make_shared<const std::vector<uint8_t>>();
}

void SlotPreviewCache::SetAside(const std::string& file) {
  const auto found = entries_.find(file);
  if (found != entries_.end() && found->second.texture) found->second.texture->ReleaseCopies();
}

void SlotPreviewCache::KeepOnly(const std::vector<std::string>& files) {
  const std::unordered_set<std::string> kept(files.begin(), files.end());
  std::erase_if(entries_, [&](const auto& entry) { return !kept.contains(entry.first); });
}

size_t SlotPreviewCache::bytesHeld() const {
  size_t total = 0;
  for (const auto& [file, entry] : entries_) {
    if (entry.bytes) total += entry.bytes->size();
    if (entry.texture && entry.texture->pixelsHeld())
      total += size_t(entry.texture->width()) * size_t(entry.texture->height()) * 4;
  }
  return total;
}

}  // namespace koma::game
