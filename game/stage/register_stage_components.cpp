// The registration of the stage components.
#include "game/stage/register_stage_components.h"

#include "engine/core/registry.h"
#include "game/stage/bg_move_part_moving_ctrl.h"
#include "game/stage/camera_for_cg_ctrl.h"
#include "game/stage/camera_for_sdo_ctrl.h"
#include "game/stage/camera_move_ctrl.h"
#include "game/stage/camera_shake_ctrl.h"
#include "game/stage/camera_size_follow.h"
#include "game/stage/eff_anime_ctrl.h"
#include "game/stage/loading_animation_ctrl.h"
#include "game/stage/obj_move_ctrl.h"
#include "game/stage/obj_move_linear_ctrl.h"
#include "game/stage/picture_fader.h"
#include "game/stage/quality_ctrl.h"
#include "game/stage/screen_fixed_aspect_ratio.h"
#include "game/stage/set_camera_swing.h"

namespace koma::game {

void RegisterStageComponents(engine::Registry& registry) {
  registry.Register<ObjMoveCtrl>();
  registry.Register<ObjMoveLinearCtrl>();
  registry.Register<CameraMoveCtrl>();
  registry.Register<CameraShakeCtrl>();
  registry.Register<SetCameraSwing>();
  registry.Register<BGMovePartMovingCtrl>();
  registry.Register<EffAnimeCtrl>();
  registry.Register<LoadingAnimationCtrl>();
  registry.Register<CameraForCGCtrl>();
  registry.Register<CameraForSDOCtrl>();
  registry.Register<CameraSizeFollow>();
  registry.Register<PictureFader>();
  registry.Register<ScreenFixedAspectRatio>();
  registry.Register<QualityCtrl>();
}

}  // namespace koma::game
