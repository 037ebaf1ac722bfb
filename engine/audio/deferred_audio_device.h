// A sound device that is opened when asked rather than when made, so that a window can show
// its first frame without waiting for the system's sound start-up (finding a driver can take
// a tenth of a second and more).
//
// Until it opens, clips are measured (clip_probe.h) but not decoded, their encoded bytes kept,
// and voices are held at the point they start from: a voice is heard from its beginning (or
// its start offset) once the device opens, and until then its position stands still and it
// counts as playing, so the engine's view of it (playing, time, its end) matches what is
// heard; nothing is cut from the start of a voice line or a jingle, at the price of starting
// them as late as the device. Volumes, pauses, loops and stops made in the meantime are kept.
// Opening decodes the clips still in use, in place (the same AudioClipData objects), and
// starts the held voices; from then on every call goes to the opened device. Voice ids are
// this device's own. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"

namespace koma::engine {

class DeferredAudioDevice : public AudioDevice {
 public:
  // Makes the device to play on; null when none opens, and the clips then play silently
  // (positions advance with the frame time, as on the headless backend).
  using Opener = std::function<std::unique_ptr<AudioDevice>()>;
  explicit DeferredAudioDevice(Opener opener);
  ~DeferredAudioDevice() override;

  void Open();  // once; later calls do nothing
  bool isOpen() const { return device_ != nullptr; }
  AudioDevice* device() const { return device_.get(); }  // the opened device; null before

  std::shared_ptr<AudioClipData> LoadClip(const std::vector<uint8_t>& bytes, const std::string& name) override;
  VoiceId Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Update(double seconds) override;

 private:
  struct EncodedClip;  // AudioClipData::impl of a clip loaded before the device opened
  struct HeldVoice {
    std::shared_ptr<AudioClipData> clip;
    bool loop = false;
    bool paused = false;
    float volume = 1;
    double position = 0;  // where it starts playing
  };
  void DecodeClips();
  void StartHeldVoices();
  VoiceId NewVoiceId();
  VoiceId Opened(VoiceId voice) const;  // the opened device's voice; 0 when it has ended

  Opener opener_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<std::weak_ptr<AudioClipData>> encodedClips_;  // loaded before the device opened
  std::map<VoiceId, HeldVoice> held_;                       // before it opened
  std::map<VoiceId, VoiceId> opened_;                       // this device's voice → the opened one's
  VoiceId nextVoice_ = 1;
};

}  // namespace koma::engine
