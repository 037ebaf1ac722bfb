// The movie file check, on the whole-file reader's own rules.
#include "engine/video/movie_file.h"

#include "engine/core/assets.h"

namespace koma::engine::video {

bool AcceptMovieFile(const std::filesystem::path& file, std::string* error) {
  std::string why;
  if (IsReadableRegularFile(file, kMaxMovieFileBytes, &why)) return true;
  if (error) *error = "cannot open " + file.string() + ": it " + why;
  return false;
}

}  // namespace koma::engine::video
