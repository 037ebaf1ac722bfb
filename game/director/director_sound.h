// DirectorSound: the story's sound: the music source (which also plays a movie's sound), the two
// effect channels, the narrator's voice and the characters' voices, with the music and effect
// fades and the volumes of every source from the player's settings.
//
// The fades step once per frame by an amount proportional to the setting, so a fade-out from
// the set volume takes about 200 frames and a fade-in from silence about 67, whatever the
// setting. The settings are read through SysSettingLink when the sound of a cut changes (not
// on every fading frame: the per-frame step stays off the database); a scene without the link
// fades as for the setting 100. A missing clip leaves its source silent.
//
// The sources, the shared data object and the character roots live as long as the director
// (director_ctrl.h says why); the settings link and each character's voice source are looked
// up when used. Main thread only.
#pragma once

#include <string>

#include "game/characters/director_l2d_steps.h"
#include "game/data/story/story_records.h"

namespace koma::engine {
class AudioSource;
class FieldVisitor;
class GameObject;
class Scene;
class VideoPlayer;
}  // namespace koma::engine

namespace koma::game {

// The fades under way, under the data model's names.
struct SoundFades {
  bool bgmFadeOut = false;
  bool bgmFadeIn = false;
  float bgmFadeInc = 0.05f;
  bool seFadeOut = false;
  float seFadeInc = 0.05f;
};

class DirectorSound {
 public:
  // Finds the sources by tag ("BGM", "SE", "SE2", "CharaVoice", "ReplayVoice"); the settings
  // are read from `dataBase`, the characters' voices play on the sources of `charas`.
  void Link(const engine::Scene& scene, engine::GameObject* dataBase, const L2DCharaRoots& charas);
  // Every source's volume from the settings.
  void ApplyVolumeSettings();

  void SEBGMDirector(bool isEnable, const directorSEBGM& sebgmInfo);
  void SEEffDirector(bool isEnable, const directorSEEff& effseInfo);
  void SE2EffDirector(bool isEnable, const directorSE2Eff& effse2Info);
  void VoiceDirector(const std::string& l2dName, const std::string& voiceFile);
  bool IsVoicePlaying() const;
  void StopVoicePlaying();
  // The music and effect fades, one step per frame (not per second).
  void AudioFadeStep();
  // A movie's sound goes to the music source at the music volume; the music fades stop.
  void PlayMovieSound(engine::VideoPlayer* player);

  const SoundFades& fades() const { return fades_; }
  engine::AudioSource* soundBGMRes() const { return soundBGMRes_; }

 private:
  int Setting(const char* name) const;
  void ReadFadeSettings();
  engine::AudioSource* CharaVoiceSource(int chara) const;

  engine::GameObject* dataBase_ = nullptr;
  const L2DCharaRoots* charas_ = nullptr;
  engine::AudioSource* soundBGMRes_ = nullptr;
  engine::AudioSource* soundSERes_ = nullptr;
  engine::AudioSource* soundSE2Res_ = nullptr;
  engine::AudioSource* soundCharaVoiceRes_ = nullptr;
  engine::AudioSource* replayVoiceRes_ = nullptr;  // "ReplayVoice", only its volume is set here
  SoundFades fades_;
  int bgmVolumeSetting_ = 100;  // "SliderBGMVol" as last read
  int seVolumeSetting_ = 100;   // "SliderSEVol" as last read

  friend class DirectorCtrl;  // reports the fades under the data model's names
};

}  // namespace koma::game
