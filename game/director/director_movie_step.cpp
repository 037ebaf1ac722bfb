// DirectorCtrl's full-screen movie: starting and stopping it, and the per-frame movie step
// that brings its picture up, lets a key skip it and finishes it at the end of the clip.
// The movie fills the screen: the text board and its bar are hidden while it plays. Its sound
// borrows the music source, which gets the story's music back when the movie is over.
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_layer.h"
#include "engine/video/video_player.h"
#include "game/director/director_ctrl.h"
#include "game/stage/layer_primitives.h"
#include "game/ui/ingame/director_theme_ui_root.h"

namespace koma::game {
namespace {

constexpr const char* kVideoFolder = "Video/";

void ShowCamera(engine::Camera* camera, bool shown) {
  if (camera) camera->SetEnabled(shown);
}

}  // namespace

void DirectorCtrl::FullScreenMovDirector(bool isEnable, const directorFullScreenMov& fullScreenMovInfo) {
  engine::VideoPlayer* player = stage_.MoviePlayer();
  engine::PictureLayer* surface = stage_.MovieSurface();
  if (!isEnable) {
    isPlayingOP_ = false;
    if (player) player->Stop();
    Tint(surface, 0, 0, 0, 0);
    TintFade(surface, 0, 0, 0, kAtOnce);
    ShowCamera(stage_.movCamera, false);
    MovieOver();
    return;
  }
  isPlayingOP_ = true;
  movCanBeSkiped_ = false;
  if (player) player->SetClip(kVideoFolder + fullScreenMovInfo.mov);
  sound_.PlayMovieSound(player);
  if (player) player->Play();
  Tint(surface, 0, 0, 0, 1);
  TintFade(surface, 0, 0, 0, kAtOnce);
  if (player) player->ReleaseTexture();
  ShowCamera(stage_.movCamera, true);
  if (DirectorThemeUI) DirectorThemeUI->ShowTextBoardOverMovie(false);
}

void DirectorCtrl::MovieOver() {
  sound_.EndMovieSound();
  if (DirectorThemeUI) DirectorThemeUI->ShowTextBoardOverMovie(true);
}

void DirectorCtrl::FullScreenMovStep() {
  engine::VideoPlayer* player = stage_.MoviePlayer();
  if (movCanBeSkiped_ && engine().input.anyKeyDown()) return FinishFullScreenMov();
  if (!player) return FinishFullScreenMov();
  if (player->isPlaying()) {
    engine::PictureLayer* surface = stage_.MovieSurface();
    Tint(surface, 1, 1, 1, 1);
    TintFade(surface, 1, 1, 1, kFullScreenMovFadeUp);
    movCanBeSkiped_ = true;
  }
  // A clip that has played past its start and stopped has ended. One that could not be
  // played at all (missing, undecodable) or was shorter than that start has ended too: the
  // player says so, and the story must not wait for it.
  const bool ended = player->time() > kFullScreenMovStarted && !player->isPlaying();
  if (ended || player->reachedEnd()) FinishFullScreenMov();
}

void DirectorCtrl::FinishFullScreenMov() {
  engine::PictureLayer* surface = stage_.MovieSurface();
  Tint(surface, 0, 0, 0, 0);
  TintFade(surface, 0, 0, 0, kAtOnce);
  if (engine::VideoPlayer* player = stage_.MoviePlayer()) player->Stop();
  isPlayingOP_ = false;
  reading_.passMode = false;  // a pass cut that started the movie ends with it
  ShowCamera(stage_.movCamera, false);
  MovieOver();
  refreshDialog();
}

}  // namespace koma::game
