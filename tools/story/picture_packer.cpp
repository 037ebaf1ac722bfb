// The picture packer: collects the picture files, checks them, and writes both picture tables
// into a temporary file that replaces the output only when complete.
#include "tools/story/picture_packer.h"

#include <algorithm>
#include <map>

#include "engine/core/assets.h"
#include "game/data/story/resource_records.h"
#include "tools/story/story_db.h"

namespace koma::tools {
namespace {

// Holds the whole file's bytes from Collect until Insert, so a pack keeps its pictures in memory
// together.
struct Picture {
  std::string name;
  std::filesystem::path file;
  std::vector<uint8_t> bytes;
  PictureSize size;
};

// The caller must have checked that `at + bytes` lies within `b`; more than 4 bytes would overflow
// `v`. Bytes 05 00 give 1280.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + size_t(i)];
  return v;
}

std::optional<PictureSize> PngSize(const std::vector<uint8_t>& b) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just past the height: signature 0 to 7, chunk length 8 to 11, "IHDR" 12 to 15,
  // width from 16, height from 20.
  if (b.size() < 24 || !std::equal(signature, signature + 8, b.begin())) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  return PictureSize{int(BigEndian(b, 16, 4)), int(BigEndian(b, 20, 4))};
}

// Walks the segments after the FF D8 start until a frame header, which alone holds the size.
std::optional<PictureSize> JpegSize(const std::vector<uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    uint8_t marker = b[at + 1];
    // Extra FF bytes may pad the space before a marker, so step one byte and look again.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    size_t length = BigEndian(b, at + 2, 2);
    // C4, C8 and CC lie within the range of frame markers but start no frame.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      // The height is stored before the width, after the marker, the length and one precision
      // byte.
      return PictureSize{int(BigEndian(b, at + 7, 2)), int(BigEndian(b, at + 5, 2))};
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 puts
    // the next at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

bool IsPictureFile(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// A bad file adds an error and is skipped, so one run reports them all. A missing folder sets `ec`
// and gives an empty list without an error.
std::vector<Picture> Collect(const std::filesystem::path& folder, std::vector<Diagnostic>& errors) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec))
    if (it->is_regular_file() && IsPictureFile(it->path())) files.push_back(it->path());
  // Directory order is unspecified; sorting fixes the row order and which of two files with the
  // same name counts as the first.
  std::sort(files.begin(), files.end());
  std::vector<Picture> pictures;
  std::map<std::string, std::filesystem::path> seen;
  for (const auto& file : files) {
    Picture p{file.stem().string(), file, {}, {}};
    // Subfolders and extensions are not part of the name, so a.png and sub/a.jpg clash. bg/ and
    // cg/ are collected apart and may share names.
    if (auto [it, fresh] = seen.emplace(p.name, file); !fresh) {
      errors.push_back(
          {{file.string(), 0}, "picture name \"" + p.name + "\" is also the name of " + it->second.string()});
      continue;
    }
    auto bytes = engine::ReadFileBytes(file);
    auto size = bytes ? ReadPictureSize(*bytes) : std::nullopt;
    if (!size) {
      errors.push_back({{file.string(), 0}, bytes ? "not a PNG or JPEG picture" : "cannot read this file"});
      continue;
    }
    p.bytes = std::move(*bytes);
    p.size = *size;
    pictures.push_back(std::move(p));
  }
  return pictures;
}

void Insert(game::SqlConnection& db, const game::TableInfo& table, const std::vector<Picture>& pictures) {
  db.Execute(game::CreateTableSql(table));
  const std::string insert = game::InsertSql(table, false, false);
  for (const auto& p : pictures) {
    auto q = db.Query(insert);
    // The binds follow the table's column order: name, width, height, bytes.
    q.Bind(1, p.name).Bind(2, p.size.width).Bind(3, p.size.height).Bind(4, p.bytes);
    q.Run();
  }
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(const std::vector<uint8_t>& bytes) {
  if (auto png = PngSize(bytes)) return png;
  return JpegSize(bytes);
}

PackResult PackPictures(const std::filesystem::path& dir, const std::filesystem::path& out,
                        const std::string& keyText) {
  PackResult result;
  if (!std::filesystem::is_directory(dir)) {
    result.errors.push_back({{dir.string(), 0}, "not a folder"});
    return result;
  }
  auto backgrounds = Collect(dir / "bg", result.errors);
  auto cgs = Collect(dir / "cg", result.errors);
  // Reported only when nothing else went wrong, so a folder whose pictures were all refused is not
  // also called empty.
  if (backgrounds.empty() && cgs.empty() && result.errors.empty())
    result.errors.push_back({{dir.string(), 0}, "no PNG or JPEG pictures in bg/ or cg/"});
  if (!result.errors.empty()) return result;
  // Both tables are created even when one list is empty.
  WriteFreshDatabase(out, keyText, [&](game::SqlConnection& db) {
    Insert(db, game::TableOf<game::RsBGInfo>(), backgrounds);
    Insert(db, game::TableOf<game::RsCGInfo>(), cgs);
  });
  result.backgrounds = int(backgrounds.size());
  result.cgs = int(cgs.size());
  return result;
}

}  // namespace koma::tools
