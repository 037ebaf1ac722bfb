// DirectorCtrl's sound: the music and the two effect channels of a cut, their per-frame fades,
// the voice of a line and the volumes of every source from the player's settings.
//
// The fades step once per frame by an amount proportional to the setting, so a fade-out from
// the set volume takes about 200 frames and a fade-in from silence about 67, whatever the
// setting. The settings are read through SysSettingLink when the sound of a cut changes (not
// on every fading frame: the per-frame step stays off the database); a scene without the link
// fades as for the setting 100.
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/characters/l2d_chara_define.h"
#include "game/data/player/sys_setting_link.h"
#include "game/director/director_ctrl.h"

namespace koma::game {
namespace {

constexpr const char* kBGMFolder = "Sound/BGM/";
constexpr const char* kSEFolder = "Sound/SE/";
constexpr const char* kVoiceFolder = "Sound/Voice/";
constexpr const char* kBGMVolume = pref_keys::kSliderBGMVol;
constexpr const char* kSEVolume = pref_keys::kSliderSEVol;
constexpr const char* kVoiceVolume = pref_keys::kSliderVoiceVol;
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

}  // namespace

int DirectorCtrl::Setting(const char* name) const {
  auto* settings = dataBase ? dataBase->GetComponent<SysSettingLink>() : nullptr;
  return settings ? settings->GetSysInfoByName(name) : 100;
}

engine::AudioSource* DirectorCtrl::CharaVoiceSource(int chara) const {
  engine::GameObject* root = l2DM_Chara[static_cast<size_t>(chara)];
  return root ? root->GetComponent<engine::AudioSource>() : nullptr;
}

void DirectorCtrl::ReadFadeSettings() {
  bgmVolumeSetting_ = Setting(kBGMVolume);
  seVolumeSetting_ = Setting(kSEVolume);
}

void DirectorCtrl::ApplyVolumeSettings() {
  ReadFadeSettings();
  const float bgm = static_cast<float>(bgmVolumeSetting_) * kPercent;
  const float se = static_cast<float>(seVolumeSetting_) * kPercent;
  const float voice = static_cast<float>(Setting(kVoiceVolume)) * kPercent;
  struct Volume {
    engine::AudioSource* source;
    float volume;
  };
  for (const Volume& v : {Volume{soundBGMRes, bgm}, Volume{soundSERes, se}, Volume{soundSE2Res, se},
                          Volume{soundCharaVoiceRes, voice}, Volume{replayVoiceRes, voice},
                          Volume{CharaVoiceSource(0), voice}, Volume{CharaVoiceSource(1), voice}})
    if (v.source) v.source->SetVolume(v.volume);
}

void DirectorCtrl::SEBGMDirector(bool isEnable, const directorSEBGM& sebgmInfo) {
  ReadFadeSettings();
  if (!isEnable) {
    bgmFadeOut = true;
    return;
  }
  bgmFadeOut = false;
  if (sebgmInfo.isFadeIn) {
    if (soundBGMRes) soundBGMRes->SetVolume(0);
    bgmFadeIn = true;
  }
  PlayClip(soundBGMRes, kBGMFolder + sebgmInfo.clip, sebgmInfo.loopEn);
}

void DirectorCtrl::SEEffDirector(bool isEnable, const directorSEEff& effseInfo) {
  ReadFadeSettings();
  if (!isEnable) {
    seFadeOut = true;
    return;
  }
  seFadeOut = false;
  PlayClip(soundSERes, kSEFolder + effseInfo.clip, effseInfo.loopEn);
}

void DirectorCtrl::SE2EffDirector(bool isEnable, const directorSE2Eff& effse2Info) {
  if (!isEnable) {
    if (soundSE2Res) soundSE2Res->Stop();
    return;
  }
  PlayClip(soundSE2Res, kSEFolder + effse2Info.clip, effse2Info.loopEn);
}

void DirectorCtrl::AudioFadeStep() {
  if (bgmFadeOut) {
    bgmFadeIn = false;
    const int setting = bgmVolumeSetting_;
    bgmFadeInc = static_cast<float>(setting) * kFadeOutPerFrame;
    if (soundBGMRes) {
      soundBGMRes->SetVolume(soundBGMRes->volume() - bgmFadeInc);
      // A setting of 0 steps by nothing: the fade then ends at once instead of never.
      if (soundBGMRes->volume() <= 0 || bgmFadeInc <= 0) {
        bgmFadeOut = false;
        soundBGMRes->Stop();
        soundBGMRes->SetVolume(static_cast<float>(setting) * kPercent);
      }
    } else {
      bgmFadeOut = false;
    }
  }
  if (bgmFadeIn) {
    bgmFadeOut = false;
    const float target = static_cast<float>(bgmVolumeSetting_) * kPercent;
    bgmFadeInc = static_cast<float>(bgmVolumeSetting_) * kFadeInPerFrame;
    if (soundBGMRes) soundBGMRes->SetVolume(soundBGMRes->volume() + bgmFadeInc);
    if (!soundBGMRes || soundBGMRes->volume() >= target) {
      bgmFadeIn = false;
      if (soundBGMRes) soundBGMRes->SetVolume(target);
    }
  }
  if (seFadeOut) {
    const int setting = seVolumeSetting_;
    seFadeInc = static_cast<float>(setting) * kFadeOutPerFrame;
    if (soundSERes) soundSERes->SetVolume(soundSERes->volume() - seFadeInc);
    if (!soundSERes || soundSERes->volume() <= 0 || seFadeInc <= 0) {
      seFadeOut = false;
      if (soundSERes) {
        soundSERes->Stop();
        soundSERes->SetVolume(static_cast<float>(setting) * kPercent);
      }
    }
  }
}

void DirectorCtrl::VoiceDirector(const std::string& l2dName, const std::string& voiceFile) {
  if (voiceFile.empty()) return;
  if (l2dName.empty()) return PlayClip(soundCharaVoiceRes, kVoiceFolder + voiceFile, false);
  // A speaker who is not one of the models is silent.
  if (const int chara = L2DCharaDefine::IndexOf(l2dName); chara >= 0)
    PlayClip(CharaVoiceSource(chara), kVoiceFolder + voiceFile, false);
}

bool DirectorCtrl::IsVoicePlaying() const {
  if (Playing(soundCharaVoiceRes)) return true;
  for (int chara = 0; chara < L2DCharaDefine::CHARA_NUM; ++chara)
    if (Playing(CharaVoiceSource(chara))) return true;
  return false;
}

void DirectorCtrl::StopVoicePlaying() {
  StopIfPlaying(soundCharaVoiceRes);
  for (int chara = 0; chara < L2DCharaDefine::CHARA_NUM; ++chara) StopIfPlaying(CharaVoiceSource(chara));
}

}  // namespace koma::game
