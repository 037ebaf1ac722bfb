// WAV headers written and read by hand: little-endian fields at fixed offsets of RIFF chunks.
#include "engine/media/wav_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace koma::engine::media {
namespace {

// Builds 16-bit PCM WAV bytes in memory, and works out the playing time of a PCM or floating-point
// WAV from its chunk headers without looking at a sample. The reader walks the chunks until it
// holds both a format and a data size, in either order, then judges the format and divides the
// size by the block size and the rate. The small byte readers check no bounds, so their callers
// compare sizes first.
constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
// WAVE_FORMAT_EXTENSIBLE names its samples by a GUID whose first two bytes are a plain format
// code when it ends in these fourteen.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// The upper half is widened before the shift: as a promoted int, 0x8000 and above would run into
// the sign bit.
uint32_t U32(std::span<const uint8_t> b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }
bool IsTag(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }

struct SampleFormat {
  uint16_t code = 0;  // kFormatPcm, kFormatFloat or a compressed format
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;  // bytes of one sample of every channel
};

// The format chunk's fields, an extensible format reduced to the code it carries (0 when it
// carries none).
std::optional<SampleFormat> ReadFormat(std::span<const uint8_t> chunk) {
  if (chunk.size() < 16) return std::nullopt;
  SampleFormat f{U16(chunk, 0), U16(chunk, 2), U32(chunk, 4), U16(chunk, 12)};
  if (f.code == kFormatExtensible) {
    // The tail fills bytes 26 to 39, so the size test has to come first to keep the comparison
    // inside the chunk.
    const bool plain = chunk.size() >= 40 && std::memcmp(chunk.data() + 26, kSubFormatTail, 14) == 0;
    f.code = plain ? U16(chunk, 24) : 0;
  }
  return f;
}

WavHeader Damaged(std::string problem) { return {WavKind::kDamaged, 0, std::move(problem)}; }

}  // namespace

std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int sampleRate) {
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  // The 44 bytes are 12 of RIFF header, 24 of format chunk and 8 of data chunk header.
  std::vector<uint8_t> wav(44 + static_cast<size_t>(dataSize));
  uint8_t* out = wav.data();
  auto text = [&](const char* s) {
    std::memcpy(out, s, 4);
    out += 4;
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<uint8_t>(v >> (8 * i));
  };
  auto u16 = [&](uint32_t v) {
    *out++ = static_cast<uint8_t>(v);
    *out++ = static_cast<uint8_t>(v >> 8);
  };
  text("RIFF");
  // Leaves out the RIFF tag and this size field itself: 44 + dataSize - 8.
  u32(36 + dataSize);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(kFormatPcm);
  u16(static_cast<uint32_t>(channels));
  u32(static_cast<uint32_t>(sampleRate));
  // Bytes per second, then bytes per block: stereo at 48000 Hz gives 192000 and 4.
  u32(static_cast<uint32_t>(sampleRate) * channels * 2);
  u16(static_cast<uint32_t>(channels) * 2);
  u16(16);
  text("data");
  u32(dataSize);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return wav;
}

WavHeader ReadWavHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !IsTag(bytes, 0, "RIFF") || !IsTag(bytes, 8, "WAVE")) return {};
  std::optional<SampleFormat> format;
  std::optional<uint64_t> dataBytes;
  size_t at = 12;
  while (at + 8 <= bytes.size() && !(format && dataBytes)) {
    const uint32_t stated = U32(bytes, at + 4);
    const size_t body = at + 8;
    const size_t present = std::min<size_t>(stated, bytes.size() - body);
    if (IsTag(bytes, at, "fmt ")) {
      if (present < stated) return Damaged("the format chunk is cut short");
      format = ReadFormat(bytes.subspan(body, present));
      if (!format) return Damaged("the format chunk is too short");
    } else if (IsTag(bytes, at, "data")) {
      dataBytes = present;
    }
    // Steps by the stated size, not the bytes present, plus a pad byte after an odd size: 5 steps
    // 6.
    at = body + stated + (stated & 1);
  }
  if (!format) return Damaged("no format chunk");
  if (!dataBytes) return Damaged("no data chunk");
  // Tested before the zero checks, so a compressed WAV with a block size of 0 still counts as
  // another codec, not as damaged. An extensible format reduced to code 0 ends here too.
  if (format->code != kFormatPcm && format->code != kFormatFloat) return {WavKind::kOtherCodec, 0, {}};
  if (format->channels == 0 || format->rate == 0 || format->blockAlign == 0)
    return Damaged("the format states no channels, sample rate or block size");
  // Integer division drops a partial block: 10 bytes in blocks of 4 are 2 sample frames.
  const uint64_t sampleFrames = *dataBytes / format->blockAlign;
  return {WavKind::kPcm, static_cast<double>(sampleFrames) / format->rate, {}};
}

}  // namespace koma::engine::media
