// VideoPlayer: the playback clock, the hand-over of decoded frames to the texture, and the
// routing of the clip's sound to an audio source.
#include "engine/video/video_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "engine/video/audio_track.h"
#include "engine/video/video_components.h"
#include "engine/video/video_decoder.h"

namespace koma::engine {
namespace video {

// The player's output: takes each decoded frame's pixels as they are (no copy, no clearing
// on a size change) and knows from the picture format whether they are opaque.
class VideoTexture : public Texture {
 public:
  void Show(VideoFrame&& frame) { Assign(frame.width, frame.height, std::move(frame.rgba), frame.opaque ? 1 : -1); }
};

}  // namespace video

namespace {

// How long a waiting player waits for the decoder before going on without the frame: far
// beyond any decode time, so it only matters if the worker is stuck, and then nothing hangs.
constexpr std::chrono::milliseconds kLongestWait(5000);
constexpr std::chrono::milliseconds kNoWait(0);
// Timestamps are rounded to their tick (a millisecond in WebM: a 30 fps frame is stamped 33
// or 34 ms), so a frame is due once the clock is within a tick of its timestamp; coarser
// ticks are not trusted further than this, nor finer ones beyond the rounding of summed
// frame times.
constexpr double kMostTolerance = 0.002;
constexpr double kLeastTolerance = 1e-6;

}  // namespace

VideoPlayer::VideoPlayer() : texture_(std::make_shared<video::VideoTexture>()) {}

VideoPlayer::~VideoPlayer() = default;

std::shared_ptr<Texture> VideoPlayer::texture() const { return texture_; }

void VideoPlayer::ReleaseTexture() { texture_->Resize(0, 0); }

void VideoPlayer::Reflect(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("targetObject", targetObject);
  v.Field("playOnAwake", playOnAwake);
}

void VideoPlayer::ReportState(FieldVisitor& v) {
  std::string shownClip = clip;
  bool playing = isPlaying(), paused = paused_, ended = reachedEnd();
  double seconds = clock_;
  int shown = frame_, dropped = static_cast<int>(dropped_);
  std::vector<int> size = {texture_->width(), texture_->height()};
  v.Field("clip", shownClip);
  v.Field("playing", playing);
  v.Field("paused", paused);
  v.Field("reachedEnd", ended);
  v.Field("time", seconds);
  v.Field("frame", shown);
  v.Field("droppedFrames", dropped);
  v.Field("textureSize", size);
}

void VideoPlayer::Awake() { ShowOnTarget(); }

void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::ShowOnTarget() {
  GameObject* target = targetObject.empty() ? &gameObject() : scene().Find(targetObject);
  PictureLayer* layer = target ? target->GetComponent<PictureLayer>() : nullptr;
  MeshRenderer* mesh = target && !layer ? target->GetComponent<MeshRenderer>() : nullptr;
  if (layer) layer->SetTexture(texture_);
  if (mesh) mesh->SetMainTexture(texture_);
  // Without a named target the game may hand texture() to a renderer itself.
  if (!layer && !mesh && !targetObject.empty())
    std::fprintf(stderr, "koma: VideoPlayer on \"%s\": no picture layer or mesh on \"%s\" to show the clip\n",
                 gameObject().name().c_str(), targetObject.c_str());
}

void VideoPlayer::SetClip(const std::string& path) {
  Stop();
  clip = path;
}

void VideoPlayer::SetAudioSource(AudioSource* source) { audioSource_ = source; }

bool VideoPlayer::ShouldWait() const {
  switch (frameWait) {
    case FrameWait::kAlways: return true;
    case FrameWait::kNever: return false;
    case FrameWait::kAuto: break;
  }
  return dynamic_cast<const SilentAudioDevice*>(engine().audio()) != nullptr;
}

bool VideoPlayer::OwnsSound() const { return audioSource_ && sound_ && audioSource_->clipData() == sound_; }

void VideoPlayer::Play() {
  if (paused_) {
    paused_ = false;
    if (OwnsSound()) audioSource_->UnPause();
    return;
  }
  if (state_ == State::kStarting || state_ == State::kPlaying) return;
  Stop();
  Open();
}

void VideoPlayer::Open() {
  std::string refused;
  const auto file = engine().assets().Resolve(clip, AssetKind::kVideo, &refused);
  if (!file) {
    End(refused.empty() ? "no video clip \"" + clip + "\" in the game folder" : refused);
    return;
  }
  std::string why;
  decoder_ = video::VideoDecoder::Open(*file, &why);
  if (!decoder_) {
    End(why);
    return;
  }
  tolerance_ = std::clamp(decoder_->info().tick, kLeastTolerance, kMostTolerance);
  if (audioSource_ && decoder_->info().hasAudio) soundLoader_ = std::make_unique<video::AudioTrackLoader>(*file);
  decoder_->Start();
  state_ = State::kStarting;
}

void VideoPlayer::Pause() {
  if (paused_ || (state_ != State::kStarting && state_ != State::kPlaying)) return;
  paused_ = true;
  if (OwnsSound()) audioSource_->Pause();
}

void VideoPlayer::Stop() {
  Close();
  if (OwnsSound()) audioSource_->Stop();
  sound_.reset();
  state_ = State::kIdle;
  paused_ = false;
  endPending_ = false;
  clock_ = 0;
  frame_ = -1;
  shownUntil_ = 0;
  dropped_ = 0;
  error_.clear();
}

void VideoPlayer::Close() {
  decoder_.reset();
  soundLoader_.reset();
}

void VideoPlayer::End(std::string error) {
  Close();
  state_ = State::kEnded;
  paused_ = false;
  endPending_ = true;
  error_ = std::move(error);
  if (!error_.empty())
    std::fprintf(stderr, "koma: VideoPlayer on \"%s\": %s\n", gameObject().name().c_str(), error_.c_str());
}

void VideoPlayer::Update() {
  if (!paused_) {
    if (state_ == State::kStarting) {
      TryBegin();
    } else if (state_ == State::kPlaying) {
      clock_ += engine().time.deltaTime;
      ShowDueFrames();
    }
  }
  if (endPending_) {
    endPending_ = false;
    if (onEnd) onEnd(*this);
  }
}

void VideoPlayer::TryBegin() {
  const auto wait = ShouldWait() ? kLongestWait : kNoWait;
  if (!decoder_->NextPts(wait)) {
    if (decoder_->finished()) {
      const std::string why = decoder_->error();
      End("no picture of \"" + clip + "\" could be decoded" + (why.empty() ? "" : ": " + why));
    }
    return;
  }
  if (soundLoader_ && !soundLoader_->Wait(wait)) return;
  StartSound();
  video::VideoFrame first = decoder_->Take();
  frame_ = 0;
  shownUntil_ = first.pts + first.duration;
  texture_->Show(std::move(first));
  clock_ = 0;
  state_ = State::kPlaying;
}

void VideoPlayer::StartSound() {
  if (!soundLoader_) return;
  std::string why;
  auto wav = soundLoader_->Take(&why);
  soundLoader_.reset();
  AudioDevice* device = engine().audio();
  if (wav && device) sound_ = device->LoadClip(*wav, clip);
  if (!sound_) {
    std::fprintf(stderr, "koma: VideoPlayer on \"%s\": the sound of \"%s\" cannot be played: %s\n",
                 gameObject().name().c_str(), clip.c_str(), why.empty() ? "the device refused it" : why.c_str());
    return;
  }
  // The clip's sound plays once even on a looping source; the source keeps its own setting.
  const bool loop = audioSource_->loop();
  audioSource_->SetLoop(false);
  audioSource_->SetClip(sound_);
  audioSource_->Play();
  audioSource_->SetLoop(loop);
}

void VideoPlayer::ShowDueFrames() {
  const auto wait = ShouldWait() ? kLongestWait : kNoWait;
  std::optional<video::VideoFrame> due;
  while (auto pts = decoder_->NextPts(wait)) {
    if (*pts > clock_ + tolerance_) break;
    if (due) ++dropped_;
    due = decoder_->Take();
    ++frame_;
  }
  if (due) {
    shownUntil_ = due->pts + due->duration;
    texture_->Show(std::move(*due));
  }
  if (decoder_->finished() && clock_ + tolerance_ >= shownUntil_) End(decoder_->error());
}

void RegisterVideoComponents(Registry& registry) {
  registry.Register<VideoPlayer>(
      "Plays a video clip of the game folder into a picture layer or mesh, its sound through an audio source.");
}

}  // namespace koma::engine
