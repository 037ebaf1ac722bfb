// The media module loader: dlopen of each candidate in turn, the factory looked up by name and
// asked for this build's interface version.
#include "engine/media/media_module.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/media/media_codecs.h"

namespace koma::engine::media {
namespace {

// When the link cannot be read the path is empty, and so is its parent; MediaModuleCandidates then
// skips the folders derived from it.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// The codecs in the module at `file`, or null with the reason in `why`.
const MediaCodecs* OpenModule(const std::filesystem::path& file, std::string* why) {
  // RTLD_NOW resolves the module's symbols here, so a missing one fails with a reason now instead
  // of in the middle of a call. RTLD_LOCAL keeps its symbols out of the lookup of libraries loaded
  // later.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message once read, so it is called once and kept.
    const char* reason = dlerror();
    *why = reason ? reason : file.string() + ": cannot be loaded";
    return nullptr;
  }
  auto factory = reinterpret_cast<MediaCodecsFactory>(dlsym(handle, kMediaCodecsFactoryName));
  const MediaCodecs* codecs = factory ? factory(kMediaInterfaceVersion) : nullptr;
  if (!codecs) {
    *why = file.string() +
           (factory ? ": built for another version of the engine" : std::string(": has no ") + kMediaCodecsFactoryName);
    // Only a refused module is closed. After a success the handle is dropped without dlclose,
    // because the returned codecs live inside the module.
    dlclose(handle);
  }
  return codecs;
}

}  // namespace

const char* MediaModuleFileName() { return KOMA_MEDIA_MODULE_FILE; }

std::vector<std::filesystem::path> MediaModuleCandidates(const char* overridePath,
                                                         const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& buildFolder) {
  std::error_code ec;
  // dlopen searches the library path for a bare name; a named file is meant as a file.
  if (overridePath && *overridePath) return {std::filesystem::absolute(overridePath, ec)};
  std::vector<std::filesystem::path> candidates;
  // For a program in /opt/koma/bin this is /opt/koma joined with the install folder. Without the
  // empty check, an unknown program folder would give a path relative to the working directory.
  const auto installFolder =
      programFolder.empty() ? std::filesystem::path() : programFolder.parent_path() / KOMA_MEDIA_INSTALL_DIR;
  for (const auto& folder : {programFolder, programFolder.parent_path(), installFolder, buildFolder}) {
    if (folder.empty()) continue;
    // Normalised so that two spellings of one place, such as /a/b/../c and /a/c, compare equal and
    // are tried once.
    const auto file = (folder / MediaModuleFileName()).lexically_normal();
    if (std::find(candidates.begin(), candidates.end(), file) == candidates.end()) candidates.push_back(file);
  }
  return candidates;
}

MediaModuleLoader::MediaModuleLoader(std::vector<std::filesystem::path> candidates)
    : candidates_(std::move(candidates)) {}

const MediaCodecs* MediaModuleLoader::codecs() {
  // Callers arriving during the load wait here, and codecs_ and error_ are not written again
  // afterwards, so both can be read without a lock.
  std::call_once(loaded_, [this] { Load(); });
  return codecs_;
}

const std::string& MediaModuleLoader::error() {
  // Makes sure the load has run, so error_ is final even when error() is the first call.
  codecs();
  return error_;
}

void MediaModuleLoader::Load() {
  std::string tried;
  for (const auto& file : candidates_) {
    std::string why;
    codecs_ = OpenModule(file, &why);
    // Leaves error_ empty, dropping the reasons of candidates that failed before this one.
    if (codecs_) return;
    tried += (tried.empty() ? "" : "; ") + why;
  }
  error_ = std::string("the media module ") + MediaModuleFileName() + " could not be loaded (" +
           (tried.empty() ? "no place to look for it" : tried) + ")";
}

const MediaCodecs* SharedMediaCodecs(std::string* error) {
  // Built on the first call, so a later change of KOMA_MEDIA_MODULE has no effect.
  static MediaModuleLoader loader(
      MediaModuleCandidates(std::getenv("KOMA_MEDIA_MODULE"), ProgramFolder(), KOMA_MEDIA_BUILD_DIR));
  const MediaCodecs* codecs = loader.codecs();
  if (!codecs) {
    static std::once_flag told;
    // Each failing caller still gets the reason through `error`; only the stderr line is limited
    // to once.
    std::call_once(told, [] {
      std::fprintf(stderr, "koma: %s: movies cannot play, and the silent sound device knows only WAV lengths\n",
                   loader.error().c_str());
    });
    if (error) *error = loader.error();
  }
  return codecs;
}

}  // namespace koma::engine::media
