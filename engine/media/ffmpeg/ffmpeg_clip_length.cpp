// Clip length from the container: the demuxer reads the bytes through a custom AVIOContext.
// When the container states no duration (raw streams), the audio packets' durations are summed.
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/media/ffmpeg/ffmpeg_codecs.h"
#include "engine/media/ffmpeg/ffmpeg_handles.h"

namespace koma::engine::media::ffmpeg {
namespace {

// The bytes being demuxed and the read position; the AVIOContext's opaque pointer.
struct MemoryReader {
  // Borrowed from the caller's vector, not copied, so the bytes must stay put while the demuxer is
  // open.
  const uint8_t* data;
  size_t size;
  // Stays between 0 and size, which keeps the subtraction in ReadPacket from wrapping around.
  size_t position = 0;
};

// Hands over at most one buffer of bytes and moves the position on. The end has to be reported as
// AVERROR_EOF, not as a read of 0 bytes. With 100 bytes left and room for 65,536, it copies 100,
// and the next call reports the end.
int ReadPacket(void* opaque, uint8_t* buffer, int bufferSize) {
  auto* reader = static_cast<MemoryReader*>(opaque);
  const size_t left = reader->size - reader->position;
  if (left == 0) return AVERROR_EOF;
  const size_t n = std::min(left, static_cast<size_t>(bufferSize));
  std::memcpy(buffer, reader->data + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(opaque);
  int64_t base = 0;
  // AVSEEK_FORCE is a flag that may be added to whence, so it is masked off before comparing.
  // AVSEEK_SIZE asks for the total length and must not move the position.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return static_cast<int64_t>(reader->size);
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(reader->position); break;
    case SEEK_END: base = static_cast<int64_t>(reader->size); break;
    default: return AVERROR(EINVAL);
  }
  const int64_t target = base + offset;
  // A target equal to size is allowed, and the next read then reports the end. A refused seek
  // leaves the position as it was.
  if (target < 0 || target > static_cast<int64_t>(reader->size)) return AVERROR(EINVAL);
  reader->position = static_cast<size_t>(target);
  return target;
}

struct IoContextDeleter {
  void operator()(AVIOContext* io) const {
    // FFmpeg may replace the buffer while probing, so the context's current pointer is freed
    // rather than the one first allocated. avio_context_free does not release the buffer itself.
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

// Sums the durations of the audio stream's packets, for containers that state no length.
std::optional<double> SumPacketDurations(AVFormatContext* format, int streamIndex) {
  const AVRational timeBase = format->streams[streamIndex]->time_base;
  int64_t total = 0;
  PacketHandle packet(av_packet_alloc());
  if (!packet) return std::nullopt;
  while (av_read_frame(format, packet.get()) >= 0) {
    // Packets without a known duration add nothing. For example, 1,000 packets of 1,024 ticks at
    // 1/44100 make 1,024,000 ticks, about 23.2 seconds.
    if (packet->stream_index == streamIndex && packet->duration > 0) total += packet->duration;
    av_packet_unref(packet.get());
  }
  if (total <= 0) return std::nullopt;
  return static_cast<double>(total) * av_q2d(timeBase);
}

std::optional<double> Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

// Tries the audio stream's stated duration, then the container's, and last the packet sum, which
// has to read through all the data. The reader, io and format are declared in that order so that
// they are destroyed in reverse, the format going while what it reads through still exists.
std::optional<double> ClipLength(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.empty()) return Fail(error, "empty sound data");
  QuietLogging();
  MemoryReader reader{bytes.data(), bytes.size()};
  constexpr int kBufferSize = 64 * 1024;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
  if (!buffer) return Fail(error, "out of memory");
  std::unique_ptr<AVIOContext, IoContextDeleter> io(
      avio_alloc_context(buffer, kBufferSize, 0, &reader, &ReadPacket, nullptr, &Seek));
  // The context takes over the buffer only if it was created, so on failure it is freed by hand.
  if (!io) {
    av_free(buffer);
    return Fail(error, "out of memory");
  }
  AVFormatContext* raw = avformat_alloc_context();
  if (!raw) return Fail(error, "out of memory");
  raw->pb = io.get();
  // Marks pb as the caller's, so closing the format leaves it to io's deleter and it is not freed
  // twice.
  raw->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (int rc = OpenInputConfined(&raw, nullptr); rc < 0)
    return Fail(error, "not a sound file: " + AvErrorText(rc));  // frees raw
  FormatHandle format(raw);
  if (int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0)
    return Fail(error, "unreadable sound stream: " + AvErrorText(rc));
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return Fail(error, "no audio stream");

  const AVStream* audio = format->streams[stream];
  // Counted in ticks of the stream's time base: 441,000 at 1/44100 is 10 seconds.
  if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
    return static_cast<double>(audio->duration) * av_q2d(audio->time_base);
  // The container's duration is in units of AV_TIME_BASE, so 2,500,000 is 2.5 seconds. It may
  // cover other streams too, hence second choice.
  if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
    return static_cast<double>(format->duration) / AV_TIME_BASE;
  if (auto summed = SumPacketDurations(format.get(), stream)) return summed;
  return Fail(error, "sound stream of unknown length");
}

}  // namespace koma::engine::media::ffmpeg
