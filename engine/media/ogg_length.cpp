// Ogg page walking: the identification and header pages from the front, to learn the codec
// and where the audio begins, then the stream's last whole page from the back.
#include "engine/media/ogg_length.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace koma::engine::media {
namespace {

constexpr size_t kPageHeaderSize = 27;
constexpr size_t kCrcOffset = 22;
constexpr uint8_t kFirstPageFlag = 0x02;
constexpr int64_t kNoGranule = -1;               // no packet ends on the page
constexpr int64_t kOpusMaxPacketSamples = 5760;  // 120 ms at 48 kHz
constexpr double kOpusRate = 48000;

// The CRC of Ogg pages: polynomial 0x04C11DB7, most significant bit first, starting from 0.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t U16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int64_t I64(const uint8_t* p) { return static_cast<int64_t>(U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32); }

uint32_t AddToCrc(uint32_t crc, std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes) crc = crc << 8 ^ kCrcTable[(crc >> 24 ^ byte) & 0xFF];
  return crc;
}

// The page's CRC, its own checksum field counted as zero.
uint32_t PageCrc(std::span<const uint8_t> page) {
  static constexpr uint8_t kZeros[4] = {};
  uint32_t crc = AddToCrc(0, page.first(kCrcOffset));
  crc = AddToCrc(crc, kZeros);
  return AddToCrc(crc, page.subspan(kCrcOffset + 4));
}

bool StartsWithCapture(std::span<const uint8_t> bytes, size_t offset) {
  static constexpr uint8_t kCapture[4] = {'O', 'g', 'g', 'S'};
  const size_t n = std::min<size_t>(4, bytes.size() - offset);
  return std::memcmp(bytes.data() + offset, kCapture, n) == 0;
}

struct Page {
  size_t offset = 0, end = 0;  // where the page lies in the file
  uint8_t flags = 0;
  int64_t granule = kNoGranule;
  uint32_t serial = 0;
  std::span<const uint8_t> lacing, body;
};

enum class PageStatus { kOk, kEnd, kNoPage, kCut, kBadCrc };

// Checked against their CRC: the pages whose contents give the length (the identification
// header, the last page), which are also found by searching, where "OggS" may be a chance
// match inside a packet. The pages walked over in between are only checked for structure.
enum class Check { kCrc, kStructure };

PageStatus ReadPage(std::span<const uint8_t> bytes, size_t offset, Page& page, Check check = Check::kCrc) {
  if (offset >= bytes.size()) return PageStatus::kEnd;
  if (!StartsWithCapture(bytes, offset)) return PageStatus::kNoPage;
  if (bytes.size() - offset < kPageHeaderSize) return PageStatus::kCut;
  const uint8_t* header = bytes.data() + offset;
  if (header[4] != 0) return PageStatus::kNoPage;  // stream structure version
  const size_t segments = header[26];
  if (bytes.size() - offset < kPageHeaderSize + segments) return PageStatus::kCut;
  const auto lacing = bytes.subspan(offset + kPageHeaderSize, segments);
  size_t bodySize = 0;
  for (uint8_t value : lacing) bodySize += value;
  const size_t end = offset + kPageHeaderSize + segments + bodySize;
  if (end > bytes.size()) return PageStatus::kCut;
  if (check == Check::kCrc && PageCrc(bytes.subspan(offset, end - offset)) != U32(header + kCrcOffset))
    return PageStatus::kBadCrc;
  page.offset = offset;
  page.end = end;
  page.flags = header[5];
  page.granule = I64(header + 6);
  page.serial = U32(header + 14);
  page.lacing = lacing;
  page.body = bytes.subspan(offset + kPageHeaderSize + segments, bodySize);
  return PageStatus::kOk;
}

int PacketsEnding(const Page& page) {
  int n = 0;
  for (uint8_t value : page.lacing) n += value < 255;
  return n;
}

OggLength Damaged(std::string problem) { return {OggKind::kDamaged, 0, std::move(problem)}; }
OggLength Unsupported(std::string why) { return {OggKind::kUnsupported, 0, std::move(why)}; }

// What the identification header says about counting samples.
struct Codec {
  bool opus = false;
  double rate = 0;               // granule positions per second
  int64_t preSkip = 0;           // samples at the start the decoder drops
  int headerPackets = 0;         // packets before the first audio packet
  int64_t maxPacketSamples = 0;  // the most one packet decodes to (Vorbis: half its long block)
};

