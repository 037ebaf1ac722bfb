// CGResolutionDefine: the reference size of the CG gallery, the UI's design frame that the
// viewer fits its pictures into.
#pragma once

namespace koma::game {

struct CGResolutionDefine {
  static constexpr float width = 1920.0f;
  static constexpr float height = 1080.0f;
};

}  // namespace koma::game
