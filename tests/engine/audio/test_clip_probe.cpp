// Clip lengths remembered by path: answered from memory for the same bytes, measured again
// when the file's size or ends change, never kept for an empty path or a clip that cannot be
// measured.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/clip_probe.h"
#include "tests/engine/audio/audio_test_support.h"

namespace koma::engine {
namespace {

using testing::WavBytes;

// A PCM WAV whose data chunk's size field lies past its first 64 bytes (behind a padding
// chunk), so that a copy stating fewer samples keeps the size and both ends of the file.
std::vector<uint8_t> PaddedWav(double seconds) {
  auto wav = WavBytes(seconds);
  const std::vector<uint8_t> pad = {'J', 'U', 'N', 'K', 64, 0, 0, 0};
  wav.insert(wav.begin() + 12, pad.begin(), pad.end());
  wav.insert(wav.begin() + 20, 64, 0);
  const uint32_t riffSize = static_cast<uint32_t>(wav.size() - 8);
  std::memcpy(wav.data() + 4, &riffSize, 4);
  return wav;
}

// The same file stating `seconds` of data in its data chunk's size field.
std::vector<uint8_t> StatingSeconds(std::vector<uint8_t> wav, double seconds) {
  const size_t sizeField = 12 + 8 + 64 + 8 + 16 + 4;  // after RIFF, the pad, "fmt " and "data"
  const uint32_t dataSize = static_cast<uint32_t>(seconds * 8000) * 2;
  std::memcpy(wav.data() + sizeField, &dataSize, 4);
  return wav;
}

TEST(ClipLengthByPath, RemembersTheLengthOfTheSameBytes) {
  const auto wav = PaddedWav(2.0);
  const auto shorter = StatingSeconds(wav, 0.5);
  ASSERT_EQ(shorter.size(), wav.size());
  ASSERT_NEAR(*ProbeClipLength(wav), 2.0, 1e-3);
  ASSERT_NEAR(*ProbeClipLength(shorter), 0.5, 1e-3);  // each read afresh

  EXPECT_NEAR(*ProbeClipLength("Sound/Voice/remembered", wav), 2.0, 1e-3);
  // Same path, same size and ends: the length measured before, without reading the header.
  EXPECT_NEAR(*ProbeClipLength("Sound/Voice/remembered", shorter), 2.0, 1e-3);
  // Another path is measured on its own.
  EXPECT_NEAR(*ProbeClipLength("Sound/Voice/other", shorter), 0.5, 1e-3);
  // No path: nothing remembered.
  EXPECT_NEAR(*ProbeClipLength("", shorter), 0.5, 1e-3);
}

// Each change below keeps all but one of the size, the first bytes and the last bytes, and
// the length it states differs from the one remembered.
TEST(ClipLengthByPath, AChangedFileIsMeasuredAgain) {
  const std::string path = "Sound/BGM/changing";
  EXPECT_NEAR(*ProbeClipLength(path, WavBytes(1.0)), 1.0, 1e-3);
  // Another size.
  EXPECT_NEAR(*ProbeClipLength(path, WavBytes(3.0)), 3.0, 1e-3);
  // The same size, other first bytes: a header stating twice the sample rate.
  auto otherRate = WavBytes(3.0);
  const uint32_t rate = 16000, byteRate = 32000;
  std::memcpy(otherRate.data() + 24, &rate, 4);
  std::memcpy(otherRate.data() + 28, &byteRate, 4);
  EXPECT_NEAR(*ProbeClipLength(path, otherRate), 1.5, 1e-3);
  // The same size and first bytes, another last byte (and less data stated in between).
  const auto padded = PaddedWav(2.0);
  EXPECT_NEAR(*ProbeClipLength(path, padded), 2.0, 1e-3);
  auto shorter = StatingSeconds(padded, 0.5);
  shorter.back() ^= 0x55;
  EXPECT_NEAR(*ProbeClipLength(path, shorter), 0.5, 1e-3);
}

TEST(ClipLengthByPath, FailuresAreNotRemembered) {
  const std::string path = "Sound/SE/fixed";
  std::string error;
  EXPECT_FALSE(ProbeClipLength(path, {'n', 'o', 'p', 'e'}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_NEAR(*ProbeClipLength(path, WavBytes(0.25)), 0.25, 1e-3);
  EXPECT_FALSE(ProbeClipLength(path, {}, &error));  // empty bytes are never a clip
}

}  // namespace
}  // namespace koma::engine
