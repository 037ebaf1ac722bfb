// The sound device a platform provides: decoded clips and voices that play them. The SDL
// backend plays through SDL_mixer; the headless backend's silent sink only keeps each voice's
// position, advanced by the frame time, so a clip ends when its length has passed in game time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace koma::engine {

using VoiceId = uint32_t;  // 0: none

// A decoded clip; the device's own data hangs off `impl`.
class LoudnessEnvelope;

struct AudioClipData {
  std::string name;
  double length = 0;  // seconds
  std::shared_ptr<void> impl;
  // How loud it is over time, once a source that follows its loudness has measured it (an
  // empty envelope when it could not be).
  std::shared_ptr<const LoudnessEnvelope> loudness;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Decodes encoded bytes (WAV, OGG, Opus, MP3, FLAC); null when they cannot be decoded.
  virtual std::shared_ptr<AudioClipData> LoadClip(const std::vector<uint8_t>& bytes, const std::string& name) = 0;
  virtual VoiceId Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;  // 0..1
  virtual bool IsPlaying(VoiceId voice) const = 0;          // false once ended or stopped
  virtual double Position(VoiceId voice) const = 0;         // seconds into the clip
  // Called once per frame with the frame's real seconds.
  virtual void Update(double seconds) = 0;
};

}  // namespace koma::engine
