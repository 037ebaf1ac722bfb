// Loading the media module (the FFmpeg codecs behind media_codecs.h) the first time something
// needs it, so that starting a program maps none of FFmpeg's libraries.
//
// Where the module is looked for, in order: the file KOMA_MEDIA_MODULE names (when it is set,
// the only place: an explicit choice is reported when wrong, never quietly replaced by another
// copy), the folder of the running program, that folder's parent (test programs and
// benchmarks live one level below the build folder), the module's folder of an installed
// program (lib/koma beside the bin/ folder holding it, so a moved installation still finds
// it), and the build folder the engine was built in.
//
// Threading: any thread; the first call loads and the others wait for it. A loaded module
// stays loaded until the process ends (what it made may still be in use).
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace koma::engine::media {

class MediaCodecs;

// The module's file name ("koma_media.so").
const char* MediaModuleFileName();

// The files to try, in order and without repeats. `overridePath` is KOMA_MEDIA_MODULE's value
// (null or empty: not set); the folders may be empty (unknown).
std::vector<std::filesystem::path> MediaModuleCandidates(const char* overridePath,
                                                         const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& buildFolder);

class MediaModuleLoader {
 public:
  explicit MediaModuleLoader(std::vector<std::filesystem::path> candidates);
  MediaModuleLoader(const MediaModuleLoader&) = delete;
  MediaModuleLoader& operator=(const MediaModuleLoader&) = delete;

  // The codecs of the first candidate that loads, loaded by the first call; null when none
  // does.
  const MediaCodecs* codecs();
  // Why codecs() is null, naming the module and each file tried; empty when it loaded.
  const std::string& error();

 private:
  void Load();

  std::vector<std::filesystem::path> candidates_;
  std::once_flag loaded_;
  const MediaCodecs* codecs_ = nullptr;
  std::string error_;
};

// The codecs of this process, from the candidates for the running program; null when the
// module cannot be loaded, with the reason in `error` when given. The first failure is also
// told on stderr, once, with what it means for the run.
const MediaCodecs* SharedMediaCodecs(std::string* error = nullptr);

}  // namespace koma::engine::media
