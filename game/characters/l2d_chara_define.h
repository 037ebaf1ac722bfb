// The two characters of the story: their identifiers, in the order the director keeps their
// model roots (the root of character c is tagged "L2DM_" + c).
#pragma once

#include <array>
#include <string_view>

namespace koma::game {

struct L2DCharaDefine {
  static constexpr int CHARA_NUM = 2;
  static constexpr std::array<std::string_view, CHARA_NUM> CHARA = {"mori", "ruri"};
  // The index of identifier `name` in CHARA, or -1.
  static constexpr int IndexOf(std::string_view name) {
    for (int i = 0; i < CHARA_NUM; ++i)
      if (CHARA[size_t(i)] == name) return i;
    return -1;
  }
};

}  // namespace koma::game