// The codec the identification packet names; nothing, with `failure` set, when it is not one
// this reads or states impossible values.
std::optional<Codec> ReadIdentification(std::span<const uint8_t> packet, OggLength& failure) {
  auto fail = [&](OggLength why) {
    failure = std::move(why);
    return std::nullopt;
  };
  const uint8_t* p = packet.data();
  if (packet.size() >= 7 && p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
    if (packet.size() < 30) return fail(Damaged("Vorbis identification header cut short"));
    if (U32(p + 7) != 0) return fail(Unsupported("Vorbis version " + std::to_string(U32(p + 7))));
    const uint32_t rate = U32(p + 12);
    const int shortBlock = p[28] & 0x0F, longBlock = p[28] >> 4;
    if (p[11] == 0 || rate == 0) return fail(Damaged("Vorbis header states no channels or no sample rate"));
    if (shortBlock < 6 || longBlock > 13 || shortBlock > longBlock)
      return fail(Damaged("Vorbis header states impossible block sizes"));
    return Codec{false, static_cast<double>(rate), 0, 3, (int64_t{1} << longBlock) / 2};
  }
  if (packet.size() >= 8 && std::memcmp(p, "OpusHead", 8) == 0) {
    if (packet.size() < 19) return fail(Damaged("Opus identification header cut short"));
    if (p[8] >> 4 != 0) return fail(Unsupported("Opus version " + std::to_string(p[8])));
    if (p[9] == 0) return fail(Damaged("Opus header states no channels"));
    return Codec{true, kOpusRate, static_cast<int64_t>(U16(p + 10)), 2, kOpusMaxPacketSamples};
  }
  return fail(Unsupported("an Ogg stream of another codec than Vorbis or Opus"));
}

std::string PageProblem(PageStatus status, size_t offset) {
  const std::string at = std::to_string(offset);
  switch (status) {
    case PageStatus::kEnd: return "the file ends at byte " + at;
    case PageStatus::kCut: return "the page at byte " + at + " is cut short";
    case PageStatus::kBadCrc: return "the page at byte " + at + " fails its checksum";
    default: return "no Ogg page at byte " + at;
  }
}

// The first page that ends audio, walked to from the first page, checking on the way that
// the pages are all of one stream and that the stream starts at its first sample.
std::optional<Page> FindFirstAudioPage(std::span<const uint8_t> bytes, const Page& first, const Codec& codec,
                                       OggLength& failure) {
  Page page = first;
  int packets = 0;
  while (true) {
    if (page.serial != first.serial || (page.offset != first.offset && (page.flags & kFirstPageFlag))) {
      failure = Unsupported("several streams in one file");
      return std::nullopt;
    }
    packets += PacketsEnding(page);
    const int audioPackets = packets - codec.headerPackets;
    if (audioPackets > 0 && page.granule != kNoGranule) {
      // A stream that starts at its first sample has decoded at most this much by here; a
      // larger granule is a stream cut from a longer one, counted from elsewhere.
      const int64_t most = (codec.opus ? audioPackets : audioPackets - 1) * codec.maxPacketSamples;
      if (page.granule <= most) return page;
      failure = Unsupported("a stream that starts past its first sample");
      return std::nullopt;
    }
    const size_t next = page.end;
    if (const PageStatus status = ReadPage(bytes, next, page, Check::kStructure); status != PageStatus::kOk) {
      failure = Damaged(audioPackets >= 0 ? "no audio after the headers: " + PageProblem(status, next)
                                          : "the headers end early: " + PageProblem(status, next));
      return std::nullopt;
    }
  }
}

// The last whole page of the stream that ends a packet, searched for from the end (a file
// cut short ends in part of a page; other bytes may follow the stream) down to `firstAudio`.
std::optional<Page> FindLastPage(std::span<const uint8_t> bytes, const Page& firstAudio, OggLength& failure) {
  Page page;
  for (size_t offset = bytes.size(); offset-- > firstAudio.offset;) {
    if (bytes[offset] != 'O' || ReadPage(bytes, offset, page) != PageStatus::kOk) continue;
    if (page.serial != firstAudio.serial) {
      failure = Unsupported("chained streams");
      return std::nullopt;
    }
    if (page.granule != kNoGranule) return page;
  }
  failure = Damaged("no whole page of audio passes its checksum");
  return std::nullopt;
}

// The size of the first packet on `page`; nothing when it does not end there.
std::optional<size_t> FirstPacketSize(const Page& page) {
  size_t size = 0;
  for (uint8_t value : page.lacing) {
    size += value;
    if (value < 255) return size;
  }
  return std::nullopt;
}

}  // namespace

OggLength ReadOggLength(std::span<const uint8_t> bytes) {
  Page first;
  const PageStatus status = ReadPage(bytes, 0, first);
  if (status == PageStatus::kEnd || status == PageStatus::kNoPage) return {};
  if (status != PageStatus::kOk) return Damaged(PageProblem(status, 0));
  if (!(first.flags & kFirstPageFlag)) return Damaged("the first page does not begin a stream");
  // The identification header is the first packet, alone on the first page.
  const auto packetSize = FirstPacketSize(first);
  if (!packetSize) return Damaged("identification header does not end on the first page");
  OggLength failure;
  const auto codec = ReadIdentification(first.body.first(*packetSize), failure);
  if (!codec) return failure;
  const auto audio = FindFirstAudioPage(bytes, first, *codec, failure);
  if (!audio) return failure;
  const auto last = FindLastPage(bytes, *audio, failure);
  if (!last) return failure;
  if (last->granule < 0) return Damaged("negative granule position at byte " + std::to_string(last->offset));
  const int64_t samples = std::max<int64_t>(0, last->granule - codec->preSkip);
  return {OggKind::kLength, static_cast<double>(samples) / codec->rate, {}};
}

}  // namespace koma::engine::media
