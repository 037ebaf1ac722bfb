// Clip length: the WAV and Ogg headers first, the media module's demuxer for everything else;
// lengths by path kept in one table for the process.
#include "engine/audio/clip_probe.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "engine/media/ogg_length.h"
#include "engine/media/wav_file.h"

namespace koma::engine {
namespace {

std::optional<double> Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

// How much of each end of a clip a remembered length is checked against.
constexpr size_t kEndBytes = 64;

// What a remembered length was measured on: the size and both ends of the bytes.
struct Fingerprint {
  size_t size = 0;
  std::array<uint8_t, 2 * kEndBytes> ends{};

  explicit Fingerprint(const std::vector<uint8_t>& bytes) : size(bytes.size()) {
    const size_t n = std::min(kEndBytes, bytes.size());
    std::copy_n(bytes.begin(), n, ends.begin());
    std::copy_n(bytes.end() - static_cast<ptrdiff_t>(n), n, ends.begin() + kEndBytes);
  }
  bool operator==(const Fingerprint&) const = default;
};

struct KnownLength {
  Fingerprint fingerprint;
  double seconds;
};

// Lengths by path, shared by every device of the process.
class LengthTable {
 public:
  std::optional<double> Find(std::string_view path, const Fingerprint& fingerprint) const {
    std::lock_guard lock(mutex_);
    auto it = lengths_.find(path);
    if (it == lengths_.end() || !(it->second.fingerprint == fingerprint)) return std::nullopt;
    return it->second.seconds;
  }
  void Remember(std::string_view path, const Fingerprint& fingerprint, double seconds) {
    std::lock_guard lock(mutex_);
    lengths_.insert_or_assign(std::string(path), KnownLength{fingerprint, seconds});
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, KnownLength, std::less<>> lengths_;
};

LengthTable& Lengths() {
  static LengthTable table;
  return table;
}

}  // namespace

std::optional<double> ProbeClipLength(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.empty()) return Fail(error, "empty sound data");
  const media::WavHeader wav = media::ReadWavHeader(bytes);
  if (wav.kind == media::WavKind::kPcm) return wav.seconds;
  const media::OggLength ogg = wav.kind == media::WavKind::kNotWav ? media::ReadOggLength(bytes) : media::OggLength{};
  if (ogg.kind == media::OggKind::kLength) return ogg.seconds;
  std::string missing;
  // The demuxer also reads what the header reads leave out (compressed WAV, other codecs,
  // damage it forgives), so it has the last word whenever it is there.
  if (const media::MediaCodecs* codecs = media::SharedMediaCodecs(&missing)) {
    auto length = codecs->ClipLength(bytes, error);
    if (!length && ogg.kind == media::OggKind::kDamaged) return Fail(error, "damaged Ogg stream: " + ogg.problem);
    return length;
  }
  if (wav.kind == media::WavKind::kDamaged) return Fail(error, "damaged WAV: " + wav.problem);
  if (error) {
    *error = "length unknown: " + missing;
    if (ogg.kind == media::OggKind::kDamaged) *error += "; damaged Ogg stream: " + ogg.problem;
  }
  return 0.0;
}

std::optional<double> ProbeClipLength(std::string_view path, const std::vector<uint8_t>& bytes, std::string* error) {
  if (path.empty()) return ProbeClipLength(bytes, error);
  const Fingerprint fingerprint(bytes);
  if (auto known = Lengths().Find(path, fingerprint)) return known;
  std::string why;
  auto length = ProbeClipLength(bytes, &why);
  // A length of 0 with a reason is a guess made without the media module: not kept.
  if (length && why.empty()) Lengths().Remember(path, fingerprint, *length);
  if (error && !why.empty()) *error = std::move(why);
  return length;
}

}  // namespace koma::engine
