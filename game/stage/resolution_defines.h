// The design frame's constants: the aspect ratio every scene is laid out for, the stage's
// default resolution and the size the UI packages are laid out for.
#pragma once

namespace koma::game {

struct defaultAspectRatioDefine {
  static constexpr float aspectRatio = 1.7777778f;  // 16:9 as a single-precision float
};

struct defaultResolutionDefine {
  static constexpr float width = 1920.0f;
  static constexpr float height = 1080.0f;
};

struct UIResolutionDefine {
  static constexpr float width = 1920.0f;
  static constexpr float height = 1080.0f;
};

}  // namespace koma::game
