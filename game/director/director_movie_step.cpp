// DirectorCtrl's full-screen movie: starting and stopping it, and the per-frame movie step
// that brings its picture up, lets a key skip it and finishes it at the end of the clip.
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/video/video_player.h"
#include "game/data/player/sys_setting_link.h"
#include "game/director/director_ctrl.h"
#include "game/stage/layer_primitives.h"

namespace koma::game {
namespace {

constexpr const char* kVideoFolder = "Video/";
constexpr const char* kBGMVolumeSetting = pref_keys::kSliderBGMVol;
constexpr float kPercent = 0.01f;

void ShowCamera(engine::Camera* camera, bool shown) {
  if (camera) camera->SetEnabled(shown);
}

}  // namespace

engine::PictureLayer* DirectorCtrl::MovieSurface() const {
  return fullScreenMov ? fullScreenMov->GetComponent<engine::PictureLayer>() : nullptr;
}

engine::VideoPlayer* DirectorCtrl::MoviePlayer() const {
  return fullScreenMov ? fullScreenMov->GetComponent<engine::VideoPlayer>() : nullptr;
}

void DirectorCtrl::FullScreenMovDirector(bool isEnable, const directorFullScreenMov& fullScreenMovInfo) {
  engine::VideoPlayer* player = MoviePlayer();
  engine::PictureLayer* surface = MovieSurface();
  if (!isEnable) {
    isPlayingOP = false;
    if (player) player->Stop();
    Tint(surface, 0, 0, 0, 0);
    TintFade(surface, 0, 0, 0, kAtOnce);
    ShowCamera(movCamera, false);
    return;
  }
  isPlayingOP = true;
  movCanBeSkiped = false;
  if (player) {
    player->SetClip(kVideoFolder + fullScreenMovInfo.mov);
    player->SetAudioSource(soundBGMRes);
  }
  if (soundBGMRes && dataBase)
    if (auto* settings = dataBase->GetComponent<SysSettingLink>())
      soundBGMRes->SetVolume(static_cast<float>(settings->GetSysInfoByName(kBGMVolumeSetting)) * kPercent);
  bgmFadeOut = false;
  bgmFadeIn = false;
  if (player) player->Play();
  Tint(surface, 0, 0, 0, 1);
  TintFade(surface, 0, 0, 0, kAtOnce);
  if (player) player->ReleaseTexture();
  ShowCamera(movCamera, true);
}

void DirectorCtrl::FullScreenMovStep() {
  engine::VideoPlayer* player = MoviePlayer();
  if (movCanBeSkiped && engine().input.anyKeyDown()) return FinishFullScreenMov();
  if (!player) return FinishFullScreenMov();
  if (player->isPlaying()) {
    engine::PictureLayer* surface = MovieSurface();
    Tint(surface, 1, 1, 1, 1);
    TintFade(surface, 1, 1, 1, kFullScreenMovFadeUp);
    movCanBeSkiped = true;
  }
  // A clip that has played past its start and stopped has ended. One that could not be
  // played at all (missing, undecodable) or was shorter than that start has ended too: the
  // player says so, and the story must not wait for it.
  const bool ended = player->time() > kFullScreenMovStarted && !player->isPlaying();
  if (ended || player->reachedEnd()) FinishFullScreenMov();
}

void DirectorCtrl::FinishFullScreenMov() {
  engine::PictureLayer* surface = MovieSurface();
  Tint(surface, 0, 0, 0, 0);
  TintFade(surface, 0, 0, 0, kAtOnce);
  if (engine::VideoPlayer* player = MoviePlayer()) player->Stop();
  isPlayingOP = false;
  passMode = false;
  ShowCamera(movCamera, false);
  refreshDialog();
}

}  // namespace koma::game
