// AudioSource: one voice for the source's clip plus its one-shots, on the engine's device.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/audio/audio_components.h"
#include "engine/audio/loudness_envelope.h"
#include "engine/core/engine.h"

namespace koma::engine {
namespace {

// Clips loaded by path, shared while some source still holds them, so that a sound played
// again and again (a button, a replayed voice) is decoded once.
struct ClipCache {
  // Weak pointers, so the table itself keeps no clip alive; an entry whose last holder has gone
  // stays behind expired until it is replaced or swept.
  std::map<std::string, std::weak_ptr<AudioClipData>, std::less<>> clips;
};
// Table size from which each insertion first sweeps expired entries. It is no upper limit, since
// clips still held are kept.
constexpr size_t kCacheSweepSize = 256;

}  // namespace

AudioSource::~AudioSource() = default;

// Asked for afresh on each use and may be null, so callers test it before touching a voice.
AudioDevice* AudioSource::device() const { return engine().audio(); }

// The members are passed directly, not through SetVolume, which is why Awake clamps the volume.
void AudioSource::Reflect(FieldVisitor& v) {
  v.Field("clip", clip_);
  v.Field("volume", volume_);
  v.Field("loop", loop_);
  v.Field("playOnAwake", playOnAwake_);
}

// Works on copies, so a visitor that writes to its fields cannot change the live source.
void AudioSource::ReportState(FieldVisitor& v) {
  std::string clip = clip_;
  float volume = volume_;
  bool loop = loop_, playing = isPlaying();
  AudioDevice* audio = device();
  int oneShotsPlaying = 0;
  for (const OneShot& shot : oneShots_) oneShotsPlaying += audio && audio->IsPlaying(shot.voice) ? 1 : 0;
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("loop", loop);
  v.Field("playing", playing);
  v.Field("oneShotsPlaying", oneShotsPlaying);
}

void AudioSource::Awake() {
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  // A clip handed over before waking wins over loading by path.
  if (clip_.empty() || clipData_) return;
  // Copied because a failed SetClip empties clip_, and the warning below still needs the path.
  const std::string path = clip_;
  if (!SetClip(path))
    std::fprintf(stderr, "koma: AudioSource on \"%s\": sound \"%s\" is missing or cannot be decoded\n",
                 gameObject().name().c_str(), path.c_str());
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clipData_) Play();
}

// Ends the one-shots as well; enabling again can only restart the clip from its beginning, not
// resume it.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// Only successes are cached, so a missing or undecodable path is tried again at each call.
std::shared_ptr<AudioClipData> AudioSource::LoadClip(const std::string& path) const {
  AudioDevice* audio = device();
  if (path.empty() || !audio) return nullptr;
  Engine& e = engine();
  ClipCache* cache = e.service<ClipCache>();
  if (!cache) cache = &e.SetService(std::make_shared<ClipCache>());
  if (auto it = cache->clips.find(path); it != cache->clips.end())
    if (auto shared = it->second.lock()) return shared;
  auto bytes = e.assets().LoadBytes(path, AssetKind::kSound);
  if (!bytes) return nullptr;
  auto clip = audio->LoadClip(*bytes, path);
  if (!clip) return nullptr;
  // Forget clips nobody holds any more once the table grows (every voice line is a path).
  if (cache->clips.size() >= kCacheSweepSize)
    std::erase_if(cache->clips, [](const auto& entry) { return entry.second.expired(); });
  cache->clips[path] = clip;
  return clip;
}

// An empty path counts as success. On failure the old clip is still stopped and dropped, so the
// source never keeps playing something it no longer names.
bool AudioSource::SetClip(const std::string& path) {
  auto loaded = LoadClip(path);
  if (loaded && followsLoudness_) MeasureLoudness(*loaded, path);
  const bool ok = loaded != nullptr || path.empty();
  SetClip(std::move(loaded));
  return ok;
}

