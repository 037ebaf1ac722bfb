// VideoDecoder: the pictures of a clip's first video track, decoded on a worker thread into a
// small queue of RGBA frames that the main thread takes in presentation order.
//
// Open reads the container and its stream parameters on the calling thread (a few
// milliseconds, once per clip) so a missing or damaged clip is known at once; Start begins
// decoding. The worker converts each picture to RGBA (swscale, honouring the stream's colour
// matrix and range) and waits while the queue holds `kQueueFrames` frames, so it runs at most
// that far ahead. Timestamps are seconds from the clip's start.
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

namespace koma::engine::video {

struct VideoFrame {
  double pts = 0;       // seconds from the clip's start at which it is shown
  double duration = 0;  // seconds it stands
  int width = 0, height = 0;
  bool opaque = true;   // the picture format has no alpha
  std::vector<uint8_t> rgba;  // width × height × 4, rows top to bottom
};

struct VideoInfo {
  int width = 0, height = 0;
  double frameRate = 0;   // frames per second the stream states (0 when unknown)
  double duration = 0;    // seconds the container states (0 when unknown)
  double tick = 0;        // the resolution of the timestamps, seconds (1 ms in WebM)
  bool hasAudio = false;  // the clip has an audio track
};

class VideoDecoder {
 public:
  static constexpr size_t kQueueFrames = 4;
  static constexpr int kMaxSide = 4096;  // larger pictures are refused before any decoding

  // Null, with the reason in `error`, when the file cannot be opened, holds no video track,
  // has no decoder or states a picture size outside 1..kMaxSide.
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
  struct Impl;  // the FFmpeg state, used by the worker alone once started
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  void Run(std::stop_token stop);
  // Called by the worker: waits for room and queues the frame; false when asked to stop.
  bool Push(VideoFrame frame, std::stop_token stop);
  void EndDecoding(std::string error);

  std::unique_ptr<Impl> impl_;
  VideoInfo info_;
  std::mutex mutex_;
  std::condition_variable_any changed_;  // a frame was queued or taken, or decoding ended
  std::deque<VideoFrame> queue_;
  bool ended_ = false;
  std::string error_;
  std::jthread worker_;  // last: stopped and joined before the members it uses go
};

}  // namespace koma::engine::video
