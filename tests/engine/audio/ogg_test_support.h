// Shared by the Ogg tests: clips encoded by the ffmpeg command-line tool, and a small page
// walker of the tests' own to cut, edit and re-seal the pages of a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace koma::engine::testing {

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sine tone of `seconds` at `rate` samples per second, encoded with `codecOptions` into
// `file` (its extension picks the container); empty, with a test failure, when ffmpeg fails.
inline std::vector<uint8_t> EncodeTone(const std::filesystem::path& file, double seconds, int rate,
                                       const std::string& codecOptions) {
  const std::string command =
      "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
      ":sample_rate=" + std::to_string(rate) + " " + codecOptions + " \"" + file.string() + "\"";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "ffmpeg failed: " << command;
    return {};
  }
  return ReadFileBytes(file);
}

struct OggPageSpan {
  size_t offset = 0, size = 0;
};

// The pages of a well-formed Ogg file, front to back.
inline std::vector<OggPageSpan> OggPages(const std::vector<uint8_t>& bytes) {
  std::vector<OggPageSpan> pages;
  size_t offset = 0;
  while (offset + 27 <= bytes.size()) {
    const size_t segments = bytes[offset + 26];
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += bytes[offset + 27 + i];
    pages.push_back({offset, size});
    offset += size;
  }
  return pages;
}

// The granule position field of the page at `offset`.
inline int64_t OggGranule(const std::vector<uint8_t>& bytes, size_t offset) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[offset + 6 + i];
  return static_cast<int64_t>(value);
}

inline void SetOggGranule(std::vector<uint8_t>& bytes, size_t offset, int64_t granule) {
  for (int i = 0; i < 8; ++i) bytes[offset + 6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
}

// Writes the page's checksum after an edit (bit by bit, as the format defines it).
inline void ResealOggPage(std::vector<uint8_t>& bytes, const OggPageSpan& page) {
  for (int i = 0; i < 4; ++i) bytes[page.offset + 22 + i] = 0;
  uint32_t crc = 0;
  for (size_t i = 0; i < page.size; ++i) {
    crc ^= static_cast<uint32_t>(bytes[page.offset + i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) bytes[page.offset + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

}  // namespace koma::engine::testing