void AudioSource::MeasureLoudness(AudioClipData& clip, const std::string& path) const {
  if (clip.loudness) return;  // measured by an earlier source, or found not measurable
  // This text survives only when Resolve finds no file, as the measuring call that could replace
  // it is then skipped.
  std::string error = "no such sound file";
  const auto file = engine().assets().Resolve(path, AssetKind::kSound);
  auto envelope = file ? MeasureClipLoudness(*file, &error) : std::nullopt;
  if (!envelope)
    std::fprintf(stderr, "koma: AudioSource on \"%s\": the loudness of \"%s\" cannot be measured (%s)\n",
                 gameObject().name().c_str(), path.c_str(), error.c_str());
  // A failure is stored as an empty envelope, not null, so the early return above stops further
  // attempts on this shared clip.
  clip.loudness = std::make_shared<const LoudnessEnvelope>(envelope ? std::move(*envelope) : LoudnessEnvelope());
}

float AudioSource::loudness() const {
  if (!clipData_ || !clipData_->loudness || !isPlaying()) return 0;
  return clipData_->loudness->At(time());
}

// Stop comes first so that no voice of the old clip plays on under the new one's name.
void AudioSource::SetClip(std::shared_ptr<AudioClipData> clip) {
  Stop();
  clipData_ = std::move(clip);
  clip_ = clipData_ ? clipData_->name : std::string();
}

// Restarts only the source's own voice; one-shots carry on. Loop is read here, so a later SetLoop
// waits for the next Play.
void AudioSource::Play() {
  AudioDevice* audio = device();
  if (!audio) return;
  if (voice_) audio->Stop(voice_);
  voice_ = clipData_ ? audio->Play(clipData_, loop_, volume_, 0) : 0;
  paused_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClipData>& clip, float volumeScale) {
  AudioDevice* audio = device();
  if (!audio || !clip) return;
  // Finished one-shots are forgotten here rather than polled every frame.
  std::erase_if(oneShots_, [&](const OneShot& s) { return !audio->IsPlaying(s.voice); });
  const float scale = std::max(0.0f, volumeScale);
  // The unclamped scale is stored, not the product: at volume 0.5 and scale 3 it plays at 1, and
  // lowering the volume to 0.2 later gives 0.6.
  if (VoiceId id = audio->Play(clip, false, std::clamp(volume_ * scale, 0.0f, 1.0f), 0))
    oneShots_.push_back({id, scale});
}

void AudioSource::Stop() {
  AudioDevice* audio = device();
  if (audio) {
    if (voice_) audio->Stop(voice_);
    for (const OneShot& s : oneShots_) audio->Stop(s.voice);
  }
  // The handles are forgotten even without a device, so none is used after a stop.
  voice_ = 0;
  paused_ = false;
  oneShots_.clear();
}

// Affects the source's own voice only; one-shots keep sounding.
void AudioSource::Pause() {
  AudioDevice* audio = device();
  if (!audio || !voice_ || paused_) return;
  audio->SetPaused(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  AudioDevice* audio = device();
  if (!audio || !voice_ || !paused_) return;
  audio->SetPaused(voice_, false);
  paused_ = false;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioDevice* audio = device();
  if (!audio) return;
  if (voice_) audio->SetVolume(voice_, volume_);
  for (const OneShot& s : oneShots_) audio->SetVolume(s.voice, std::clamp(volume_ * s.scale, 0.0f, 1.0f));
}

// A clip that ran out leaves voice_ set, so the device must be asked as well.
bool AudioSource::isPlaying() const {
  AudioDevice* audio = device();
  return audio && voice_ && !paused_ && audio->IsPlaying(voice_);
}

// Unlike isPlaying this ignores paused_, so a paused source still reports where it stands.
double AudioSource::time() const {
  AudioDevice* audio = device();
  return audio && voice_ && audio->IsPlaying(voice_) ? audio->Position(voice_) : 0.0;
}

void RegisterAudioComponents(Registry& registry) {
  registry.Register<AudioSource>("Plays a sound clip on the engine's audio device.");
}

}  // namespace koma::engine
