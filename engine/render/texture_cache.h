// TextureCache: one texture per picture file, shared by everyone who loads that file while any
// of them still holds it, so that two rigs on one atlas or a picture shown in two places are
// decoded once and held once (on the CPU until drawn, and on the GPU).
//
// The cache holds its textures weakly: a texture goes when its last user lets it go, and the
// next load decodes the file again. An entry also remembers the file's size and modification
// time, so a file changed on disk is decoded afresh rather than served from an older picture.
// A shared texture is for drawing; whoever wants to change the picture copies it first.
//
// Each game folder's Assets owns one (Assets::textureCache), which LoadTextureAsset
// (texture.h) goes through. Main thread only, like the textures it hands out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace koma::engine {

class Texture;

class TextureCache {
 public:
  // The texture of the picture `file`: the live one if there is one for the file as it is now,
  // else a new texture decoded from it. Null with the reason in `error` when the file cannot
  // be read or decoded.
  std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string* error);

  // Files with a texture alive now.
  size_t liveCount() const;

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    std::filesystem::file_time_type modified;
    uintmax_t size = 0;
  };
  void DropExpired();

  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace koma::engine
