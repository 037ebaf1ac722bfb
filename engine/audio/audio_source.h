// AudioSource: the component that plays a sound clip on the engine's audio device.
//
// Scene-file fields: clip (asset path under the game folder without extension, loaded as a
// sound when the component wakes), volume (0..1), loop, playOnAwake (plays the clip each time
// the component becomes active and enabled). Changing the clip stops what the source plays;
// a clip that is missing or cannot be decoded leaves the source without a clip, silent.
// isPlaying() turns false once the clip's length has passed (never while looping) and while
// paused. Clips loaded by path are shared between the sources of one engine while in use.
//
// A source that follows loudness (a character's voice, for her lips) measures each clip it is
// given by path from its decoded samples (loudness_envelope.h), once per clip, and tells the
// level of what it plays at the moment it has reached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace koma::engine {

class AudioSource : public Component {
  KOMA_COMPONENT(AudioSource)

 public:
  ~AudioSource() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;
  void ReportState(FieldVisitor& v) override;

  // Starts the clip from its beginning (again, if it was playing).
  void Play();
  void Stop();  // also stops one-shots
  void Pause();
  void UnPause();
  // Plays `clip` once beside the source's own clip, at volume × volumeScale; Stop ends it too.
  void PlayOneShot(const std::shared_ptr<AudioClipData>& clip, float volumeScale = 1);

  // Loads the sound asset at `path` ("" clears); false when it is missing or not a sound.
  bool SetClip(const std::string& path);
  void SetClip(std::shared_ptr<AudioClipData> clip);
  const std::shared_ptr<AudioClipData>& clipData() const { return clipData_; }
  const std::string& clip() const { return clip_; }  // the path or name of the current clip
  // Loads a sound asset the way SetClip does, for one-shots; null when missing or not a sound.
  std::shared_ptr<AudioClipData> LoadClip(const std::string& path) const;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1, applied at once to what plays
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Whether clips set by path are measured for loudness(); takes effect at the next SetClip.
  void SetFollowsLoudness(bool on) { followsLoudness_ = on; }
  // The level of the source's own clip where it is now (0..1); 0 when it is not playing or its
  // clip was not measured.
  float loudness() const;

  bool isPlaying() const;
  bool isPaused() const { return paused_ && voice_ != 0; }
  double time() const;  // seconds into the clip; 0 when stopped

 private:
  AudioDevice* device() const;
  void MeasureLoudness(AudioClipData& clip, const std::string& path) const;

  std::string clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool followsLoudness_ = false;

  std::shared_ptr<AudioClipData> clipData_;
  VoiceId voice_ = 0;
  bool paused_ = false;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace koma::engine
