// A clip's sound: its first audio track (track 0) decoded whole and resampled to 16-bit PCM
// stereo at 44.1 kHz, as WAV bytes the engine's audio device loads like any sound clip. That
// is the format the SDL sound device plays, so loading the WAV there is a copy on the main
// thread (a 2-minute track: about 16 ms, against 220 ms when it has to convert from 48 kHz).
// A track that starts after the clip's start is led in with silence, so the sound stays in
// step with the pictures. The decoding is the media module's (media_codecs.h): without it no
// clip has sound, with the reason naming the module.
//
// AudioTrackLoader does this on a worker thread of its own when a clip opens, so that a long
// track never holds up the main thread; it is cancelled and joined when destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace koma::engine::video {

// The WAV bytes of the track; nothing, with the reason in `error`, when the media module is
// missing, the clip has no audio track, it cannot be decoded, or `stop` was requested.
std::optional<std::vector<uint8_t>> ExtractAudioTrackAsWav(const std::filesystem::path& file, std::stop_token stop,
                                                           std::string* error);

class AudioTrackLoader {
 public:
  explicit AudioTrackLoader(std::filesystem::path file);
  ~AudioTrackLoader();  // cancels the extraction and joins its thread
  AudioTrackLoader(const AudioTrackLoader&) = delete;
  AudioTrackLoader& operator=(const AudioTrackLoader&) = delete;

  // Whether the extraction has ended (with or without sound), waiting up to `timeout`.
  bool Wait(std::chrono::milliseconds timeout);
  // The WAV bytes once ended (moved out: later calls give nothing); nothing when the clip has
  // no sound, with the reason in `error`.
  std::optional<std::vector<uint8_t>> Take(std::string* error);

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::optional<std::vector<uint8_t>> wav_;
  std::string error_;
  std::jthread thread_;  // last: it is stopped and joined before the members it writes go
};

}  // namespace koma::engine::video
