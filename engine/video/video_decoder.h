// VideoDecoder: the pictures of a clip's first video track, decoded on a worker thread into a
// small queue of RGBA frames that the main thread takes in presentation order.
//
// Open reads the container and its stream parameters on the calling thread (a few
// milliseconds, once per clip) so a missing or damaged clip is known at once; Start begins
// decoding. The decoding itself is the media module's (media_codecs.h), loaded by the first
// Open of the process (some 40 ms more, to map FFmpeg's libraries): without it every clip is
// refused, with the reason naming the module. The worker decodes and converts each picture to
// RGBA and waits while the queue holds `kQueueFrames` frames, so it runs at most that far
// ahead. Timestamps are seconds from the clip's start.
//
// Threading: Open, Start and every query are for one thread (the main thread); the worker is
// stopped and joined by the destructor.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/media_codecs.h"

namespace koma::engine::video {

using media::VideoFrame;
using media::VideoInfo;

class VideoDecoder {
 public:
  static constexpr size_t kQueueFrames = 4;
  static constexpr int kMaxSide = media::kMaxPictureSide;  // larger pictures are refused before any decoding

  // Null, with the reason in `error`, when the media module is missing, or the file cannot be
  // opened, holds no video track, has no decoder or states a picture size outside 1..kMaxSide.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string* error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoInfo& info() const { return info_; }
  void Start();  // begins decoding on the worker thread (once)

  // The timestamp of the next frame, waiting up to `wait` for one to be decoded; nothing when
  // none is ready yet or none will come (see finished()).
  std::optional<double> NextPts(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // Takes the next frame out of the queue; call after NextPts gave its timestamp.
  VideoFrame Take();
  // Decoding has ended (end of the clip, or an error) and every frame has been taken.
  bool finished();
  // Why decoding stopped early; empty after a clean end of the clip.
  std::string error();

 private:
  explicit VideoDecoder(std::unique_ptr<media::VideoStream> stream);
  void Run(std::stop_token stop);
  // Called by the worker: waits for room and queues the frame; false when asked to stop.
  bool Push(VideoFrame frame, std::stop_token stop);
  void EndDecoding(std::string error);

  std::unique_ptr<media::VideoStream> stream_;  // used by the worker alone once started
  VideoInfo info_;
  std::mutex mutex_;
  std::condition_variable_any changed_;  // a frame was queued or taken, or decoding ended
  std::deque<VideoFrame> queue_;
  bool ended_ = false;
  std::string error_;
  std::jthread worker_;  // last: stopped and joined before the members it uses go
};

}  // namespace koma::engine::video
