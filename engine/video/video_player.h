// VideoPlayer: plays a clip of the game folder into a texture that a picture layer or a mesh
// of the scene shows, with the clip's sound played by an audio source of the scene.
//
// Scene-file fields: clip (asset path without extension, a video asset: .mp4, .webm, .mkv,
// .ogv), targetObject (path of the object whose PictureLayer or MeshRenderer shows the frames;
// empty: this object), playOnAwake (plays each time the component becomes active and enabled).
//
// Playback. Play opens the clip at once, on the calling thread (a few milliseconds): a clip
// that is missing, outside the game folder or cannot be decoded ends at once: the end flag is
// set in Play, the reason is in error() and on stderr, and onEnd runs at the next Update.
// Pictures are decoded on a worker thread (VideoDecoder), the sound track on another
// (AudioTrackLoader). Playback begins in the first Update in which the first picture and the
// sound are both ready: that picture is shown, the sound starts on the audio source,
// isPlaying() turns true and the playback time is 0. Each later Update adds the frame's
// scaled time and shows the last frame whose timestamp the playback time has reached, to
// within the timestamps' rounding (frames passed over count as dropped). The clip ends when
// its last frame has stood its duration: isPlaying() turns false, reachedEnd() true, the
// playback time stays where it ended and onEnd runs once. Stop ends playback and puts the
// time back to 0 (no onEnd); OnDisable stops too. While paused, isPlaying() is false.
//
// Waiting for the decoder. When the engine's sound runs on the silent device (headless runs,
// unit tests), game time is the only clock: each Update then waits for the frames it needs
// (and the start for the sound), so runs repeat exactly. With a sound card time is real and
// the main thread never waits: a frame not decoded in time is shown late or passed over.
// `frameWait` overrides the choice.
//
// Sound. SetAudioSource routes the first audio track to an audio source of the same scene
// (which must outlive the player or be unset), from the next Play on: the track is decoded
// whole to 16-bit PCM and loaded through the engine's audio device as that source's clip,
// played once at the source's volume. Pause, resume and Stop act on it while it still holds
// the clip's sound.
//
// Main thread only, like every component; the worker threads are joined when playback stops.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace koma::engine {

class AudioSource;
struct AudioClipData;
class Texture;

namespace video {
class AudioTrackLoader;
class VideoDecoder;
class VideoTexture;
}  // namespace video

class VideoPlayer : public Component {
  KOMA_COMPONENT(VideoPlayer)

 public:
  enum class FrameWait {
    kAuto,    // wait when the engine's sound is the silent device (the frame clock is all)
    kAlways,  // always wait for the frames due (deterministic)
    kNever,   // never wait (real time: late frames are shown late or passed over)
  };

  std::string clip;
  std::string targetObject;
  bool playOnAwake = false;
  FrameWait frameWait = FrameWait::kAuto;
  // Runs once when a clip ends by itself, or when it cannot be played, from Update.
  std::function<void(VideoPlayer&)> onEnd;

  VideoPlayer();
  ~VideoPlayer() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(FieldVisitor& v) override;
  void ReportState(FieldVisitor& v) override;

  // Changes the clip; what plays stops.
  void SetClip(const std::string& path);
  // Starts the clip from its beginning; resumes when paused; does nothing while playing.
  void Play();
  void Pause();
  void Stop();

  void SetAudioSource(AudioSource* source);  // null: the clip plays without sound
  AudioSource* audioSource() const { return audioSource_; }

  bool isPlaying() const { return state_ == State::kPlaying && !paused_; }
  bool isPaused() const { return paused_; }
  bool reachedEnd() const { return state_ == State::kEnded; }
  double time() const { return clock_; }  // playback seconds
  int frame() const { return frame_; }    // index of the frame shown; -1 before the first
  long droppedFrames() const { return dropped_; }
  const std::string& error() const { return error_; }  // why the last clip could not play

  // The texture the frames go to, at the clip's picture size from its first frame on.
  std::shared_ptr<Texture> texture() const;
  // Drops the texture's pixels (it draws nothing until the next frame is shown).
  void ReleaseTexture();

 private:
  enum class State { kIdle, kStarting, kPlaying, kEnded };

  void ShowOnTarget();
  bool ShouldWait() const;
  void Open();
  void TryBegin();  // kStarting: begins when the first frame and the sound are ready
  void StartSound();
  void ShowDueFrames();
  void End(std::string error);
  void Close();  // joins the workers and drops what is queued
  bool OwnsSound() const;

  State state_ = State::kIdle;
  bool paused_ = false;
  bool endPending_ = false;  // onEnd is due at the next Update
  double clock_ = 0;
  int frame_ = -1;
  double shownUntil_ = 0;  // when the frame shown has stood its duration
  double tolerance_ = 0;   // how near the clock must come to a timestamp
  long dropped_ = 0;
  std::string error_;

  std::shared_ptr<video::VideoTexture> texture_;
  std::unique_ptr<video::VideoDecoder> decoder_;
  std::unique_ptr<video::AudioTrackLoader> soundLoader_;
  AudioSource* audioSource_ = nullptr;
  std::shared_ptr<AudioClipData> sound_;
};

}  // namespace koma::engine
