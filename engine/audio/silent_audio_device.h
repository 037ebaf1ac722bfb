// An audio device that plays nothing but keeps each voice's position, advanced only by
// Update(seconds): a clip ends when its length has passed in the time the engine feeds it, so
// headless runs and unit tests see sound start, loop and end exactly as the frame clock says.
// Clip lengths come from probing the encoded bytes (clip_probe.h), remembered by the clip's
// name. Main thread only.
#pragma once

#include <map>

#include "engine/audio/audio_device.h"

namespace koma::engine {

class SilentAudioDevice : public AudioDevice {
 public:
  std::shared_ptr<AudioClipData> LoadClip(const std::vector<uint8_t>& bytes, const std::string& name) override;
  VoiceId Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Update(double seconds) override;

  float Volume(VoiceId voice) const;  // what the voice would be heard at; 0 when not playing
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    std::shared_ptr<AudioClipData> clip;  // keeps the clip alive while it plays
    bool loop = false;
    bool paused = false;
    float volume = 1;
    double position = 0;
  };
  std::map<VoiceId, Voice> voices_;  // only voices still playing (or paused)
  VoiceId nextVoice_ = 1;
};

}  // namespace koma::engine
