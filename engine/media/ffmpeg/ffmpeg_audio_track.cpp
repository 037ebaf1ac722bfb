// A clip's sound track with FFmpeg: the first audio track decoded whole, resampled to 16-bit
// PCM stereo at 44.1 kHz and written as WAV.
#include <algorithm>
#include <limits>

#include "engine/media/ffmpeg/ffmpeg_codecs.h"
#include "engine/media/ffmpeg/ffmpeg_handles.h"
#include "engine/media/wav_file.h"

namespace koma::engine::media::ffmpeg {
namespace {

// A RIFF file states its sizes in 32 bits: the sound stops where they would overflow.
constexpr size_t kMaxWavDataBytes = std::numeric_limits<uint32_t>::max() - 64;

// Converts decoded frames to interleaved 16-bit samples as they come.
class PcmCollector {
 public:
  PcmCollector(SwrContext* resampler, int channels) : resampler_(resampler), channels_(channels) {}

  // Adds `count` input samples (null input drains the resampler); false on a failure or
  // when the sound has grown to what a WAV file can hold.
  bool Add(const uint8_t** input, int count) {
    const int room = swr_get_out_samples(resampler_, count);
    if (room <= 0) return true;
    const size_t old = samples.size();
    samples.resize(old + static_cast<size_t>(room) * channels_);
    auto* out = reinterpret_cast<uint8_t*>(samples.data() + old);
    const int got = swr_convert(resampler_, &out, room, input, count);
    samples.resize(old + static_cast<size_t>(std::max(got, 0)) * channels_);
    if (samples.size() * sizeof(int16_t) > kMaxWavDataBytes) {
      samples.resize(kMaxWavDataBytes / sizeof(int16_t) / channels_ * channels_);
      return false;
    }
    return got >= 0;
  }
  void AddSilence(double seconds, int sampleRate) {
    samples.resize(samples.size() + static_cast<size_t>(seconds * sampleRate) * channels_, 0);
  }

  std::vector<int16_t> samples;

 private:
  SwrContext* resampler_;
  int channels_;
};

ResamplerHandle MakeResampler(const AVCodecContext& codec, std::string* error) {
  AVChannelLayout in{};
  if (codec.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&in, codec.ch_layout.nb_channels);
  else av_channel_layout_copy(&in, &codec.ch_layout);
  AVChannelLayout out{};
  av_channel_layout_default(&out, kWavChannels);
  SwrContext* raw = nullptr;
  int r = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, kWavSampleRate, &in, codec.sample_fmt, codec.sample_rate,
                              0, nullptr);
  ResamplerHandle resampler(raw);
  // A mono track plays at its full level on both sides, as a mono clip would (the default
  // mix puts it 3 dB down).
  static constexpr double kMonoToBoth[kWavChannels] = {1.0, 1.0};
  if (r >= 0 && in.nb_channels == 1) r = swr_set_matrix(resampler.get(), kMonoToBoth, 1);
  if (r >= 0) r = swr_init(resampler.get());
  av_channel_layout_uninit(&in);
  av_channel_layout_uninit(&out);
  if (r < 0) {
    if (error) *error = "cannot convert the sound: " + AvErrorText(r);
    return nullptr;
  }
  return resampler;
}

// Seconds from the clip's start to the first sample of the track, for the lead-in silence.
double LeadIn(const AVFormatContext& format, const AVStream& stream, const AVFrame& frame) {
  const int64_t pts = frame.best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) return 0;
  return std::max(0.0, pts * av_q2d(stream.time_base) - ClipOrigin(format));
}

}  // namespace

std::optional<std::vector<uint8_t>> ExtractAudioTrackAsWav(const std::filesystem::path& file, std::stop_token stop,
                                                           std::string* error) {
  FormatHandle format = OpenContainer(file, error);
  if (!format) return std::nullopt;
  const int index = FirstStreamOf(*format, AVMEDIA_TYPE_AUDIO);
  if (index < 0) {
    if (error) *error = file.string() + " has no sound";
    return std::nullopt;
  }
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
  const AVStream& stream = *format->streams[index];
  CodecHandle codec = OpenDecoder(stream, 1, error);
  if (!codec) return std::nullopt;
  if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
    if (error) *error = file.string() + ": the sound states no sample rate or channels";
    return std::nullopt;
  }
  ResamplerHandle resampler = MakeResampler(*codec, error);
  if (!resampler) return std::nullopt;

  PcmCollector pcm(resampler.get(), kWavChannels);
  PacketHandle packet(av_packet_alloc());
  FrameHandle frame(av_frame_alloc());
  bool first = true, room = true;
  auto drain = [&] {
    while (room && avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
      if (first) pcm.AddSilence(LeadIn(*format, stream, *frame), kWavSampleRate);
      first = false;
      room = pcm.Add(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      av_frame_unref(frame.get());
    }
  };
  while (room && !stop.stop_requested() && av_read_frame(format.get(), packet.get()) >= 0) {
    // A damaged packet is skipped: the rest of the track still plays.
    if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) >= 0) drain();
    av_packet_unref(packet.get());
  }
  if (stop.stop_requested()) {
    if (error) *error = "cancelled";
    return std::nullopt;
  }
  avcodec_send_packet(codec.get(), nullptr);
  drain();
  if (room) pcm.Add(nullptr, 0);
  if (pcm.samples.empty()) {
    if (error) *error = file.string() + ": the sound track holds no samples that decode";
    return std::nullopt;
  }
  return MakeWav(pcm.samples, kWavChannels, kWavSampleRate);
}

}  // namespace koma::engine::media::ffmpeg
