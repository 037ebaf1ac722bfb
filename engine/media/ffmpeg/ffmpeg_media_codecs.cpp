// The media module's entry point: the FFmpeg codecs behind the engine's media interface, handed
// out by the one exported factory.
#include <type_traits>

#include "engine/media/ffmpeg/ffmpeg_codecs.h"

namespace koma::engine::media::ffmpeg {
namespace {

class FfmpegMediaCodecs final : public MediaCodecs {
 public:
  std::optional<double> ClipLength(const std::vector<uint8_t>& bytes, std::string* error) const override {
    return ffmpeg::ClipLength(bytes, error);
  }
  std::unique_ptr<VideoStream> OpenVideo(const std::filesystem::path& file, std::string* error) const override {
    return ffmpeg::OpenVideo(file, error);
  }
  std::optional<std::vector<uint8_t>> ExtractAudioTrackAsWav(const std::filesystem::path& file, std::stop_token stop,
                                                             std::string* error) const override {
    return ffmpeg::ExtractAudioTrackAsWav(file, std::move(stop), error);
  }
};

}  // namespace
}  // namespace koma::engine::media::ffmpeg

// Looked up by the engine under kMediaCodecsFactoryName and called as a MediaCodecsFactory.
extern "C" __attribute__((visibility("default"))) const koma::engine::media::MediaCodecs* koma_media_codecs(
    int interfaceVersion) {
  static const koma::engine::media::ffmpeg::FfmpegMediaCodecs codecs;
  return interfaceVersion == koma::engine::media::kMediaInterfaceVersion ? &codecs : nullptr;
}

// The type the engine calls it as.
static_assert(std::is_same_v<decltype(&koma_media_codecs), koma::engine::media::MediaCodecsFactory>);
