// Pictures decoded ahead on worker threads: a scene that knows which pictures it is about to
// show (the story restoring its stage at a loaded cut) starts their decoding when it starts,
// side by side, and the decode that would have run on the main thread later takes the result
// instead. A picture is known by its bytes, so whoever reads them (a database row, a file)
// finds its decode; the pixels are those the decoder gives on the main thread.
//
// One table for the process. Start and Take may be called from any thread; a Take of bytes
// being decoded waits for them. Each decode is taken once; Clear drops those never taken.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/render/image_codec.h"

namespace koma::engine {

class DecodeAhead {
 public:
  static DecodeAhead& Process();

  // Starts decoding `bytes` (PNG or JPEG, full size) on a worker thread.
  void Start(std::shared_ptr<const std::vector<uint8_t>> bytes);
  // The picture decoded from bytes equal to these, once; nothing when none was started (or it
  // failed, which the caller's own decode then reports).
  std::optional<DecodedImage> Take(const uint8_t* data, size_t size);
  void Clear();
  size_t pending() const;

 private:
  struct Key {
    size_t size;
    uint64_t hash;
    bool operator<(const Key& o) const { return size != o.size ? size < o.size : hash < o.hash; }
  };
  struct Entry {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::shared_future<std::optional<DecodedImage>> image;
  };
  static Key KeyOf(const uint8_t* data, size_t size);

  mutable std::mutex mutex_;
  std::multimap<Key, Entry> entries_;
};

}  // namespace koma::engine
