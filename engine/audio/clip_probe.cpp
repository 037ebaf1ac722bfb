// Clip length: the WAV header first, the media module's demuxer for everything else.
#include "engine/audio/clip_probe.h"

#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "engine/media/wav_file.h"

namespace koma::engine {
namespace {

std::optional<double> Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

std::optional<double> ProbeClipLength(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.empty()) return Fail(error, "empty sound data");
  const media::WavHeader wav = media::ReadWavHeader(bytes);
  if (wav.kind == media::WavKind::kPcm) return wav.seconds;
  std::string missing;
  // The demuxer also reads what the header read leaves out (compressed WAV, headers it
  // forgives), so it has the last word whenever it is there.
  if (const media::MediaCodecs* codecs = media::SharedMediaCodecs(&missing)) return codecs->ClipLength(bytes, error);
  if (wav.kind == media::WavKind::kDamaged) return Fail(error, "damaged WAV: " + wav.problem);
  if (error) *error = "length unknown: " + missing;
  return 0.0;
}

}  // namespace koma::engine
