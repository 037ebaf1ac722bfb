// The picture packer: puts the background-class pictures of DIR/bg and the CG pages of DIR/cg
// (PNG or JPEG files, in subfolders too) into the resource database, one row per picture named
// by its file name without extension, with its width and height read from the file's header.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

struct PackResult {
  int backgrounds = 0, cgs = 0;
  std::vector<Diagnostic> errors;  // when not empty, nothing was written
};

PackResult PackPictures(const std::filesystem::path& dir, const std::filesystem::path& out, const std::string& keyText);

struct PictureSize {
  int width = 0, height = 0;
};
// The size in a PNG or JPEG file's header; nothing for another kind of file.
std::optional<PictureSize> ReadPictureSize(const std::vector<uint8_t>& bytes);

}  // namespace koma::tools
