// The characters of the story: the roster the game folder names (game.ini, [characters] names,
// in the order the director keeps their model roots). The root of character c is the scene
// object tagged "L2DM_" + c, holding its L2DModelCtrl and its voice AudioSource; its models and
// animator lie in L2D/c/ (character_roster.h checks them when the game starts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace koma::engine {
class Engine;
}

namespace koma::game {

struct L2DCharaDefine {
  // A game folder is untrusted: its roster is bounded, and so are the identifiers in it.
  static constexpr size_t kMaxCharacters = 16;
  static constexpr size_t kMaxIdentifierLength = 32;
  // Where game.ini names the roster, and the game setting it becomes.
  static constexpr std::string_view kSection = "characters";
  static constexpr std::string_view kKey = "names";
  static constexpr std::string_view kSetting = "characters.names";

  std::vector<std::string> CHARA;  // the identifiers, in roster order

  int CHARA_NUM() const { return static_cast<int>(CHARA.size()); }
  // The index of identifier `name` in CHARA, or -1.
  int IndexOf(std::string_view name) const;

  // The names of a roster line ("mori, ruri"), in order, as written (empty ones included).
  static std::vector<std::string> SplitNames(std::string_view line);
  // Why `name` cannot name a character (letters, digits and "-", up to kMaxIdentifierLength;
  // no "_", which parts a pose model's name from its pose), or empty when it can.
  static std::string IdentifierProblem(std::string_view name);
  // The roster of a line: its usable identifiers, each once, at most kMaxCharacters (the
  // game's start has reported whatever else the line holds).
  static L2DCharaDefine FromNames(std::string_view line);
  // The roster of the engine's game: its setting "characters.names"; none when game.ini names
  // no characters.
  static L2DCharaDefine Of(const engine::Engine& engine);
};

}  // namespace koma::game
