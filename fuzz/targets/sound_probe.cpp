// Fuzz target: the WAV header reader, the Ogg length reader and the clip length probe on any
// bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/clip_probe.h"
#include "engine/media/ogg_length.h"
#include "engine/media/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  (void)koma::engine::media::ReadWavHeader(bytes);
  (void)koma::engine::media::ReadOggLength(bytes);
  std::string error;
  (void)koma::engine::ProbeClipLength(std::vector<uint8_t>(data, data + size), &error);
  return 0;
}
