// The video decoder: the worker thread that draws pictures from the media module's stream, and
// the bounded frame queue between the worker and the main thread.
#include "engine/video/video_decoder.h"

#include "engine/media/media_module.h"
#include "engine/video/movie_file.h"

namespace koma::engine::video {

// Only opens the stream; no picture is decoded into the queue until Start is called.
std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string* error) {
  if (!AcceptMovieFile(file, error)) return nullptr;
  std::string missing;
  const media::MediaCodecs* codecs = media::SharedMediaCodecs(&missing);
  if (!codecs) {
    if (error) *error = "cannot play " + file.string() + ": " + missing;
    return nullptr;
  }
  auto stream = codecs->OpenVideo(file, error);
  if (!stream) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(stream)));
}

VideoDecoder::VideoDecoder(std::unique_ptr<media::VideoStream> stream)
    : stream_(std::move(stream)), info_(stream_->info()) {}

VideoDecoder::~VideoDecoder() = default;

// Repeated calls do nothing: worker_ stays joinable even after Run has returned.
void VideoDecoder::Start() {
  if (!worker_.joinable() && !ended_) worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void VideoDecoder::Run(std::stop_token stop) {
  bool going = true;
  while (going) {
    std::optional<VideoFrame> picture = stream_->Next(stop);
    // Ends when the stream gives no more pictures or when Push gives up on a stop. Either way
    // EndDecoding runs, so nobody waits for a frame that won't come.
    going = picture && Push(std::move(*picture), stop);
  }
  EndDecoding(stream_->error());
}

bool VideoDecoder::Push(VideoFrame frame, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // A full queue blocks the worker until Take frees a place, which bounds the decoded frames held
  // in memory. The wait yields false only if a stop comes while the queue is still full; that
  // frame is dropped.
  if (!changed_.wait(lock, stop, [&] { return queue_.size() < kQueueFrames; })) return false;
  queue_.push_back(std::move(frame));
  changed_.notify_all();
  return true;
}

void VideoDecoder::EndDecoding(std::string error) {
  std::lock_guard lock(mutex_);
  ended_ = true;
  error_ = std::move(error);
  changed_.notify_all();
}

// Looks at the next frame without removing it. With a zero wait it never blocks for a frame;
// otherwise a pushed frame or the end of decoding wakes it early.
std::optional<double> VideoDecoder::NextPts(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (wait.count() > 0) changed_.wait_for(lock, wait, [&] { return !queue_.empty() || ended_; });
  if (queue_.empty()) return std::nullopt;
  return queue_.front().pts;
}

VideoFrame VideoDecoder::Take() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return {};
  VideoFrame frame = std::move(queue_.front());
  queue_.pop_front();
  // Wakes the worker if it is waiting in Push for a free place.
  changed_.notify_all();
  return frame;
}

bool VideoDecoder::finished() {
  std::lock_guard lock(mutex_);
  // Frames still queued after the decoding ended must be taken first, so the end of the clip isn't
  // cut off.
  return ended_ && queue_.empty();
}

std::string VideoDecoder::error() {
  std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace koma::engine::video
