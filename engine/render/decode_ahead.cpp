// DecodeAhead: worker decodes keyed by the bytes' size and a hash, confirmed by comparing the
// bytes themselves.
#include "engine/render/decode_ahead.h"

#include <algorithm>
#include <string_view>

namespace koma::engine {

DecodeAhead& DecodeAhead::Process() {
  static DecodeAhead table;
  return table;
}

DecodeAhead::Key DecodeAhead::KeyOf(const uint8_t* data, size_t size) {
  return {size, std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size))};
}

void DecodeAhead::Start(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  if (!bytes || bytes->empty()) return;
  auto decode = [bytes]() -> std::optional<DecodedImage> {
    DecodedImage image;
    if (!DecodeImage(bytes->data(), bytes->size(), image, nullptr)) return std::nullopt;
    return image;
  };
  Entry entry{bytes, std::async(std::launch::async, std::move(decode)).share()};
  const Key key = KeyOf(bytes->data(), bytes->size());
  std::lock_guard lock(mutex_);
  entries_.emplace(key, std::move(entry));
}

std::optional<DecodedImage> DecodeAhead::Take(const uint8_t* data, size_t size) {
  std::shared_future<std::optional<DecodedImage>> image;
  {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return std::nullopt;  // the usual case costs no hash
    auto [from, to] = entries_.equal_range(KeyOf(data, size));
    for (auto it = from; it != to; ++it) {
      if (!std::equal(data, data + size, it->second.bytes->begin(), it->second.bytes->end())) continue;
      image = std::move(it->second.image);
      entries_.erase(it);
      break;
    }
  }
  if (!image.valid()) return std::nullopt;
  return image.get();
}

void DecodeAhead::Clear() {
  std::multimap<Key, Entry> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
  }
  // The futures' destructors wait for their workers, outside the lock.
}

size_t DecodeAhead::pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace koma::engine
