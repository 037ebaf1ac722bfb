// The media codecs: what needs a container and codec library (FFmpeg) — a sound clip's length,
// the pictures of a movie, a movie's sound track as WAV — behind one small interface, so that
// the engine links none of it. The koma_media module (engine/media/ffmpeg) implements it; the
// engine loads that module the first time a movie opens or a clip's length needs probing
// (media_module.h).
//
// The module and the engine are built together from this header: the factory refuses any
// other kMediaInterfaceVersion, so a stale module is reported rather than called.
//
// Ownership and threading: the codecs object lives as long as the process; every method may
// be called from any thread. A VideoStream is used by one thread at a time (the decoder's
// worker) and is destroyed before the process ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace koma::engine::media {

// Raised whenever a declaration below changes.
inline constexpr int kMediaInterfaceVersion = 1;

// The largest picture side a movie may have: larger ones are refused before any decoding.
inline constexpr int kMaxPictureSide = 4096;

// A movie's sound comes as 16-bit PCM WAV in the format the SDL sound device plays.
inline constexpr int kWavSampleRate = 44100;
inline constexpr int kWavChannels = 2;

struct VideoFrame {
  double pts = 0;       // seconds from the clip's start at which it is shown
  double duration = 0;  // seconds it stands
  int width = 0, height = 0;
  bool opaque = true;         // the picture format has no alpha
  std::vector<uint8_t> rgba;  // width × height × 4, rows top to bottom
};

struct VideoInfo {
  int width = 0, height = 0;
  double frameRate = 0;   // frames per second the stream states (0 when unknown)
  double duration = 0;    // seconds the container states (0 when unknown)
  double tick = 0;        // the resolution of the timestamps, seconds (1 ms in WebM)
  bool hasAudio = false;  // the clip has an audio track
};

// The pictures of a clip's first moving-picture track, decoded one by one in presentation
// order and converted to RGBA (honouring the stream's colour matrix and range). Timestamps
// count from the clip's start. A damaged packet is passed over.
class VideoStream {
 public:
  virtual ~VideoStream() = default;
  virtual const VideoInfo& info() const = 0;
  // The next picture; nothing at the end of the clip, once `stop` is requested, or when
  // decoding has to stop (error() then says why).
  virtual std::optional<VideoFrame> Next(std::stop_token stop) = 0;
  // Why decoding stopped early; empty after a clean end of the clip.
  virtual const std::string& error() const = 0;
};

class MediaCodecs {
 public:
  // Seconds of audio in an encoded sound clip; nothing when the bytes hold no audio stream
  // that can be read, with the reason in `error` when given.
  virtual std::optional<double> ClipLength(const std::vector<uint8_t>& bytes, std::string* error) const = 0;
  // Opens a movie's container and its picture decoder; null, with the reason (naming the
  // file) in `error`, when it cannot be opened, holds no moving picture, has no decoder or
  // states a picture size outside 1..kMaxPictureSide.
  virtual std::unique_ptr<VideoStream> OpenVideo(const std::filesystem::path& file, std::string* error) const = 0;
  // The clip's first audio track decoded whole to kWavChannels × 16 bits at kWavSampleRate,
  // led in with silence when it starts after the pictures; nothing, with the reason in
  // `error`, when the clip has no sound, it cannot be decoded, or `stop` was requested.
  virtual std::optional<std::vector<uint8_t>> ExtractAudioTrackAsWav(const std::filesystem::path& file,
                                                                     std::stop_token stop,
                                                                     std::string* error) const = 0;

 protected:
  ~MediaCodecs() = default;  // owned by the module
};

// The one symbol the module exports: its codecs, or null when built for another interface.
using MediaCodecsFactory = const MediaCodecs* (*)(int interfaceVersion);
inline constexpr const char* kMediaCodecsFactoryName = "koma_media_codecs";

}  // namespace koma::engine::media
