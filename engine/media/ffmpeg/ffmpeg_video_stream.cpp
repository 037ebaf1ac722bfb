// A movie's pictures with FFmpeg: demuxing the picture track, decoding it and converting each
// picture to RGBA with swscale, one picture per call.
#include <algorithm>
#include <thread>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "engine/media/ffmpeg/ffmpeg_codecs.h"
#include "engine/media/ffmpeg/ffmpeg_handles.h"

namespace koma::engine::media::ffmpeg {
namespace {

int DecoderThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 4u));
}

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

class FfmpegVideoStream final : public VideoStream {
 public:
  FfmpegVideoStream(FormatHandle format, CodecHandle codec, int stream, VideoInfo info);

  const VideoInfo& info() const override { return info_; }
  std::optional<VideoFrame> Next(std::stop_token stop) override;
  const std::string& error() const override { return error_; }

  bool ready() const { return packet_ && frame_; }

 private:
  // The decoded picture in `frame_` as an RGBA frame; nothing when it cannot be converted.
  std::optional<VideoFrame> Convert();
  void MatchColours(const AVFrame& picture);
  std::optional<VideoFrame> Finish(std::string error);

  FormatHandle format_;
  CodecHandle codec_;
  int stream_ = -1;
  VideoInfo info_;
  AVRational timeBase_{1, 1};
  double origin_ = 0;         // ClipOrigin: timestamps count from here
  double frameDuration_ = 0;  // of a frame that states none
  double nextPts_ = 0;        // of a frame that states no timestamp
  double lastPts_ = 0;        // of the frame before
  PacketHandle packet_{av_packet_alloc()};
  FrameHandle frame_{av_frame_alloc()};
  ScalerHandle scaler_;
  int scalerColorSpace_ = -1, scalerRange_ = -1;
  bool draining_ = false;  // the whole track is read: the decoder gives what it holds
  bool ended_ = false;
  std::string error_;
};

FfmpegVideoStream::FfmpegVideoStream(FormatHandle format, CodecHandle codec, int stream, VideoInfo info)
    : format_(std::move(format)), codec_(std::move(codec)), stream_(stream), info_(info) {
  const AVStream& s = *format_->streams[stream_];
  timeBase_ = s.time_base;
  origin_ = ClipOrigin(*format_);
  frameDuration_ = info_.frameRate > 0 ? 1 / info_.frameRate : 1 / 30.0;
}

void FfmpegVideoStream::MatchColours(const AVFrame& picture) {
  const int space = picture.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
  const int fullRange = picture.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
  if (space == scalerColorSpace_ && fullRange == scalerRange_) return;
  sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(space), fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                           0, 1 << 16, 1 << 16);
  scalerColorSpace_ = space;
  scalerRange_ = fullRange;
}

std::optional<VideoFrame> FfmpegVideoStream::Convert() {
  const AVFrame& picture = *frame_;
  if (!SizeAllowed(picture.width, picture.height)) return std::nullopt;
  const auto format = static_cast<AVPixelFormat>(picture.format);
  SwsContext* previous = scaler_.get();
  SwsContext* current = sws_getCachedContext(scaler_.release(), picture.width, picture.height, format, picture.width,
                                             picture.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  scaler_.reset(current);
  if (!current) return std::nullopt;
  if (current != previous) scalerColorSpace_ = scalerRange_ = -1;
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
  const double stated = stamp == AV_NOPTS_VALUE ? nextPts_ : stamp * av_q2d(timeBase_) - origin_;
  out.pts = std::max(stated, lastPts_);
  lastPts_ = out.pts;
  out.duration = picture.pkt_duration > 0 ? picture.pkt_duration * av_q2d(timeBase_) : frameDuration_;
  nextPts_ = out.pts + out.duration;
  return out;
}

std::optional<VideoFrame> FfmpegVideoStream::Finish(std::string error) {
  ended_ = true;
  error_ = std::move(error);
  return std::nullopt;
}

std::optional<VideoFrame> FfmpegVideoStream::Next(std::stop_token stop) {
  while (!ended_ && !stop.stop_requested()) {
    // What the decoder holds comes first, so each packet is sent to an emptied decoder.
    if (avcodec_receive_frame(codec_.get(), frame_.get()) >= 0) {
      std::optional<VideoFrame> picture = Convert();
      av_frame_unref(frame_.get());
      if (!picture) return Finish("a picture could not be converted");
      return picture;
    }
    if (draining_) return Finish("");
    const int r = av_read_frame(format_.get(), packet_.get());
    if (r == AVERROR_EOF) {
      draining_ = true;
      if (avcodec_send_packet(codec_.get(), nullptr) < 0) return Finish("");
    } else if (r < 0) {
      return Finish("reading stopped: " + AvErrorText(r));
    } else {
      // A damaged packet is passed over; the pictures after it still play.
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_.get(), packet_.get());
      av_packet_unref(packet_.get());
    }
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<VideoStream> OpenVideo(const std::filesystem::path& file, std::string* error) {
  FormatHandle format = OpenContainer(file, error);
  if (!format) return nullptr;
  const int index = FirstMovingPictureStream(*format);
  if (index < 0) {
    if (error) *error = file.string() + " has no video track";
    return nullptr;
  }
  AVStream& stream = *format->streams[index];
  if (!SizeAllowed(stream.codecpar->width, stream.codecpar->height)) {
    if (error)
      *error = file.string() + ": picture size " + std::to_string(stream.codecpar->width) + "x" +
               std::to_string(stream.codecpar->height) + " is outside 1.." + std::to_string(kMaxPictureSide);
    return nullptr;
  }
  CodecHandle codec = OpenDecoder(stream, DecoderThreads(), error);
  if (!codec) {
    if (error) *error = file.string() + ": " + *error;
    return nullptr;
  }
  // Only the picture track is demuxed here; the sound has its own reader (ffmpeg_audio_track).
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;

  VideoInfo info;
  info.width = stream.codecpar->width;
  info.height = stream.codecpar->height;
  const double rate = av_q2d(av_guess_frame_rate(format.get(), &stream, nullptr));
  info.frameRate = rate > 0 ? rate : 0;
  info.duration = format->duration > 0 ? format->duration / double(AV_TIME_BASE) : 0;
  info.tick = av_q2d(stream.time_base);
  info.hasAudio = FirstStreamOf(*format, AVMEDIA_TYPE_AUDIO) >= 0;
  auto decoder = std::make_unique<FfmpegVideoStream>(std::move(format), std::move(codec), index, info);
  if (!decoder->ready()) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  return decoder;
}

}  // namespace koma::engine::media::ffmpeg
