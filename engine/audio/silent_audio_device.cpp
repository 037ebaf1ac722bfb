// The silent sink: voices are positions that move with the time the engine feeds in.
#include "engine/audio/silent_audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_probe.h"

namespace koma::engine {

// A voice counts as playing exactly while it has an entry in voices_: Play adds it, Update moves
// its position and erases it at the clip's end, and Stop erases it early. LoadClip only measures
// the bytes and decodes nothing. Play turns away clips of length 0 or less, which the fmod in
// Update relies on.
std::shared_ptr<AudioClipData> SilentAudioDevice::LoadClip(const std::vector<uint8_t>& bytes, const std::string& name) {
  auto length = ProbeClipLength(name, bytes);
  if (!length) return nullptr;
  auto clip = std::make_shared<AudioClipData>();
  clip->name = name;
  clip->length = *length;
  return clip;
}

VoiceId SilentAudioDevice::Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) {
  if (!clip) return 0;
  // A clip of no length would loop forever without moving; it simply ends.
  if (clip->length <= 0 || (!loop && startAt >= clip->length)) return 0;
  Voice voice;
  voice.clip = clip;
  voice.loop = loop;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  // A loop started at 5 s in a 2 s clip begins at 1 s, and a negative start becomes 0. Without a
  // loop, startAt is already below the length.
  voice.position = std::fmod(std::max(0.0, startAt), clip->length);
  const VoiceId id = nextVoice_++;
  if (nextVoice_ == 0) nextVoice_ = 1;
  voices_.emplace(id, std::move(voice));
  return id;
}

void SilentAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const { return voices_.count(voice) != 0; }

double SilentAudioDevice::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.position;
}

float SilentAudioDevice::Volume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

void SilentAudioDevice::Update(double seconds) {
  if (seconds <= 0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) v.position += seconds;
    const double length = v.clip->length;
    if (v.position < length) {
      ++it;
    } else if (v.loop) {
      // One step may pass the end several times: from 0.25 s in a 0.5 s clip, a step of 1.5 s
      // reaches 1.75 and wraps to 0.25.
      v.position = std::fmod(v.position, length);
      ++it;
    } else {
      // erase returns the next entry, which is why the loop header does not advance the iterator.
      it = voices_.erase(it);
    }
  }
}

}  // namespace koma::engine
