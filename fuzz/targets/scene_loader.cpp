// Fuzz target: a scene file of any content, loaded into a scene with the engine's own
// components (includes are followed inside a scratch game folder).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"

namespace {

// One scratch game folder and engine for the whole run: a scene is loaded and dropped each time.
struct Scratch {
  std::filesystem::path root;
  std::unique_ptr<koma::engine::Engine> engine;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "koma-fuzz-scene-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::filesystem::create_directories(root / "game/scenes/parts");
    koma::engine::WriteFileAtomically(root / "game/scenes/parts/part.xml", "<scene><object name=\"Part\"/></scene>");
    engine = std::make_unique<koma::engine::Engine>(nullptr, koma::engine::Paths{root / "game", root / "data"});
  }
  ~Scratch() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  const auto file = scratch.root / "game/scenes/fuzz.xml";
  if (!koma::engine::WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data), size)))
    std::abort();
  koma::engine::SceneLoadResult result = koma::engine::LoadSceneFile(*scratch.engine, file, "fuzz");
  if (!result.scene && result.error.empty()) std::abort();  // a refusal always says why
  return 0;
}
