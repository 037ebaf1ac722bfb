// The video decoder: demuxing and decoding on the worker thread, RGBA conversion with swscale,
// and the bounded frame queue between the worker and the main thread.
#include "engine/video/video_decoder.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "engine/video/ffmpeg_handles.h"

namespace koma::engine::video {
namespace {

int DecoderThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 4u));
}

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= VideoDecoder::kMaxSide && height <= VideoDecoder::kMaxSide;
}

}  // namespace

struct VideoDecoder::Impl {
  FormatHandle format;
  CodecHandle codec;
  int stream = -1;
  AVRational timeBase{1, 1};
  double origin = 0;         // ClipOrigin: timestamps count from here
  double frameDuration = 0;  // of a frame that states none
  double nextPts = 0;        // of a frame that states no timestamp
  double lastPts = 0;        // of the frame before
  PacketHandle packet{av_packet_alloc()};
  FrameHandle frame{av_frame_alloc()};
  ScalerHandle scaler;
  int scalerColorSpace = -1, scalerRange = -1;

  // The decoded picture in `frame` as an RGBA frame; nothing when it cannot be converted.
  std::optional<VideoFrame> Convert();
  void MatchColours(const AVFrame& picture);
};

void VideoDecoder::Impl::MatchColours(const AVFrame& picture) {
  const int space = picture.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
  const int fullRange = picture.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
  if (space == scalerColorSpace && fullRange == scalerRange) return;
  sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(space), fullRange, sws_getCoefficients(SWS_CS_DEFAULT),
                           1, 0, 1 << 16, 1 << 16);
  scalerColorSpace = space;
  scalerRange = fullRange;
}

std::optional<VideoFrame> VideoDecoder::Impl::Convert() {
  const AVFrame& picture = *frame;
  if (!SizeAllowed(picture.width, picture.height)) return std::nullopt;
  const auto format = static_cast<AVPixelFormat>(picture.format);
  SwsContext* previous = scaler.get();
  SwsContext* current = sws_getCachedContext(scaler.release(), picture.width, picture.height, format, picture.width,
                                             picture.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  scaler.reset(current);
  if (!current) return std::nullopt;
  if (current != previous) scalerColorSpace = scalerRange = -1;
  MatchColours(picture);

  VideoFrame out;
  out.width = picture.width;
  out.height = picture.height;
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
  out.opaque = !desc || !(desc->flags & AV_PIX_FMT_FLAG_ALPHA);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {out.width * 4, 0, 0, 0};
  if (sws_scale(current, picture.data, picture.linesize, 0, picture.height, planes, strides) <= 0) return std::nullopt;

  const int64_t stamp = picture.best_effort_timestamp;
  // Presentation order is the decoder's output order: a timestamp going back (or before the
  // clip's start) is held level.
  const double stated = stamp == AV_NOPTS_VALUE ? nextPts : stamp * av_q2d(timeBase) - origin;
  out.pts = std::max(stated, lastPts);
  lastPts = out.pts;
  out.duration = picture.pkt_duration > 0 ? picture.pkt_duration * av_q2d(timeBase) : frameDuration;
  nextPts = out.pts + out.duration;
  return out;
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (!impl->packet || !impl->frame) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  impl->format = OpenContainer(file, error);
  if (!impl->format) return nullptr;
  AVFormatContext& format = *impl->format;
  impl->stream = FirstMovingPictureStream(format);
  if (impl->stream < 0) {
    if (error) *error = file.string() + " has no video track";
    return nullptr;
  }
  AVStream& stream = *format.streams[impl->stream];
  if (!SizeAllowed(stream.codecpar->width, stream.codecpar->height)) {
    if (error)
      *error = file.string() + ": picture size " + std::to_string(stream.codecpar->width) + "x" +
               std::to_string(stream.codecpar->height) + " is outside 1.." + std::to_string(kMaxSide);
    return nullptr;
  }
  impl->codec = OpenDecoder(stream, DecoderThreads(), error);
  if (!impl->codec) {
    if (error) *error = file.string() + ": " + *error;
    return nullptr;
  }
  // Only the picture track is demuxed here; the sound has its own reader (audio_track.h).
  for (unsigned i = 0; i < format.nb_streams; ++i)
    if (static_cast<int>(i) != impl->stream) format.streams[i]->discard = AVDISCARD_ALL;

  impl->timeBase = stream.time_base;
  impl->origin = ClipOrigin(format);
  const double rate = av_q2d(av_guess_frame_rate(&format, &stream, nullptr));
  impl->frameDuration = rate > 0 ? 1 / rate : 1 / 30.0;

  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(impl)));
  VideoInfo& info = decoder->info_;
  info.width = stream.codecpar->width;
  info.height = stream.codecpar->height;
  info.frameRate = rate > 0 ? rate : 0;
  info.duration = format.duration > 0 ? format.duration / double(AV_TIME_BASE) : 0;
  info.tick = av_q2d(stream.time_base);
  info.hasAudio = FirstStreamOf(format, AVMEDIA_TYPE_AUDIO) >= 0;
  return decoder;
}

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::Start() {
  if (!worker_.joinable() && !ended_) worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void VideoDecoder::Run(std::stop_token stop) {
  Impl& d = *impl_;
  std::string error;
  // Hands every picture the decoder has ready to the queue; false when asked to stop.
  auto drain = [&] {
    while (avcodec_receive_frame(d.codec.get(), d.frame.get()) >= 0) {
      std::optional<VideoFrame> picture = d.Convert();
      av_frame_unref(d.frame.get());
      if (!picture) {
        error = "a picture could not be converted";
        return false;
      }
      if (!Push(std::move(*picture), stop)) return false;
    }
    return true;
  };
  bool going = true;
  while (going && !stop.stop_requested()) {
    const int r = av_read_frame(d.format.get(), d.packet.get());
    if (r < 0) {
      if (r != AVERROR_EOF) error = "reading stopped: " + AvErrorText(r);
      break;
    }
    // A damaged packet is skipped; the pictures after it still play.
    if (d.packet->stream_index == d.stream && avcodec_send_packet(d.codec.get(), d.packet.get()) >= 0) going = drain();
    av_packet_unref(d.packet.get());
  }
  if (going && !stop.stop_requested() && avcodec_send_packet(d.codec.get(), nullptr) >= 0) drain();
  EndDecoding(std::move(error));
}

bool VideoDecoder::Push(VideoFrame frame, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait(lock, stop, [&] { return queue_.size() < kQueueFrames; })) return false;
  queue_.push_back(std::move(frame));
  changed_.notify_all();
  return true;
}

void VideoDecoder::EndDecoding(std::string error) {
  std::lock_guard lock(mutex_);
  ended_ = true;
  error_ = std::move(error);
  changed_.notify_all();
}

std::optional<double> VideoDecoder::NextPts(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (wait.count() > 0) changed_.wait_for(lock, wait, [&] { return !queue_.empty() || ended_; });
  if (queue_.empty()) return std::nullopt;
  return queue_.front().pts;
}

VideoFrame VideoDecoder::Take() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return {};
  VideoFrame frame = std::move(queue_.front());
  queue_.pop_front();
  changed_.notify_all();
  return frame;
}

bool VideoDecoder::finished() {
  std::lock_guard lock(mutex_);
  return ended_ && queue_.empty();
}

std::string VideoDecoder::error() {
  std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace koma::engine::video
