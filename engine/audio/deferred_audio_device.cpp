// The deferred device: held voices and encoded clips until Open, then a thin relay.
#include "engine/audio/deferred_audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/clip_probe.h"
#include "engine/audio/silent_audio_device.h"

namespace koma::engine {

// Calls take one of two routes, depending on whether device_ is set. Before Open, LoadClip keeps a
// clip's encoded bytes in its impl and Play stores the voice in held_. Open then decodes those
// clips, starts the held voices and fills opened_, which maps this device's ids to the opened
// device's. A caller's id stays the same throughout, and calls look it up in whichever map holds
// it.
struct DeferredAudioDevice::EncodedClip {
  std::vector<uint8_t> bytes;
};

DeferredAudioDevice::DeferredAudioDevice(Opener opener) : opener_(std::move(opener)) {}

DeferredAudioDevice::~DeferredAudioDevice() = default;

void DeferredAudioDevice::Open() {
  if (device_) return;
  device_ = opener_ ? opener_() : nullptr;
  opener_ = nullptr;
  if (!device_) device_ = std::make_unique<SilentAudioDevice>();
  // Both steps need device_ set, and decoding comes first: a held voice shares its AudioClipData,
  // whose impl would otherwise still be an EncodedClip that the opened device did not make.
  DecodeClips();
  StartHeldVoices();
}

void DeferredAudioDevice::DecodeClips() {
  for (const auto& weak : encodedClips_) {
    const auto clip = weak.lock();
    if (!clip) continue;
    // The bytes belong to the impl replaced below, so it stays in place until LoadClip has
    // returned.
    const auto decoded = device_->LoadClip(static_cast<const EncodedClip*>(clip->impl.get())->bytes, clip->name);
    if (decoded) {
      clip->length = decoded->length;
      clip->impl = decoded->impl;
    } else {
      std::fprintf(stderr, "koma: sound \"%s\" cannot be decoded; it stays silent\n", clip->name.c_str());
      clip->impl.reset();
    }
  }
  encodedClips_.clear();
}

void DeferredAudioDevice::StartHeldVoices() {
  for (const auto& [id, voice] : held_) {
    const VoiceId started = device_->Play(voice.clip, voice.loop, voice.volume, voice.position);
    // A voice the device refuses gets no entry in opened_, so once held_ is cleared its id reads
    // as ended.
    if (!started) continue;
    if (voice.paused) device_->SetPaused(started, true);
    opened_.emplace(id, started);
  }
  held_.clear();
}

VoiceId DeferredAudioDevice::NewVoiceId() {
  const VoiceId id = nextVoice_++;
  // 0 means no voice, so a counter that wraps round skips it.
  if (nextVoice_ == 0) nextVoice_ = 1;
  return id;
}

VoiceId DeferredAudioDevice::Opened(VoiceId voice) const {
  auto it = opened_.find(voice);
  return it == opened_.end() ? 0 : it->second;
}

std::shared_ptr<AudioClipData> DeferredAudioDevice::LoadClip(const std::vector<uint8_t>& bytes,
                                                             const std::string& name) {
  if (device_) return device_->LoadClip(bytes, name);
  if (bytes.empty()) return nullptr;
  const auto length = ProbeClipLength(name, bytes);
  if (!length) return nullptr;
  auto clip = std::make_shared<AudioClipData>();
  clip->name = name;
  clip->length = *length;
  clip->impl = std::make_shared<EncodedClip>(EncodedClip{bytes});
  // The list holds weak pointers and keeps no clip alive; dropping the expired ones at each load
  // stops them from piling up.
  std::erase_if(encodedClips_, [](const auto& weak) { return weak.expired(); });
  encodedClips_.push_back(clip);
  return clip;
}

VoiceId DeferredAudioDevice::Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) {
  if (!clip) return 0;
  if (device_) {
    const VoiceId started = device_->Play(clip, loop, volume, startAt);
    if (!started) return 0;
    // The device's own number could equal an id already given out for a held voice, so callers get
    // a separate one.
    const VoiceId id = NewVoiceId();
    opened_.emplace(id, started);
    return id;
  }
  // A length of 0 may only mean that it is not known before decoding; the opened device
  // decides then whether such a voice plays.
  startAt = std::max(0.0, startAt);
  if (clip->length > 0) {
    // With a 2 s clip, a start at 5 s becomes 1 s in a loop; without one, no voice is made.
    if (loop) startAt = std::fmod(startAt, clip->length);
    else if (startAt >= clip->length) return 0;
  }
  const VoiceId id = NewVoiceId();
  held_.emplace(id, HeldVoice{clip, loop, false, std::clamp(volume, 0.0f, 1.0f), startAt});
  return id;
}

void DeferredAudioDevice::Stop(VoiceId voice) {
  if (auto it = opened_.find(voice); it != opened_.end()) {
    device_->Stop(it->second);
    opened_.erase(it);
  }
  held_.erase(voice);
}

void DeferredAudioDevice::SetPaused(VoiceId voice, bool paused) {
  if (auto it = held_.find(voice); it != held_.end()) it->second.paused = paused;
  else if (const VoiceId opened = Opened(voice)) device_->SetPaused(opened, paused);
}

void DeferredAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (auto it = held_.find(voice); it != held_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  else if (const VoiceId opened = Opened(voice)) device_->SetVolume(opened, volume);
}

bool DeferredAudioDevice::IsPlaying(VoiceId voice) const {
  if (held_.count(voice)) return true;
  const VoiceId opened = Opened(voice);
  return opened && device_->IsPlaying(opened);
}

double DeferredAudioDevice::Position(VoiceId voice) const {
  if (auto it = held_.find(voice); it != held_.end()) return it->second.position;
  const VoiceId opened = Opened(voice);
  return opened ? device_->Position(opened) : 0.0;
}

void DeferredAudioDevice::Update(double seconds) {
  if (!device_) return;  // held voices wait where they start
  device_->Update(seconds);
  // Done after the device has moved on, so voices that ended in this step leave the map at once.
  std::erase_if(opened_, [&](const auto& entry) { return !device_->IsPlaying(entry.second); });
}

}  // namespace koma::engine
