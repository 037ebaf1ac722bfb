// SDL_mixer voices: channels grow on demand; a looping voice started mid-clip plays the rest
// of the clip once and is then restarted looping from the start by Update.
#include "engine/backends/sdl/sdl_mixer_audio_device.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/backends/sdl/sanitizer_library_pins.h"
#include "engine/backends/sdl/sdl_audio_drivers.h"

namespace koma::engine::sdl {

// The device's own data behind AudioClipData::impl; `owner` tells our clips from others'.
struct SdlMixerAudioDevice::Clip {
  const SdlMixerAudioDevice* owner;
  std::shared_ptr<Mix_Chunk> chunk;
};

namespace {

constexpr int kInitialChannels = 32;

bool OpenMixer(std::string* error) {
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  if (error) *error = Mix_GetError();
  return false;
}

// Unless the player chose a driver, leaves ALSA out when it has nothing to open. The system
// is looked at once per process: its sound hardware does not come and go between devices.
void ChooseAudioDrivers() {
  if (SDL_GetHint(SDL_HINT_AUDIODRIVER)) return;  // also what SDL_AUDIODRIVER says
  static const bool alsaHasNothing = AlsaHasNothingToOpen(SystemAlsaPlaces());
  std::vector<std::string> available;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) available.emplace_back(SDL_GetAudioDriver(i));
  std::error_code ec;
  const std::string drivers = AudioDriversToTry(available, alsaHasNothing, std::filesystem::exists("/dev/dsp", ec));
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
}

int BytesPerSample(Uint16 format) { return SDL_AUDIO_BITSIZE(format) / 8; }

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Create(std::string* error) {
  std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
  ChooseAudioDrivers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device->audioInitialised_ = true;
  std::string why = SDL_GetError();
  if (device->audioInitialised_ && OpenMixer(&why)) {
    device->mixerOpen_ = true;
  } else {
    // No sound device (a server without ALSA): the dummy driver keeps time without sound.
    if (device->audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    device->audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!device->audioInitialised_ || !OpenMixer(&why)) {
      if (error) *error = "cannot open audio: " + why;
      return nullptr;
    }
    device->mixerOpen_ = true;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);
  PinLoadedLibrariesForLeakReports();
  device->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  Uint16 format = 0;
  Mix_QuerySpec(&device->frequency_, &format, &device->channels_);
  device->bytesPerFrame_ = BytesPerSample(format) * device->channels_;
  Mix_AllocateChannels(kInitialChannels);
  device->channelOwner_.assign(kInitialChannels, 0);
  return device;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  if (mixerOpen_) {
    Mix_HaltChannel(-1);
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlMixerAudioDevice::Seconds(Uint64 ticks) const {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::shared_ptr<AudioClipData> SdlMixerAudioDevice::LoadClip(const std::vector<uint8_t>& bytes,
                                                             const std::string& name) {
  if (bytes.empty() || bytesPerFrame_ <= 0 || frequency_ <= 0) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // Closed here rather than by the mixer, which leaves it open when the bytes are too short to
  // hold a header; the chunk is decoded whole, so nothing reads from it afterwards.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return nullptr;
  auto clip = std::make_shared<AudioClipData>();
  clip->name = name;
  clip->length = static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_;
  auto impl = std::make_shared<Clip>();
  impl->owner = this;
  impl->chunk = std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
  clip->impl = impl;
  return clip;
}

int SdlMixerAudioDevice::PlayOnFreeChannel(Mix_Chunk* chunk, int loops) {
  int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0) {
    // Every channel busy: double them rather than cut a sound short.
    const int more = static_cast<int>(channelOwner_.size()) * 2;
    Mix_AllocateChannels(more);
    channelOwner_.resize(more, 0);
    channel = Mix_PlayChannel(-1, chunk, loops);
  }
  return channel;
}

VoiceId SdlMixerAudioDevice::Play(const std::shared_ptr<AudioClipData>& clip, bool loop, float volume, double startAt) {
  auto* impl = clip ? static_cast<Clip*>(clip->impl.get()) : nullptr;
  if (!impl || impl->owner != this || clip->length <= 0) return 0;
  Mix_Chunk* whole = impl->chunk.get();
  startAt = std::max(0.0, loop ? std::fmod(startAt, clip->length) : startAt);
  if (startAt >= clip->length) return 0;
  Voice voice;
  const Uint32 offset = static_cast<Uint32>(startAt * frequency_) * bytesPerFrame_;
  Mix_Chunk* first = whole;
  if (offset > 0) {
    voice.tail =
        std::shared_ptr<Mix_Chunk>(Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset), Mix_FreeChunk);
    if (!voice.tail) return 0;
    first = voice.tail.get();
  }
  // SDL_mixer's loop count is the number of extra plays: 0 plays once, -1 forever.
  const int loops = loop && offset == 0 ? -1 : 0;
  const int channel = PlayOnFreeChannel(first, loops);
  if (channel < 0) return 0;
  Mix_Volume(channel, MixerVolume(volume));
  voice.channel = channel;
  voice.clip = clip;
  voice.loop = loop;
  voice.loopAfterTail = loop && offset > 0;
  voice.startAt = startAt;
  voice.started = SDL_GetPerformanceCounter();
  const VoiceId id = nextVoice_++;
  if (nextVoice_ == 0) nextVoice_ = 1;
  channelOwner_[channel] = id;
  voices_.emplace(id, std::move(voice));
  return id;
}

const SdlMixerAudioDevice::Voice* SdlMixerAudioDevice::Live(VoiceId id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return nullptr;
  const Voice& v = it->second;
  return channelOwner_[v.channel] == id ? &v : nullptr;
}

void SdlMixerAudioDevice::Stop(VoiceId id) {
  if (const Voice* v = Live(id)) {
    Mix_HaltChannel(v->channel);
    channelOwner_[v->channel] = 0;
  }
  voices_.erase(id);
}

void SdlMixerAudioDevice::SetPaused(VoiceId id, bool paused) {
  auto it = voices_.find(id);
  if (it == voices_.end() || !Live(id)) return;
  Voice& v = it->second;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (paused && !v.pausedSince) {
    Mix_Pause(v.channel);
    v.pausedSince = now;
  } else if (!paused && v.pausedSince) {
    Mix_Resume(v.channel);
    v.pausedTotal += now - v.pausedSince;
    v.pausedSince = 0;
  }
}

void SdlMixerAudioDevice::SetVolume(VoiceId id, float volume) {
  if (const Voice* v = Live(id)) Mix_Volume(v->channel, MixerVolume(volume));
}

bool SdlMixerAudioDevice::IsPlaying(VoiceId id) const {
  const Voice* v = Live(id);
  return v && (Mix_Playing(v->channel) || v->loopAfterTail);
}

double SdlMixerAudioDevice::Position(VoiceId id) const {
  const Voice* v = Live(id);
  if (!v || !IsPlaying(id)) return 0;
  const Uint64 end = v->pausedSince ? v->pausedSince : SDL_GetPerformanceCounter();
  const double played = v->startAt + Seconds(end - v->started - v->pausedTotal);
  return v->loop ? std::fmod(played, v->clip->length) : std::min(played, v->clip->length);
}

void SdlMixerAudioDevice::Update(double) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const bool owns = channelOwner_[v.channel] == it->first;
    if (owns && Mix_Playing(v.channel)) {
      ++it;
      continue;
    }
    if (owns && v.loopAfterTail) {
      // The rest of the clip has played; from here on it loops whole.
      Mix_PlayChannel(v.channel, static_cast<Clip*>(v.clip->impl.get())->chunk.get(), -1);
      v.loopAfterTail = false;
      v.tail.reset();
      ++it;
      continue;
    }
    if (owns) channelOwner_[v.channel] = 0;
    it = voices_.erase(it);
  }
}

}  // namespace koma::engine::sdl
