// LoadingAnimationCtrl: the looped frames on fixed steps.
#include "game/stage/loading_animation_ctrl.h"

#include "engine/core/engine.h"
#include "engine/render/picture_layer.h"
#include "engine/render/texture.h"
#include "game/stage/frame_pictures.h"

namespace koma::game {

// Steps through a folder's pictures on the object's picture layer. Start loads the frames and
// finds the layer, and FixedUpdate turns the running step count frameIdx into a picture index, so
// Start has to come first for anything to show.
void LoadingAnimationCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("gifPath", gifPath);
  v.Field("playInteval", playInteval);
  v.Field("frameIdx", frameIdx);
}

void LoadingAnimationCtrl::Start() {
  texAll = LoadFramePictures(engine().assets(), gifPath);
  rawImgRes = gameObject().GetComponent<engine::PictureLayer>();
  if (rawImgRes && !texAll.empty()) rawImgRes->SetTexture(texAll.front());
}

void LoadingAnimationCtrl::FixedUpdate() {
  const long steps = static_cast<long>(playInteval) * static_cast<long>(texAll.size());
  // With 3 pictures held 4 steps, counts 0 to 11 show pictures 0 to 2 and count 12 resets. No
  // pictures or an interval of 0 makes `steps` 0, which also keeps the division below from
  // running.
  if (frameIdx < steps) {
    if (rawImgRes) rawImgRes->SetTexture(texAll[static_cast<size_t>(frameIdx / playInteval)]);
    ++frameIdx;
  } else {
    frameIdx = 0;
  }
}

}  // namespace koma::game
