// Fuzz target: the rig model reader and the animator reader on any text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/anim/animator_asset.h"
#include "rig/rig_model_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!koma::rig::ParseRigModel(text, "fuzz.rig", &error) && error.empty()) std::abort();
  error.clear();
  if (!koma::engine::ParseAnimatorAsset(text, "fuzz.animator", &error) && error.empty()) std::abort();
  return 0;
}
