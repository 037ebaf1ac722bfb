// CameraSizeFollow: a marker component without data or behaviour; scene files may carry it on
// cameras whose size the main camera's mover keeps in step (CameraMoveCtrl does that for every
// child camera, marked or not).
#pragma once

#include "engine/core/component.h"

namespace koma::game {

class CameraSizeFollow : public engine::Component {
  KOMA_COMPONENT(CameraSizeFollow)
};

}  // namespace koma::game
