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

// Registers the stage's component types with the engine's registry, each with a one-sentence
// description of its behaviour. The descriptions are plain text separate from the classes, so a
// change in a component's behaviour needs its sentence here changed by hand.
void RegisterStageComponents(engine::Registry& registry) {
  registry.Register<ObjMoveCtrl>(
      "Eases an object's local 2D position and scale towards targets with the smoothing step.");
  // Not interchangeable with ObjMoveCtrl: this mover writes local depth 0, while that one keeps
  // the depth the move started with.
  registry.Register<ObjMoveLinearCtrl>(
      "Moves an object's local 2D position and scale towards targets at one constant speed.");
  registry.Register<CameraMoveCtrl>(
      "Eases the main camera's position and orthographic size towards targets, its child cameras in step.");
  registry.Register<CameraShakeCtrl>(
      "Jitters its object around the position a shake started from, then puts it back there.");
  registry.Register<SetCameraSwing>("Keeps a camera trembling for good by restarting a shake that never runs down.");
  registry.Register<BGMovePartMovingCtrl>(
      "Scrolls a background part sideways at a constant speed and wraps it round at a border.");
  // Only the first picture is promised because SetEffAnimeToPlay sets the texture once and nothing
  // advances frameIdx.
  registry.Register<EffAnimeCtrl>(
      "A frame animation on a quad mesh: shows the first picture of a folder as the mesh's texture.");
  registry.Register<LoadingAnimationCtrl>(
      "Plays the pictures of a folder in a loop on the picture layer of its object.");
  registry.Register<CameraForCGCtrl>("Switches the CG camera off while the CG layer is fully transparent.");
  registry.Register<CameraForSDOCtrl>("Switches the decorative object's camera off while that object cannot be seen.");
  // The class is empty, but scene files may carry it, so the type is still registered.
  registry.Register<CameraSizeFollow>(
      "A marker on cameras whose size the main camera's mover keeps in step; no data, no behaviour.");
  // Layers need not be given this in advance, since the layer primitives add it on the first fade.
  registry.Register<PictureFader>(
      "The timed fades of a picture layer's fade colour (its alpha, its colour), stepped once per frame.");
  registry.Register<ScreenFixedAspectRatio>(
      "Keeps the 16:9 design frame on any screen by fitting the cameras' viewports.");
  // The 60 repeats QualityCtrl::kTargetFrameRate, so the two have to change together.
  registry.Register<QualityCtrl>(
      "The scene's frame-rate and screen-sleep policy: no vsync, 60 frames per second, no dimming.");
}

}  // namespace koma::game
