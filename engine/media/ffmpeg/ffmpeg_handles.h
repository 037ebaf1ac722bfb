// Internal to the media module: owning handles for FFmpeg's contexts, the opening of a clip's
// container and one of its streams' decoders, and FFmpeg error codes as text. No promises
// beyond this folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace koma::engine::media::ffmpeg {

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ScalerFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResamplerFreer {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

using FormatHandle = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecCloser>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFreer>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFreer>;
using ScalerHandle = std::unique_ptr<SwsContext, ScalerFreer>;
using ResamplerHandle = std::unique_ptr<SwrContext, ResamplerFreer>;

std::string AvErrorText(int code);

// Turns FFmpeg's own logging down to errors (stream timestamps of some clips warn a lot).
void QuietLogging();

// Opens the container and reads its stream parameters; null with the reason in `error`.
FormatHandle OpenContainer(const std::filesystem::path& file, std::string* error);

// avformat_open_input with only the demuxers of the clip kinds the player knows and only local
// files: a game folder's clip could otherwise be a playlist or a list of other files that makes
// FFmpeg open files outside the folder, or the network. Frees `*format` on failure, as
// avformat_open_input does.
int OpenInputConfined(AVFormatContext** format, const char* url);

// The first stream of `type` (its track 0); -1 when the container has none.
int FirstStreamOf(const AVFormatContext& format, AVMediaType type);
// The first video track that is a moving picture (not the cover picture of a sound file).
int FirstMovingPictureStream(const AVFormatContext& format);
// Seconds of the container's timeline at which the clip starts: where its first picture
// stands (or where the container starts when it has none). Both decoders count from here, so
// the first picture is shown at 0 and the sound keeps its place against it.
double ClipOrigin(const AVFormatContext& format);

// A decoder opened for the stream, on up to `threads` threads; null with the reason in `error`.
CodecHandle OpenDecoder(const AVStream& stream, int threads, std::string* error);

}  // namespace koma::engine::media::ffmpeg
