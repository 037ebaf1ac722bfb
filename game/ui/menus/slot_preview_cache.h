// SlotPreviewCache: the screenshot previews of the slot grid, decoded at the size their cells
// show them and kept while their files are unchanged. The CG gallery keeps its previews (image
// files of the game folder) in one the same way.
//
// A screenshot is a JPEG of the whole screen height (1458 × 1080 at 1080p); a cell shows it
// some four times smaller. Each file is decoded with libjpeg-turbo's scaled decoding at the
// smallest size that still covers the cell (1/2, 1/4 or 1/8 of each side), once: the texture
// keeps the file's bytes and, once drawn, drops its pixels, so a preview held costs its file's
// size (tens of kilobytes) on the CPU. A preview is found again by its path while the file's
// size and modification time are those it was read with; a changed file (an overwritten slot)
// is read afresh. A preview set aside (its cell out of sight) lets its GPU copy and pixels go
// and keeps the bytes, so it comes back without touching the file.
//
// A missing, empty, oversized or undecodable file has no preview (null): the cell keeps its
// designed picture. A damaged file is not read again until it changes. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace koma::engine {
class Texture;
}

namespace koma::game {

class SlotPreviewCache {
 public:
  // Files larger than this are not screenshots of ours and are not read.
  static constexpr uintmax_t kMaxFileBytes = uintmax_t{16} << 20;

  // The preview of the picture file at `file` for a cell that fits it into a box of `shown`
  // pixels; null when there is none to show.
  std::shared_ptr<engine::Texture> Preview(const std::string& file, engine::IntSize shown);
  // The preview's cell went out of sight: its pixels and GPU copy go, its bytes stay.
  void SetAside(const std::string& file);
  // Forgets the previews of every file not in `files` (slots deleted or no longer shown).
  void KeepOnly(const std::vector<std::string>& files);

  // CPU memory held by the previews: kept file bytes and pixels.
  size_t bytesHeld() const;
  size_t size() const { return entries_.size(); }
  int decodes() const { return decodes_; }  // files decoded since the cache was made

  // 8, 4, 2 or 1: the largest denominator at which `image`, fitted into a box of `shown`
  // pixels keeping its shape, is still drawn at its decoded size or smaller (never enlarged).
  static int ScaleDenominatorFor(engine::IntSize image, engine::IntSize shown);
  // A JPEG's size from its frame header; 0 × 0 when the bytes hold none.
  static engine::IntSize JpegSize(const std::vector<uint8_t>& bytes);

 private:
  struct Stamp {
    uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    int scale = 0;
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // the file as read, shared with the texture
    std::shared_ptr<engine::Texture> texture;           // null: the file is damaged
  };
  // Decodes the entry's bytes for `shown`; the texture is null when they do not decode.
  void Decode(Entry& entry, engine::IntSize shown);

  std::unordered_map<std::string, Entry> entries_;
  int decodes_ = 0;
};

}  // namespace koma::game
