// AudioDevice on SDL_mixer: each clip is a decoded Mix_Chunk and each voice a mixer channel.
// SDL_mixer cannot tell how far a chunk has played, so positions are counted from the real
// time the voice started, less the time it spent paused. Which drivers SDL tries is chosen
// first (sdl_audio_drivers.h); the dummy driver takes over when no sound device opens.
// Internal to the SDL backend.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace koma::engine::sdl {

class SdlMixerAudioDevice : public AudioDevice {
 public:
  static std::unique_ptr<SdlMixerAudioDevice> Create(std::string* error);
  ~SdlMixerAudioDevice() override;

  std::shared_ptr<AudioClipData> LoadClip(const std::vector<uint8_t>& bytes, const std::string& name) override;
  VoiceId Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Update(double seconds) override;

  const std::string& driver() const { return driver_; }

 private:
  struct Clip;
  struct Voice {
    int channel = -1;
    std::shared_ptr<AudioClipData> clip;
    std::shared_ptr<Mix_Chunk> tail;  // the clip from its start offset, when it did not start at 0
    bool loop = false;
    bool loopAfterTail = false;  // a looping voice that began mid-clip: loops from 0 afterwards
    double startAt = 0;
    Uint64 started = 0;      // performance counter at play
    Uint64 pausedSince = 0;  // 0 while not paused
    Uint64 pausedTotal = 0;
  };
  SdlMixerAudioDevice() = default;
  const Voice* Live(VoiceId voice) const;  // the voice if it still owns its channel
  int PlayOnFreeChannel(Mix_Chunk* chunk, int loops);
  double Seconds(Uint64 counterTicks) const;

  bool audioInitialised_ = false;
  bool mixerOpen_ = false;
  std::string driver_;
  int frequency_ = 0, channels_ = 0, bytesPerFrame_ = 0;
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;  // channel → the voice playing on it
  VoiceId nextVoice_ = 1;
};

}  // namespace koma::engine::sdl
