// The frame pictures of a frame animation: every picture asset of one folder, in the order the
// asset store lists them (by name, so names that sort in playing order play in that order).
// A file that cannot be decoded keeps its place as an empty entry.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace koma::engine {
class Assets;
class Texture;
}  // namespace koma::engine

namespace koma::game {

std::vector<std::shared_ptr<engine::Texture>> LoadFramePictures(const engine::Assets& assets,
                                                                const std::string& folder);

}  // namespace koma::game
