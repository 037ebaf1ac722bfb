// Internal to the media module: the FFmpeg implementations of the media codecs
// (media_codecs.h states their contracts), gathered by the module's factory.
#pragma once

#include "engine/media/media_codecs.h"

namespace koma::engine::media::ffmpeg {

std::optional<double> ClipLength(const std::vector<uint8_t>& bytes, std::string* error);
std::unique_ptr<VideoStream> OpenVideo(const std::filesystem::path& file, std::string* error);
std::optional<std::vector<uint8_t>> ExtractAudioTrackAsWav(const std::filesystem::path& file, std::stop_token stop,
                                                           std::string* error);

}  // namespace koma::engine::media::ffmpeg
