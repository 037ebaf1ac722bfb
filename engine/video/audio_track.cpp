// A clip's sound track through the media module, and the worker thread that extracts it.
#include "engine/video/audio_track.h"

#include <utility>

#include "engine/media/media_codecs.h"
#include "engine/media/media_module.h"
#include "engine/video/movie_file.h"

namespace koma::engine::video {

std::optional<std::vector<uint8_t>> ExtractAudioTrackAsWav(const std::filesystem::path& file, std::stop_token stop,
                                                           std::string* error) {
  // The file check comes first, so a refused path never reaches the codecs.
  if (!AcceptMovieFile(file, error)) return std::nullopt;
  std::string missing;
  const media::MediaCodecs* codecs = media::SharedMediaCodecs(&missing);
  if (!codecs) {
    if (error) *error = "no sound from " + file.string() + ": " + missing;
    return std::nullopt;
  }
  return codecs->ExtractAudioTrackAsWav(file, std::move(stop), error);
}

AudioTrackLoader::AudioTrackLoader(std::filesystem::path file)
    : thread_([this, file = std::move(file)](std::stop_token stop) {
        // The extraction runs without the lock, so Wait and Take are not held up by a long decode.
        // The results and done_ are then set under one lock, so whoever sees done_ also sees them.
        std::string error;
        auto wav = ExtractAudioTrackAsWav(file, stop, &error);
        std::lock_guard lock(mutex_);
        wav_ = std::move(wav);
        error_ = std::move(error);
        done_ = true;
        ended_.notify_all();
      }) {}

AudioTrackLoader::~AudioTrackLoader() = default;

// Returns at once if the extraction has already ended; a zero timeout simply polls.
bool AudioTrackLoader::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, timeout, [&] { return done_; });
}

// Before the end it returns nothing and leaves `error` untouched, so a caller must use Wait to
// tell "not yet" from "no sound".
std::optional<std::vector<uint8_t>> AudioTrackLoader::Take(std::string* error) {
  std::lock_guard lock(mutex_);
  if (!done_) return std::nullopt;
  if (error) *error = error_;
  // exchange leaves wav_ empty; a plain move would leave an optional that still claims to hold
  // bytes.
  return std::exchange(wav_, std::nullopt);
}

}  // namespace koma::engine::video
