// Shared by the audio tests: a WAV clip of a chosen length made in memory.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace koma::engine::testing {

// 16-bit mono PCM: a quiet 440 Hz tone of `seconds` at `rate` samples per second.
inline std::vector<uint8_t> WavBytes(double seconds, int rate = 8000) {
  const uint32_t samples = static_cast<uint32_t>(std::lround(seconds * rate));
  const uint32_t dataSize = samples * 2;
  std::vector<uint8_t> wav;
  wav.reserve(44 + dataSize);  // the header and the samples: no growth while they are written
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(s[i]));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    wav.push_back(static_cast<uint8_t>(v));
    wav.push_back(static_cast<uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + dataSize);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  text("data");
  u32(dataSize);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
  return wav;
}

}  // namespace koma::engine::testing
