// DirectorSound: the sound steps of a cut, the per-frame fades, the voice of a line and the
// volumes of every source from the player's settings.
#include "game/director/director_sound.h"
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/video/video_player.h"
#include "game/characters/l2d_chara_define.h"
#include "game/data/player/sys_setting_link.h"

namespace koma::game {
namespace {

constexpr const char* kBGMFolder = "Sound/BGM/";
constexpr const char* kSEFolder = "Sound/SE/";
constexpr const char* kVoiceFolder = "Sound/Voice/";
constexpr const char* kBGMVolume = pref_keys::kSliderBGMVol;
constexpr const char* kSEVolume = pref_keys::kSliderSEVol;
constexpr const char* kVoiceVolume = pref_keys::kSliderVoiceVol;
// Settings are percentages and source volumes run from 0 to 1: a setting of 80 becomes 0.8.
constexpr float kPercent = 0.01f;
constexpr float kFadeOutPerFrame = 0.00005f;  // × setting: 200 frames from the set volume to silence
constexpr float kFadeInPerFrame = 0.00015f;   // × setting: 67 frames from silence to the set volume

// Gives `source` the clip at `path`, looping or not, and plays it from its beginning. A missing
// clip leaves the source without one, silent.
void PlayClip(engine::AudioSource* source, const std::string& path, bool loop) {
  if (!source) return;
  source->SetClip(path);
  source->SetLoop(loop);
  source->Play();
}

bool Playing(const engine::AudioSource* source) { return source && source->isPlaying(); }

void StopIfPlaying(engine::AudioSource* source) {
  if (Playing(source)) source->Stop();
}

// Passes a null object on as a null component, so a tag the scene lacks ends as a null source,
// which the code below checks for before use.
template <class C>
C* ComponentOf(const engine::GameObject* object) {
  return object ? object->GetComponent<C>() : nullptr;
}

}  // namespace

// Keeps the address of `charas`, not a copy. Until this has run, settings read as 100, there are
// no characters and CanPlayVoice answers false.
void DirectorSound::Link(const engine::Scene& s, engine::GameObject* dataBase, const L2DCharaRoots& charas) {
  dataBase_ = dataBase;
  charas_ = &charas;
  soundBGMRes_ = ComponentOf<engine::AudioSource>(s.FindWithTag("BGM"));
  soundSERes_ = ComponentOf<engine::AudioSource>(s.FindWithTag("SE"));
  soundSE2Res_ = ComponentOf<engine::AudioSource>(s.FindWithTag("SE2"));
  soundCharaVoiceRes_ = ComponentOf<engine::AudioSource>(s.FindWithTag("CharaVoice"));
  replayVoiceRes_ = ComponentOf<engine::AudioSource>(s.FindWithTag("ReplayVoice"));
  assets_ = &s.engine().assets();
}

int DirectorSound::Setting(const char* name) const {
  auto* settings = ComponentOf<SysSettingLink>(dataBase_);
  return settings ? settings->GetSysInfoByName(name) : 100;
}

int DirectorSound::CharaCount() const { return charas_ ? charas_->chara.CHARA_NUM() : 0; }

// Also -1 before Link, so callers test for >= 0 before they ask for a voice source.
int DirectorSound::CharaIndexOf(const std::string& l2dName) const {
  return charas_ ? charas_->chara.IndexOf(l2dName) : -1;
}

// The index is not checked here: callers pass one below CharaCount() or one that CharaIndexOf has
// found.
engine::AudioSource* DirectorSound::CharaVoiceSource(int chara) const {
  return charas_ ? ComponentOf<engine::AudioSource>(charas_->RootOf(chara)) : nullptr;
}

// Fills the two values AudioFadeStep works from. The voice setting has no such copy because voices
// do not fade.
void DirectorSound::ReadFadeSettings() {
  bgmVolumeSetting_ = Setting(kBGMVolume);
  seVolumeSetting_ = Setting(kSEVolume);
}

void DirectorSound::ApplyVolumeSettings() {
  ReadFadeSettings();
  const float bgm = static_cast<float>(bgmVolumeSetting_) * kPercent;
  const float se = static_cast<float>(seVolumeSetting_) * kPercent;
  const float voice = static_cast<float>(Setting(kVoiceVolume)) * kPercent;
  // Matched by position with the first entries of Sources(): a change of order there must be made
  // here too.
  const std::array<float, kFixedSourceCount> volumes = {bgm, se, se, voice, voice};
  const auto sources = Sources();
  // Indexes 0 to 4 take the volumes above; from 5 on the sources are characters, who share the
  // voice volume.
  for (size_t i = 0; i < sources.size(); ++i)
    if (sources[i]) sources[i]->SetVolume(i < volumes.size() ? volumes[i] : voice);
}

// Absent sources stay in the list as null so that the positions hold; whoever walks it must check
// each entry.
std::vector<engine::AudioSource*> DirectorSound::Sources() const {
  std::vector<engine::AudioSource*> sources = {soundBGMRes_, soundSERes_, soundSE2Res_, soundCharaVoiceRes_,
                                               replayVoiceRes_};
  for (int chara = 0; chara < CharaCount(); ++chara) sources.push_back(CharaVoiceSource(chara));
  return sources;
}

void DirectorSound::SEBGMDirector(bool isEnable, const directorSEBGM& sebgmInfo) {
  ReadFadeSettings();
  if (!isEnable) {
    // Cleared even during a movie, so that EndMovieSound does not bring back music the story has
    // ended meanwhile.
    music_.playing = false;
    // During a movie the source plays the movie's sound, which is not the music's to fade.
    if (!movieOwnsMusicSource_) fades_.bgmFadeOut = true;
    return;
  }
  // Noted before the movie check below: a record that arrives during a movie is started from here
  // by EndMovieSound.
  music_ = {sebgmInfo.clip, sebgmInfo.loopEn, true};
  if (movieOwnsMusicSource_) return;  // it plays once the movie is over
  // A fade-out left on would cancel the fade-in at the next AudioFadeStep and go on to stop the
  // new clip.
  fades_.bgmFadeOut = false;
  // Assigned either way, so a record without fade-in also ends a fade-in still under way.
  fades_.bgmFadeIn = sebgmInfo.isFadeIn;
  // Without a fade-in the clip plays at the set volume, not at what a fade had reached.
  if (soundBGMRes_) soundBGMRes_->SetVolume(sebgmInfo.isFadeIn ? 0 : static_cast<float>(bgmVolumeSetting_) * kPercent);
  PlayMusic(sebgmInfo.clip, sebgmInfo.loopEn);
}

void DirectorSound::PlayMusic(const std::string& clip, bool loop) { PlayClip(soundBGMRes_, kBGMFolder + clip, loop); }

void DirectorSound::SEEffDirector(bool isEnable, const directorSEEff& effseInfo) {
  ReadFadeSettings();
  if (!isEnable) {
    // The source plays on for now; AudioFadeStep lowers it and stops it at silence.
    fades_.seFadeOut = true;
    return;
  }
  fades_.seFadeOut = false;
  PlayClip(soundSERes_, kSEFolder + effseInfo.clip, effseInfo.loopEn);
}

// This channel has no fade: switching it off cuts the sound at once.
void DirectorSound::SE2EffDirector(bool isEnable, const directorSE2Eff& effse2Info) {
  if (!isEnable) {
    if (soundSE2Res_) soundSE2Res_->Stop();
    return;
  }
  PlayClip(soundSE2Res_, kSEFolder + effse2Info.clip, effse2Info.loopEn);
}

// Fade-out is handled first and clears the fade-in, so it wins if both are set. The effect fade is
// independent and may step in the same frame.
void DirectorSound::AudioFadeStep() {
  if (fades_.bgmFadeOut) {
    fades_.bgmFadeIn = false;
    const int setting = bgmVolumeSetting_;
    // With a setting of 80 the step is 0.004, which takes 0.8 down to 0 in 200 frames.
    fades_.bgmFadeInc = static_cast<float>(setting) * kFadeOutPerFrame;
    if (soundBGMRes_) {
      soundBGMRes_->SetVolume(soundBGMRes_->volume() - fades_.bgmFadeInc);
      // A setting of 0 steps by nothing: the fade then ends at once instead of never.
      if (soundBGMRes_->volume() <= 0 || fades_.bgmFadeInc <= 0) {
        fades_.bgmFadeOut = false;
        // Stopped before the volume is restored, or the clip would be heard again at full level.
        // The restored volume is what the next clip starts from.
        soundBGMRes_->Stop();
        soundBGMRes_->SetVolume(static_cast<float>(setting) * kPercent);
      }
    } else {
      fades_.bgmFadeOut = false;
    }
  }
  if (fades_.bgmFadeIn) {
    fades_.bgmFadeOut = false;
    const float target = static_cast<float>(bgmVolumeSetting_) * kPercent;
    // With a setting of 80 the step is 0.012 towards 0.8: frame 67 reaches 0.804 and is set back
    // to 0.8. With a setting of 0 the target is 0 and the fade ends on its first step.
    fades_.bgmFadeInc = static_cast<float>(bgmVolumeSetting_) * kFadeInPerFrame;
    if (soundBGMRes_) soundBGMRes_->SetVolume(soundBGMRes_->volume() + fades_.bgmFadeInc);
    if (!soundBGMRes_ || soundBGMRes_->volume() >= target) {
      fades_.bgmFadeIn = false;
      if (soundBGMRes_) soundBGMRes_->SetVolume(target);
    }
  }
  if (fades_.seFadeOut) {
    const int setting = seVolumeSetting_;
    fades_.seFadeInc = static_cast<float>(setting) * kFadeOutPerFrame;
    if (soundSERes_) soundSERes_->SetVolume(soundSERes_->volume() - fades_.seFadeInc);
    if (!soundSERes_ || soundSERes_->volume() <= 0 || fades_.seFadeInc <= 0) {
      fades_.seFadeOut = false;
      if (soundSERes_) {
        soundSERes_->Stop();
        soundSERes_->SetVolume(static_cast<float>(setting) * kPercent);
      }
    }
  }
}

// A line without a voice file returns early and leaves an earlier voice playing; silencing that is
// StopVoicePlaying's work.
void DirectorSound::VoiceDirector(const std::string& l2dName, const std::string& voiceFile) {
  if (voiceFile.empty()) return;
  if (l2dName.empty()) return PlayClip(soundCharaVoiceRes_, kVoiceFolder + voiceFile, false);
  // A speaker who is not one of the models is silent.
  if (const int chara = CharaIndexOf(l2dName); chara >= 0)
    PlayClip(CharaVoiceSource(chara), kVoiceFolder + voiceFile, false);
}

bool DirectorSound::CanPlayVoice(const std::string& l2dName, const std::string& voiceFile) const {
  // The same refusals as in VoiceDirector: no file, or a named speaker who is not in the roster.
  if (voiceFile.empty() || (!l2dName.empty() && CharaIndexOf(l2dName) < 0)) return false;
  return assets_ && assets_->Resolve(kVoiceFolder + voiceFile, engine::AssetKind::kSound).has_value();
}

// Covers the same sources as StopVoicePlaying; the replay source counts in neither.
bool DirectorSound::IsVoicePlaying() const {
  if (Playing(soundCharaVoiceRes_)) return true;
  for (int chara = 0; chara < CharaCount(); ++chara)
    if (Playing(CharaVoiceSource(chara))) return true;
  return false;
}

void DirectorSound::StopVoicePlaying() {
  StopIfPlaying(soundCharaVoiceRes_);
  for (int chara = 0; chara < CharaCount(); ++chara) StopIfPlaying(CharaVoiceSource(chara));
}

// Whether the music comes back is settled first, while the source and the fade flags still
// describe the music. A second call during a movie skips that, since the source then plays the
// movie's sound.
void DirectorSound::PlayMovieSound(engine::VideoPlayer* player) {
  // Music that a fade-out was ending, or a clip that has run out, does not come back.
  if (!movieOwnsMusicSource_) music_.playing = music_.playing && !fades_.bgmFadeOut && Playing(soundBGMRes_);
  // Without a player nothing is borrowed, and EndMovieSound will then leave the source alone.
  movieOwnsMusicSource_ = player != nullptr;
  if (player) player->SetAudioSource(soundBGMRes_);
  if (soundBGMRes_ && dataBase_)
    if (auto* settings = dataBase_->GetComponent<SysSettingLink>())
      soundBGMRes_->SetVolume(static_cast<float>(settings->GetSysInfoByName(kBGMVolume)) * kPercent);
  // A fade left on would go on changing the movie's volume, and a fade-out would stop its sound.
  fades_.bgmFadeOut = false;
  fades_.bgmFadeIn = false;
}

void DirectorSound::EndMovieSound() {
  // Movie endings may be reported with no movie under way; without this check each would restart
  // the music.
  if (!movieOwnsMusicSource_) return;
  movieOwnsMusicSource_ = false;
  if (!soundBGMRes_) return;
  soundBGMRes_->SetVolume(static_cast<float>(bgmVolumeSetting_) * kPercent);
  // The clip is set afresh because the source was lent out, so the music starts from its
  // beginning, not where it broke off.
  if (music_.playing) PlayMusic(music_.clip, music_.loop);
}

void DirectorSound::HoldForVideo(bool showing) {
  // Called every frame, so only a change of state acts; otherwise the list would be worked through
  // again each time.
  if (showing == videoShowing_) return;
  videoShowing_ = showing;
  if (showing) {
    for (engine::AudioSource* source : Sources())
      if (Playing(source)) {
        source->Pause();
        // Remembering just the sources paused here keeps the end of the video from waking any that
        // were already silent.
        heldForVideo_.push_back(source);
      }
    return;
  }
  for (engine::AudioSource* source : heldForVideo_) source->UnPause();
  // Emptied so that the next video does not resume sources held for this one.
  heldForVideo_.clear();
}

}  // namespace koma::game
