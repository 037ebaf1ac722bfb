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
// A music record without fade-in plays at the set volume, whatever a fade under way had left.
// A full-screen movie's sound borrows the music source: the music the story had playing when
// the movie began (or that a record asked for while it played) comes back on it once the
// movie is over. While a rewarded video shows, every source that plays is paused, and goes on
// when the video has gone.
//
// The sources, the shared data object and the character roots live as long as the director
// (director_ctrl.h says why); the settings link and each character's voice source are looked
// up when used. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/characters/director_l2d_steps.h"
#include "game/data/story/story_records.h"

namespace koma::engine {
class Assets;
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
  // Whether VoiceDirector would play something for this speaker and file: a file that is a
  // sound of the game folder, for the unseen speaker ("") or one of the characters.
  bool CanPlayVoice(const std::string& l2dName, const std::string& voiceFile) const;
  bool IsVoicePlaying() const;
  void StopVoicePlaying();
  // The music and effect fades, one step per frame (not per second).
  void AudioFadeStep();
  // A movie's sound goes to the music source at the music volume; the music fades stop, and
  // the music playing is kept to come back after the movie.
  void PlayMovieSound(engine::VideoPlayer* player);
  // The movie is over: the story's music plays again on its source.
  void EndMovieSound();
  // Pauses every playing source while `showing` (a rewarded video is up); unpauses them when
  // it turns false. Called every frame.
  void HoldForVideo(bool showing);

  const SoundFades& fades() const { return fades_; }
  engine::AudioSource* soundBGMRes() const { return soundBGMRes_; }

 private:
  int Setting(const char* name) const;
  void ReadFadeSettings();
  int CharaCount() const;
  int CharaIndexOf(const std::string& l2dName) const;  // -1 for a speaker of no character
  engine::AudioSource* CharaVoiceSource(int chara) const;
  // Every source: music, effects, second effects, unseen voice, replay (the fixed ones), then
  // each character's voice in roster order.
  static constexpr size_t kFixedSourceCount = 5;
  std::vector<engine::AudioSource*> Sources() const;
  void PlayMusic(const std::string& clip, bool loop);

  // The music the story has playing, as its records asked for it.
  struct Music {
    std::string clip;  // under "Sound/BGM/"
    bool loop = false;
    bool playing = false;
  };

  engine::GameObject* dataBase_ = nullptr;
  const L2DCharaRoots* charas_ = nullptr;
  engine::AudioSource* soundBGMRes_ = nullptr;
  engine::AudioSource* soundSERes_ = nullptr;
  engine::AudioSource* soundSE2Res_ = nullptr;
  engine::AudioSource* soundCharaVoiceRes_ = nullptr;
  engine::AudioSource* replayVoiceRes_ = nullptr;  // "ReplayVoice", only its volume is set here
  const engine::Assets* assets_ = nullptr;
  SoundFades fades_;
  Music music_;
  bool movieOwnsMusicSource_ = false;
  std::vector<engine::AudioSource*> heldForVideo_;  // the sources paused while a video shows
  bool videoShowing_ = false;
  int bgmVolumeSetting_ = 100;  // "SliderBGMVol" as last read
  int seVolumeSetting_ = 100;   // "SliderSEVol" as last read

  friend class DirectorCtrl;  // reports the fades under the data model's names
};

}  // namespace koma::game
