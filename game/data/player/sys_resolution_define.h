// The window resolutions the player can choose, indexed by the setting "resolutionIdx".
#pragma once

#include <array>
#include <string>

namespace koma::game {

struct SysResolutionDefine {
  static constexpr int defaultResolutionIdx = 1;
  static constexpr std::array<const char*, 5> ResolutionDefine = {"2560x1440", "1920x1080", "1600x900", "1280x720",
                                                                  "1024x576"};
  // The entry `value`, or the default entry for an index out of range.
  static std::string IdxResolutionToString(int value) {
    bool inRange = value >= 0 && value < int(ResolutionDefine.size());
    return ResolutionDefine[inRange ? size_t(value) : size_t(defaultResolutionIdx)];
  }
};

}  // namespace koma::game
