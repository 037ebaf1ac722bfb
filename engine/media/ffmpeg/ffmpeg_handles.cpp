// Opening clips and decoders with FFmpeg, shared by the module's readers.
#include "engine/media/ffmpeg/ffmpeg_handles.h"

#include <mutex>

namespace koma::engine::media::ffmpeg {

std::string AvErrorText(int code) {
  // Zeroed first, so the result is a terminated string whatever av_strerror manages to write; for
  // a code it doesn't know it writes a generic text.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

void QuietLogging() {
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
}

// Both limits travel as options of the open call, so they apply before any demuxer is chosen or
// any byte is read.
int OpenInputConfined(AVFormatContext** format, const char* url) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", "mov,matroska,webm,ogg,wav,mp3,flac", 0);
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const int result = avformat_open_input(format, url, nullptr, &options);
  // avformat_open_input leaves the entries it did not consume in the dictionary, so it is freed on
  // success and failure alike.
  av_dict_free(&options);
  return result;
}

FormatHandle OpenContainer(const std::filesystem::path& file, std::string* error) {
  QuietLogging();
  AVFormatContext* raw = nullptr;
  // The "file:" prefix keeps a name with a colon in it from being taken for another protocol.
  const std::string url = "file:" + file.string();
  // On failure there is nothing to close: the call has freed the context, and no handle owns it
  // yet.
  if (int r = OpenInputConfined(&raw, url.c_str()); r < 0) {
    if (error) *error = "cannot open " + file.string() + ": " + AvErrorText(r);
    return nullptr;
  }
  FormatHandle format(raw);
  // Some containers state too little in their headers, so this reads ahead into the packets to
  // fill in the stream parameters. From here on, the handle closes the file on an early return.
  if (int r = avformat_find_stream_info(format.get(), nullptr); r < 0) {
    if (error) *error = "cannot read the streams of " + file.string() + ": " + AvErrorText(r);
    return nullptr;
  }
  return format;
}

int FirstStreamOf(const AVFormatContext& format, AVMediaType type) {
  for (unsigned i = 0; i < format.nb_streams; ++i)
    if (format.streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
  return -1;
}

int FirstMovingPictureStream(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream& s = *format.streams[i];
    // The cover art of a sound file is listed as a video stream too, told apart only by its
    // attached-picture flag.
    if (s.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s.disposition & AV_DISPOSITION_ATTACHED_PIC))
      return static_cast<int>(i);
  }
  return -1;
}

double ClipOrigin(const AVFormatContext& format) {
  const int picture = FirstMovingPictureStream(format);
  if (picture >= 0) {
    const AVStream& s = *format.streams[picture];
    // A stream counts in its own time base: a start of 500 at 1/1000 gives 0.5 s.
    if (s.start_time != AV_NOPTS_VALUE) return s.start_time * av_q2d(s.time_base);
  }
  // Reached without a moving picture, or when its stream states no start. The container counts in
  // microseconds, so 1500000 gives 1.5 s; with no start stated, the origin is 0.
  return format.start_time == AV_NOPTS_VALUE ? 0 : format.start_time / double(AV_TIME_BASE);
}

CodecHandle OpenDecoder(const AVStream& stream, int threads, std::string* error) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) {
    if (error) *error = std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
    return nullptr;
  }
  CodecHandle context(avcodec_alloc_context3(codec));
  if (!context) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  int r = avcodec_parameters_to_context(context.get(), stream.codecpar);
  if (r >= 0) {
    // The thread count and time base have to be set before avcodec_open2, which sets up the
    // decoder from them.
    context->thread_count = threads;
    context->pkt_timebase = stream.time_base;
    r = avcodec_open2(context.get(), codec, nullptr);
  }
  // Holds the first failure of either step, copying the parameters or opening; the handle frees
  // the context on return.
  if (r < 0) {
    if (error) *error = std::string("cannot open the ") + codec->name + " decoder: " + AvErrorText(r);
    return nullptr;
  }
  return context;
}

}  // namespace koma::engine::media::ffmpeg
